/*
 * Builds plot captions with a matching scale from an axis type and the size of its values, and
 * works out tick-label precision. Types with a unit table pick the first row whose limit exceeds
 * the magnitude, which sets both the caption text and the scale. Other valid types get a fixed
 * caption and a scale of 1. The decimal count, resolution and step helpers stand apart from the
 * caption code.
 */
#include "plotting/CKAxisScale.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "core/CKError.h"

namespace {

// One row of a unit table; scale is one unit in base units, e.g. 1e-9 for nsec.
struct Unit
{
    double limit; // the unit serves values below this magnitude
    double scale;
    const wchar_t* axisText;
    const wchar_t* valueText;
};

// Each table ends with this limit, so any finite magnitude finds a row.
constexpr double kNoLimit = INFINITY;

constexpr Unit kTimeUnits[] = {
    {1e-9, 1e-12, L"Time (psec)", L"Time (psec)"},
    {1e-6, 1e-9, L"Time (nsec)", L"Time (nsec)"},
    {0.001, 1e-6, L"Time (microsec)", L"Time (microsec)"},
    {1.0, 0.001, L"Time (msec)", L"Time (msec)"},
    {kNoLimit, 1.0, L"Time (sec)", L"Time (sec)"},
};
constexpr Unit kDelayUnits[] = {
    {1e-9, 1e-12, L"Group Delay (psec)", L"Group Delay (psec)"},
    {1e-6, 1e-9, L"Group Delay (nsec)", L"Group Delay (nsec)"},
    {0.001, 1e-6, L"Group Delay (microsec)", L"Group Delay (microsec)"},
    {1.0, 0.001, L"Group Delay (msec)", L"Group Delay (msec)"},
    {kNoLimit, 1.0, L"Group Delay (sec)", L"Group Delay (sec)"},
};
constexpr Unit kFreqUnits[] = {
    {1000.0, 1.0, L"Frequency (Hz)", L"Frequency (Hz)"},
    {1e6, 1000.0, L"Frequency (kHz)", L"Frequency (kHz)"},
    {1e9, 1e6, L"Frequency (MHz)", L"Frequency (MHz)"},
    {kNoLimit, 1e9, L"Frequency (GHz)", L"Frequency (GHz)"},
};
constexpr Unit kRelFreqUnits[] = {
    {1000.0, 1.0, L"Relative Freq (Hz)", L"Relative Freq (Hz)"},
    {1e6, 1000.0, L"Relative Freq (kHz)", L"Relative Freq (kHz)"},
    {1e9, 1e6, L"Relative Freq (MHz)", L"Relative Freq (MHz)"},
    {kNoLimit, 1e9, L"Relative Freq (GHz)", L"Relative Freq (GHz)"},
};
constexpr Unit kLengthUnits[] = {
    {0.001, 1e-6, L"Length (micrometers)", L"Length (microns)"},
    {0.01, 0.001, L"Length (millimeters)", L"Length (mm)"},
    {1.0, 0.01, L"Length (centimeters)", L"Length (cm)"},
    {1000.0, 1.0, L"Length (meters)", L"Length (m)"},
    {kNoLimit, 1000.0, L"Length (kilometers)", L"Length (km)"},
};
constexpr Unit kRangeUnits[] = {
    {1000.0, 1.0, L"Range (meters)", L"Range (m)"},
    {kNoLimit, 1000.0, L"Range (kilometers)", L"Range (km)"},
};

// Captions of the types without a unit choice, from AXIS_ANGLE on; they go
// through the wide printf like the others, so "%%" shows one '%'.
constexpr const wchar_t* kFixedCaptions[] = {
    L"Angle (deg)", L"I", L"Q", L"Real", L"Imaginary", L"Amplitude", L"Magnitude",
    L"Magnitude (dB)", L"Magnitude (dBm)", L"Phase (deg)", L"Phase (deg)", L"Subcarrier",
    L"EVM (%%)", L"Percent Time (%%)", L"Power Above Average (dB)",
};

// Rows rise by limit. For a time of 5e-4 s, the first limit it is below is 0.001, giving microsec
// with scale 1e-6. NaN fails every comparison and falls to the last row.
template <size_t N>
const Unit& ChooseUnit(const Unit (&units)[N], double magnitude)
{
    for (const Unit& unit : units)
        if (magnitude < unit.limit)
            return unit;
    return units[N - 1];
}

void MakeCaption(int type, double magnitude, bool axisCaption, std::wstring& caption, double& scale,
    const char* where)
{
    // Types outside the range throw, with where naming the calling method.
    if (type < 0 || type >= CKAxisScale::kNumAxisTypes)
        throw CKError("Invalid axis type.", where);
    const Unit* unit = nullptr;
    switch (type) {
    case AXIS_TIME: unit = &ChooseUnit(kTimeUnits, magnitude); break;
    case AXIS_GROUP_DELAY: unit = &ChooseUnit(kDelayUnits, magnitude); break;
    case AXIS_FREQ: unit = &ChooseUnit(kFreqUnits, magnitude); break;
    case AXIS_REL_FREQ: unit = &ChooseUnit(kRelFreqUnits, magnitude); break;
    case AXIS_LENGTH: unit = &ChooseUnit(kLengthUnits, magnitude); break;
    case AXIS_RANGE: unit = &ChooseUnit(kRangeUnits, magnitude); break;
    default: break;
    }
    // Types with no unit table index the fixed captions by their offset from AXIS_ANGLE.
    const wchar_t* format = unit ? (axisCaption ? unit->axisText : unit->valueText)
                                 : kFixedCaptions[type - AXIS_ANGLE];
    scale = unit ? unit->scale : 1.0;
    // Every caption listed is shorter than 32 characters, so it fits with its terminator.
    wchar_t buffer[32];
    std::swprintf(buffer, 32, format);
    caption = buffer;
}

} // namespace

