#pragma once

#include <string>
#include <vector>

// Axis types: one numbering for the x and y axes of every plot. They choose
// the caption, the unit scaling and the rounding of automatic limits.
enum : int {
    AXIS_TIME = 0,
    AXIS_GROUP_DELAY = 1,
    AXIS_FREQ = 2,
    AXIS_REL_FREQ = 3,
    AXIS_LENGTH = 4,
    AXIS_RANGE = 5,
    AXIS_ANGLE = 6,
    AXIS_I = 7,
    AXIS_Q = 8,
    AXIS_REAL = 9,
    AXIS_IMAG = 10,
    AXIS_AMPLITUDE = 11,
    AXIS_MAG = 12,
    AXIS_MAG_DB = 13,
    AXIS_MAG_DBM = 14,
    AXIS_PHASE = 15,
    AXIS_PHASE_2 = 16,
    AXIS_SUBCARRIER = 17,
    AXIS_EVM = 18,
    AXIS_PERCENT_TIME = 19,
    AXIS_POWER_ABOVE_AVG = 20,
};

// Axis and value captions with the unit that suits the values shown, and the
// number of decimals tick labels need. Stateless; any thread.
class CKAxisScale
{
public:
    CKAxisScale() = delete;

    static constexpr int kNumAxisTypes = 21;

    // The axis caption for values from min to max, e.g. "Time (msec)", and
    // the scale the values are divided by to be shown in its unit (0.001).
    // A type outside 0-20 throws "Invalid axis type.".
    static void MakeAxisLabel(int type, double min, double max, std::wstring& caption, double& scale);
    // The same for one value, with the value captions ("Length (mm)").
    static void MakeLabel(int type, double value, std::wstring& caption, double& scale);

    // The caption cut at its first '(' ("Time (sec)" becomes "Time ").
    static std::wstring StripUnitsFromText(const std::wstring& caption);

    // Decimals (0-6) that the labels first, first + step, ..., last need
    // when count labels are spread evenly; a count of 0 or less gives 1.
    static int GetNumDecimals(double first, double last, int count);

    // The finest digit that values up to this magnitude hold: seven
    // significant digits of a float, twelve of a double (a few of its
    // sixteen are left to the arithmetic that made the values). 0 for
    // a magnitude of 0 or one that is not finite (no limit).
    static double LabelResolution(double magnitude, bool doublePrecision);
    // The label step in tenths of an axis after step: 1, 2, 5, then 10.
    static int CoarserStep(int step);
};
