/*
 * Checks how axis captions take their unit from the axis type and from the size of the values,
 * together with the factor that divides values into that unit. Full axes use long unit names,
 * while single-value captions use short ones and refuse types outside the valid range with a
 * CKError. Caption units can also be stripped, and the tests fix how many decimals tick labels get
 * for a span and a label count.
 */
#include <gtest/gtest.h>

#include "plotting/CKAxisScale.h"
#include "tests/support/CKCatchError.h"

TEST(CKAxisScaleTest, AxisCaptionsAndScales)
{
    struct Case
    {
        int type;
        double min, max;
        const wchar_t* caption;
        double scale;
    };
    // The unit follows the size of the limits, including a negative minimum: limits 0 to 0.5 give
    // msec with scale 0.001, and -2e-6 to 1e-7 give microsec with 1e-6.
    const Case cases[] = {
        {AXIS_TIME, 0, 0.5, L"Time (msec)", 0.001},
        {AXIS_TIME, -2e-6, 1e-7, L"Time (microsec)", 1e-6},
        {AXIS_TIME, 0, 5e-10, L"Time (psec)", 1e-12},
        {AXIS_TIME, 0, 3, L"Time (sec)", 1},
        {AXIS_GROUP_DELAY, 0, 5e-9, L"Group Delay (nsec)", 1e-9},
        {AXIS_FREQ, 0, 999.9, L"Frequency (Hz)", 1},
        {AXIS_FREQ, 0, 2.4e9, L"Frequency (GHz)", 1e9},
        {AXIS_REL_FREQ, -4e6, 4e6, L"Relative Freq (MHz)", 1e6},
        {AXIS_LENGTH, 0, 0.005, L"Length (millimeters)", 0.001},
        {AXIS_LENGTH, 0, 0.0005, L"Length (micrometers)", 1e-6},
        {AXIS_RANGE, 0, 5000, L"Range (kilometers)", 1000},
        {AXIS_EVM, 0, 5, L"EVM (%)", 1},
        {AXIS_PERCENT_TIME, 0, 100, L"Percent Time (%)", 1},
        {AXIS_MAG_DBM, -100, 0, L"Magnitude (dBm)", 1},
        {AXIS_POWER_ABOVE_AVG, 0, 10, L"Power Above Average (dB)", 1},
    };
    for (const Case& c : cases) {
        // Starting from "old" makes a stale caption fail the comparison, so the call has to
        // overwrite it.
        std::wstring caption = L"old";
        double scale = 0;
        CKAxisScale::MakeAxisLabel(c.type, c.min, c.max, caption, scale);
        EXPECT_EQ(caption, c.caption);
        EXPECT_DOUBLE_EQ(scale, c.scale);
    }
}

TEST(CKAxisScaleTest, ValueCaptionsUseShortUnits)
{
    std::wstring caption;
    double scale = 0;
    CKAxisScale::MakeLabel(AXIS_LENGTH, -0.005, caption, scale);
    EXPECT_EQ(caption, L"Length (mm)");
    EXPECT_DOUBLE_EQ(scale, 0.001);
    CKAxisScale::MakeLabel(AXIS_RANGE, 12, caption, scale);
    EXPECT_EQ(caption, L"Range (m)");
    CKAxisScale::MakeLabel(AXIS_FREQ, 1.5e6, caption, scale);
    EXPECT_EQ(caption, L"Frequency (MHz)");

    // -1 and 21 sit just outside the accepted types. The call stack of the error names only
    // MakeLabel.
    for (int type : {-1, 21}) {
        const CKError e = CatchError([&] { CKAxisScale::MakeLabel(type, 1, caption, scale); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid axis type.");
        EXPECT_EQ(e.GetCallStack(), "CKAxisScale::MakeLabel\n");
    }
}

TEST(CKAxisScaleTest, StripUnitsFromText)
{
    // The text before "(" is kept, including its trailing space. Text without parentheses, and
    // empty text, come back unchanged.
    EXPECT_EQ(CKAxisScale::StripUnitsFromText(L"Magnitude (dBm)"), L"Magnitude ");
    EXPECT_EQ(CKAxisScale::StripUnitsFromText(L"Subcarrier"), L"Subcarrier");
    EXPECT_EQ(CKAxisScale::StripUnitsFromText(L""), L"");
}

TEST(CKAxisScaleTest, GetNumDecimals)
{
    struct Case
    {
        double first, last;
        int count, decimals;
    };
    // For example, 11 labels over 0 to 1 step by 0.1 and need 1 decimal, while 5 labels over 0 to
    // 1000 step by 250 and need none.
    const Case cases[] = {
        {0, 1, 11, 1}, {0, 0.25, 2, 2}, {0, 1000, 5, 0}, {0, 0.000123, 2, 6}, {0, 1e-6, 2, 0},
        {0, 1, 0, 1}, {-100, 0, 11, 0}, {0, 0.5, 3, 2}, {2.5, 2.5, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CKAxisScale::GetNumDecimals(c.first, c.last, c.count), c.decimals)
            << c.first << " " << c.last << " " << c.count;
}
