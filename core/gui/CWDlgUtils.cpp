/*
 * Adapts CKDlgUtils' value texts to Qt controls: each Show call formats the number through
 * CKDlgUtils, then writes value and unit into whichever widgets were given.
 */
#include "core/gui/CWDlgUtils.h"

#include <QLabel>
#include <QLineEdit>

#include "core/CKDlgUtils.h"

namespace {

void Show(const CKDlgValueText& text, QLineEdit* value, QLabel* units)
{
    if (value)
        value->setText(QString::fromStdWString(text.value));
    // The unit text is optional; a result without one leaves the label's current text.
    if (units && text.units)
        units->setText(QString::fromStdWString(*text.units));
}

} // namespace

void CWDlgUtils::ShowTimeValue(double seconds, QLineEdit* value, QLabel* units)
{
    Show(CKDlgUtils::TimeValueText(seconds), value, units);
}

void CWDlgUtils::ShowFrequencyValue(double hz, QLineEdit* value, QLabel* units)
{
    Show(CKDlgUtils::FrequencyValueText(hz), value, units);
}

void CWDlgUtils::ShowSampleRateValue(double sps, QLineEdit* value, QLabel* units)
{
    Show(CKDlgUtils::SampleRateValueText(sps), value, units);
}
