/*
 * Each public method picks a unit scale for its quantity through CKFormatUtils and passes it to
 * ValueText, which divides, formats and decodes the number.
 */
#include "core/CKDlgUtils.h"

#include <cmath>

#include "core/CKFormatUtils.h"
#include "core/CKUtf8.h"

namespace {

CKDlgValueText ValueText(double value, const CKUnitScale& scale)
{
    if (std::isnan(value))
        return { L"0", std::nullopt };
    // A scale whose factor is 1e3 turns 2500 into 2.5, shown with that scale's text.
    const double scaled = value / scale.factor;
    const std::string number
        = CKFormatUtils::FormatNumber(scaled, CKFormatUtils::GetNumDecimals(scaled), CKDlgUtils::kMaxValueChars);
    return { CKUtf8::Decode(number), std::wstring(scale.text) };
}

} // namespace

CKDlgValueText CKDlgUtils::TimeValueText(double seconds)
{
    return ValueText(seconds, CKFormatUtils::TimeUnits(seconds));
}

CKDlgValueText CKDlgUtils::FrequencyValueText(double hz)
{
    return ValueText(hz, CKFormatUtils::FrequencyUnits(hz));
}

CKDlgValueText CKDlgUtils::SampleRateValueText(double sps)
{
    return ValueText(sps, CKFormatUtils::SampleRateUnits(sps));
}
