/*
 * Copies one CKACPRMeasBands into another, zeroes its measured powers, averages and ratios, and
 * stores a length-capped name.
 */
#include "dsp/CKACPRMeasBands.h"

#include <string_view>

void CKACPRMeasBands::Set(const CKACPRMeasBands* source)
{
    // A null source leaves this object unchanged.
    if (source)
        *this = *source;
}

void CKACPRMeasBands::ClearResults()
{
    resultsValid = false;
    avgsSoFar = 0;
    for (float* result : { &centerPower, &avgCenterPower, &lowerPower, &upperPower, &lower2Power, &upper2Power,
             &extraPower, &avgLowerPower, &avgUpperPower, &avgLower2Power, &avgUpper2Power, &avgExtraPower,
             &lowerRatio, &upperRatio, &lower2Ratio, &upper2Ratio, &extraRatio })
        *result = 0.0f;
}

void CKACPRMeasBands::SetName(const wchar_t* text)
{
    name.clear();
    if (text)
        name = std::wstring_view(text).substr(0, maxNameLength);
}