void CKAxisScale::MakeAxisLabel(int type, double min, double max, std::wstring& caption, double& scale)
{
    // The axis uses the larger absolute end, so -2000 to 500 Hz gives kHz.
    MakeCaption(type, std::fmax(std::fabs(min), std::fabs(max)), true, caption, scale,
        "CKAxisScale::MakeAxisLabel");
}

void CKAxisScale::MakeLabel(int type, double value, std::wstring& caption, double& scale)
{
    MakeCaption(type, std::fabs(value), false, caption, scale, "CKAxisScale::MakeLabel");
}

std::wstring CKAxisScale::StripUnitsFromText(const std::wstring& caption)
{
    // Keeps the text before the first '(', including its trailing space. With no '(' the whole
    // caption comes back.
    return caption.substr(0, caption.find(L'('));
}

int CKAxisScale::GetNumDecimals(double first, double last, int count)
{
    // With no labels the answer is 1.
    if (count <= 0)
        return 1;
    const double step = count == 1 ? 0.0 : (last - first) / (count - 1);
    int decimals = 0;
    for (int i = 0; i < count; ++i) {
        const double v = std::fabs(first + i * step);
        // Zero, tiny values, NaN and infinities add no decimals.
        if (!(v > 1e-5) || !std::isfinite(v))
            continue;
        // Example v = 0.25: e truncates to 0, q = 0.25 is not whole; e = -1 gives 2.5; e = -2
        // gives 25, which is whole, so j = 2 decimals.
        int e = v >= 1.0 ? static_cast<int>(std::log10(v) + 1e-5) : static_cast<int>(std::log10(v) - 1e-5);
        int j = -e;
        double q = v / std::pow(10.0, e);
        // Go on while q is not a whole number (a zero integer part counts
        // as not whole). The integer part stays a double: q can outgrow an int.
        const auto whole = [](double value) {
            const double integer = std::floor(value + 1e-5);
            return integer != 0.0 && std::fabs(value / integer - 1.0) < 1e-8;
        };
        // j, and so the result, is capped at 6.
        while (j < 6 && !whole(q)) {
            --e;
            ++j;
            q = v / std::pow(10.0, e);
        }
        decimals = std::max(decimals, j);
    }
    return std::min(decimals, 6);
}

double CKAxisScale::LabelResolution(double magnitude, bool doublePrecision)
{
    const double m = std::fabs(magnitude);
    if (!std::isfinite(m))
        return 0.0;
    // The step a label can resolve scales with the magnitude; a non-finite magnitude gives 0.
    return m * (doublePrecision ? 1e-12 : 1e-7);
}

int CKAxisScale::CoarserStep(int step)
{
    // Walks 1, 2, 5, 10; any other step also gives 10.
    return step == 1 ? 2 : step == 2 ? 5 : 10;
}
