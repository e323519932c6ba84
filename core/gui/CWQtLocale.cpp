/*
 * Resets only the numeric category of the C locale to "C".
 */
#include "core/gui/CWQtLocale.h"

#include <clocale>

void CWQtLocale::UseCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}
