#pragma once

#include <optional>
#include <string>

// What a dialog shows for a value: the number for the value field and the
// unit for the unit control (none: the unit control keeps what it shows).
struct CKDlgValueText {
    std::wstring value;
    std::optional<std::wstring> units;

    bool operator==(const CKDlgValueText&) const = default;
};

// The texts of the dialog value fields: the value divided by the unit chosen
// by its absolute value, with the decimals of CKFormatUtils::GetNumDecimals.
// A number longer than kMaxValueChars is written with "%.6g". NaN gives "0"
// and no unit.
class CKDlgUtils
{
public:
    static constexpr size_t kMaxValueChars = 15;

    static CKDlgValueText TimeValueText(double seconds);     // psec, nsec, µsec, msec, sec
    static CKDlgValueText FrequencyValueText(double hz);     // Hz, kHz, MHz, GHz
    static CKDlgValueText SampleRateValueText(double sps);   // sps, ksps, Msps, Gsps
};
