/*
 * Tests for CWPlot2D covering limit rounding, phase snapping, automatic and manual axis limits,
 * margins and captions, value-to-pixel mapping, data-set argument checks and copies, and
 * tab-separated file output. The Plot helper gives every test the same 400 x 300 drawing
 * rectangle. The tests follow the order the class needs: set axis types and data first, then call
 * ComputeAxes so plotRect, the limits and the pixels-per-unit scales exist before any mapping.
 * Errors are caught with CatchError and checked by message and call stack.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "plotting/CWPlot2D.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKTempDir.h"

namespace {

// Non-finite inputs used to push limits and mapping into their degenerate paths.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A 400 x 300 plot: with the default margins the plot area is
// (67, 10) - (370, 260), 303 x 250 pixels.
struct Plot : CWPlot2D
{
    // Only the drawing rectangle is set; margins, autoscaling and the single data set keep the
    // class defaults.
    Plot() { drawRect = {0, 0, 400, 300}; }

    // The x values are the sample indices 0 .. n-1, so only y matters. The axis types are stored
    // before the data is given to data set 1.
    void SetY(const std::vector<float>& y, int xType = AXIS_TIME, int yType = AXIS_MAG)
    {
        std::vector<float> x(y.size());
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<float>(i);
        xAxisType = xType;
        yAxisType = yType;
        SetDatasetData(x.data(), y.data(), static_cast<int>(y.size()), 1);
    }

    // Autoscaling is switched off so ComputeAxes keeps these limits, apart from widening
    // degenerate ones. Without the ComputeAxes call, plotRect and the pixel scales would not
    // follow the new limits.
    void SetLimits(double x0, double x1, double y0, double y1)
    {
        autoScaleX = autoScaleY = false;
        xMin = x0;
        xMax = x1;
        yMin = y0;
        yMax = y1;
        ComputeAxes();
    }
};

} // namespace

TEST(CWPlot2DTest, MakeNiceLimitsExamples)
{
    struct Case
    {
        double min, max, step, niceMin, niceMax;
    };
    // A step of -1 asks for an automatic step. For example, -3.2 .. 7.7 becomes ten steps of 2
    // from -8 to 12, and 0.13 .. 0.87 becomes ten steps of 0.08 from 0.08 to 0.88.
    const Case cases[] = {
        {-73, -12, 10, -100, 0},
        {0, 1, -1, 0, 1},
        {-0.8, 0.9, -1, -1, 1},
        {-3.2, 7.7, -1, -8, 12},
        {0.13, 0.87, -1, 0.08, 0.88},
        {-90, 0, 10, -100, 0},
    };
    for (const Case& c : cases) {
        double lo = c.min;
        double hi = c.max;
        CWPlot2D::MakeNiceLimits(lo, hi, c.step);
        EXPECT_NEAR(lo, c.niceMin, 1e-9) << c.min << " " << c.max;
        EXPECT_NEAR(hi, c.niceMax, 1e-9) << c.min << " " << c.max;
    }
}

TEST(CWPlot2DTest, AutomaticLimitsHoldTheDataInTenNiceSteps)
{
    // A fixed seed makes the 500 random ranges the same on every run.
    std::mt19937 random(3);
    std::uniform_real_distribution<double> exponent(-4, 6);
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 500; ++i) {
        // Scales run from 1e-4 to 1e6, so steps range across many decades.
        const double scale = std::pow(10.0, exponent(random));
        const double a = unit(random) * scale;
        const double b = unit(random) * scale;
        double lo = std::min(a, b);
        double hi = std::max(a, b);
        CWPlot2D::MakeNiceLimits(lo, hi, -1);
        ASSERT_LE(lo, std::min(a, b));
        ASSERT_GE(hi, std::max(a, b));
        const double step = (hi - lo) / 10;
        // The mantissa is the step divided by its decade. The 1e-9 stops an exact power of ten
        // whose log10 falls just below an integer from landing in the decade below. For example, a
        // step of 0.2 gives floor(-0.699) = -1 and a mantissa of 2.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double nearest = std::round(mantissa);
        EXPECT_NEAR(mantissa, nearest, 1e-6) << a << " " << b;
        // A nice step mantissa must be a whole number no greater than 8 and never 7.
        EXPECT_NE(nearest, 7.0);
        EXPECT_LE(nearest, 8.0);
    }
}

// NaN, infinity, overflowing spans and zero steps must still return. Containment is only checked
// when the input span is finite.
TEST(CWPlot2DTest, MakeNiceLimitsEndsOnHostileInput)
{
    struct Case
    {
        double min, max, step;
    };
    const Case cases[] = {
        {kNaN, 1, -1}, {0, kInf, -1}, {-kInf, kInf, 10}, {-1e300, 1e300, -1},
        {-1.7e308, 1.7e308, -1}, {1e300, 1e300, -1}, {1e300, 1e300, 1e-6}, {5, 5, 0},
    };
    for (const Case& c : cases) {
        double lo = c.min;
        double hi = c.max;
        CWPlot2D::MakeNiceLimits(lo, hi, c.step);
        // -1.7e308 .. 1.7e308 has finite ends but an infinite span, so it is only checked for
        // termination.
        if (std::isfinite(c.min) && std::isfinite(c.max) && std::isfinite(c.max - c.min)) {
            EXPECT_LE(lo, c.min);
            EXPECT_GE(hi, c.max);
        }
    }
}

TEST(CWPlot2DTest, SnapPhaseLimitsHoldTheData)
{
    struct Case
    {
        double min, max, snappedMin, snappedMax;
    };
    const Case cases[] = {
        {-179, 179, -180, 180},   // within one turn: the full circle
        {-90, 89, -200, 200},     // a correlation phase: -180 .. 180 made nice
        {10, 80, -20, 180},       // 0 .. 180 made nice
        {0, 950, -400, 1600},     // an unwrapped chirp: 0 .. 1080 made nice
        {-10, 1000, -600, 1400},  // -180 .. 1080 made nice
        {-725, -365, -960, -360}, // -900 .. -360 made nice
    };
    for (const Case& c : cases) {
        double lo = c.min;
        double hi = c.max;
        // The test requires the snapped range to contain the data as well as match the expected
        // values.
        CWPlot2D::SnapPhaseLimits(lo, hi);
        EXPECT_NEAR(lo, c.snappedMin, 1e-9) << c.min << " " << c.max;
        EXPECT_NEAR(hi, c.snappedMax, 1e-9) << c.min << " " << c.max;
        EXPECT_LE(lo, c.min);
        EXPECT_GE(hi, c.max);
    }
}

TEST(CWPlot2DTest, AutomaticLimitsByAxisType)
{
    struct Case
    {
        const char* name;
        int yType;
        std::vector<float> y;
        double yMin, yMax;
    };
    // Degenerate data is widened instead of left at zero span. A single 2 becomes 2 +/- 1% (1.98
    // .. 2.02), constant zeros become -1 .. 1, and data with no finite values falls back to 0 ..
    // 1.
    const Case cases[] = {
        {"EVM small", AXIS_EVM, {0.2f, 3.1f}, 0, 5},
        {"dB span 20", AXIS_MAG_DB, {-20, 0}, -20, 0},
        {"dBm span 90", AXIS_MAG_DBM, {-90, -3, 0}, -100, 0},
        {"I automatic", AXIS_I, {-0.8f, 0.9f}, -1, 1},
        {"phase", AXIS_PHASE, {-179, 179}, -180, 180},
        {"magnitude keeps the data", AXIS_MAG, {0.25f, 0.75f}, 0.25, 0.75},
        {"one sample widened", AXIS_MAG, {2.0f}, 1.98, 2.02},
        {"constant zero widened", AXIS_MAG, {0, 0, 0}, -1, 1},
        {"NaN skipped", AXIS_MAG, {NAN, 0.5f, 0.75f, INFINITY}, 0.5, 0.75},
        {"all NaN", AXIS_MAG, {NAN, NAN}, 0, 1},
        {"all minus infinity", AXIS_MAG_DBM, {-INFINITY, -INFINITY}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot plot;
        plot.SetY(c.y, AXIS_TIME, c.yType);
        plot.ComputeAxes();
        EXPECT_NEAR(plot.yMin, c.yMin, 1e-6);
        EXPECT_NEAR(plot.yMax, c.yMax, 1e-6);
        // The scale must stay finite and positive even for the degenerate cases, or later mapping
        // would divide by zero.
        EXPECT_TRUE(std::isfinite(plot.yPixelsPerUnit));
        EXPECT_GT(plot.yPixelsPerUnit, 0);
    }
}

// On a logarithmic axis, 3 .. 47000 is rounded out to whole decades 1 .. 1e5. The x scale counts
// pixels per decade: 303 / 5 = 60.6.
TEST(CWPlot2DTest, LogarithmicAutomaticLimitsAreDecades)
{
    Plot plot;
    const std::vector<double> x{3, 50, 47000};
    const std::vector<float> y{1, 2, 3};
    plot.SetDatasetData(x.data(), y.data(), 3, 1);
    plot.logX = true;
    plot.xAxisType = AXIS_FREQ;
    plot.ComputeAxes();
    EXPECT_DOUBLE_EQ(plot.xMin, 1);
    EXPECT_DOUBLE_EQ(plot.xMax, 1e5);
    EXPECT_NEAR(plot.xPixelsPerUnit, 303.0 / 5, 1e-9);
    EXPECT_EQ(plot.xCaption, L"Frequency (Hz)");
}

TEST(CWPlot2DTest, ManualEqualOrNonFiniteLimitsAreWidened)
{
    struct Case
    {
        double min, max, wideMin, wideMax;
    };
    // A NaN minimum next to 3 is widened like 3 .. 3 to 2.97 .. 3.03. Both-NaN and -inf .. inf
    // fall back to 0 .. 1.
    const Case cases[] = {
        {5, 5, 4.95, 5.05}, {0, 0, -1, 1}, {kNaN, kNaN, 0, 1}, {kNaN, 3, 2.97, 3.03}, {-kInf, kInf, 0, 1},
    };
    for (const Case& c : cases) {
        Plot plot;
        plot.SetLimits(0, 1, c.min, c.max);
        EXPECT_NEAR(plot.yMin, c.wideMin, 1e-12);
        EXPECT_NEAR(plot.yMax, c.wideMax, 1e-12);
        int x, y;
        // The raw, possibly non-finite minimum must still map inside the plot area.
        plot.ValueToPixelClamped(0.5, c.min, x, y);
        EXPECT_GE(y, plot.plotRect.top);
        EXPECT_LE(y, plot.plotRect.bottom);
    }
}

// A 76-pixel bottom margin moves the bottom to 300 - 76 = 224. That gives 214 pixels for 100 dB,
// so 2.14 pixels per unit. The time axis is shown in msec, with an xScale of 0.001.
TEST(CWPlot2DTest, MarginsAndCaptions)
{
    Plot plot;
    plot.bottomMargin = 76;
    plot.xAxisType = AXIS_TIME;
    plot.yAxisType = AXIS_MAG_DBM;
    plot.SetLimits(0, 0.5, -100, 0);
    EXPECT_EQ(plot.plotRect, (CKRect{67, 10, 370, 224}));
    EXPECT_EQ(plot.leftMargin, 67);
    EXPECT_EQ(plot.xCaption, L"Time (msec)");
    EXPECT_DOUBLE_EQ(plot.xScale, 0.001);
    EXPECT_EQ(plot.yCaption, L"Magnitude (dBm)");
    EXPECT_NEAR(plot.xPixelsPerUnit, 303 / 0.5, 1e-9);
    EXPECT_NEAR(plot.yPixelsPerUnit, 214 / 100.0, 1e-12);
}

TEST(CWPlot2DTest, MappingAtTheEdgesClampedAndLogarithmic)
{
    Plot plot;
    plot.SetLimits(0, 10, -1, 1);
    struct Case
    {
        double x, y;
        int px, py;
        bool inside;
        int cx, cy;
    };
    // The expected pixels fit adding half a pixel and truncating towards zero. For example, y = 2
    // gives 10 - 125 = -115, plus 0.5 is -114.5, which becomes -114. x = 5 gives 67 + 151.5 + 0.5
    // = 219. NaN or infinite values give -100000000 and clamp to the top-left corner.
    const Case cases[] = {
        {0, 1, 67, 10, true, 67, 10},
        {10, -1, 370, 260, true, 370, 260},
        {5, 0, 219, 135, true, 219, 135},
        {5, 2, 219, -114, false, 219, 10},
        {-5, -3, -84, 510, false, 67, 260}, // truncated towards zero
        {kNaN, kInf, -100000000, -100000000, false, 67, 10},
    };
    for (const Case& c : cases) {
        int px, py, cx, cy;
        EXPECT_EQ(plot.ValueToPixel(c.x, c.y, px, py), c.inside) << c.x << " " << c.y;
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
        plot.ValueToPixelClamped(c.x, c.y, cx, cy);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(cy, c.cy);
    }
    double vx, vy;
    // PixelToValue inverts the mapping: the top-right corner of plotRect gives the limits xMax and
    // yMax.
    plot.PixelToValue(370, 10, vx, vy);
    EXPECT_DOUBLE_EQ(vx, 10);
    EXPECT_DOUBLE_EQ(vy, 1);

    Plot log;
    log.logX = log.logY = true;
    // x spans five decades over 303 pixels, and y spans four decades over 250 pixels.
    log.SetLimits(1, 1e5, 0.01, 100);
    int px, py;
    EXPECT_TRUE(log.ValueToPixel(100, 1, px, py));
    // y = 1 is two of four decades above 0.01, so it sits 250 / 2 = 125 pixels above the bottom.
    EXPECT_EQ(px, 67 + 121); // 303 x 2/5 = 121.2
    EXPECT_EQ(py, 260 - 125);
    // Values beyond both log limits clamp to the bottom-right corner.
    log.ValueToPixelClamped(1e7, 1e-9, px, py);
    EXPECT_EQ(px, 370);
    EXPECT_EQ(py, 260);
    log.PixelToValue(67, 260, vx, vy);
    EXPECT_NEAR(vx, 1, 1e-12);
    EXPECT_NEAR(vy, 0.01, 1e-14);
}

TEST(CWPlot2DTest, MapToPointsPutsOutOfRangeAndNaNOnTheEdges)
{
    Plot plot;
    plot.SetLimits(0, 10, -1, 1);
    const std::vector<float> x{0, 5, 10, 20, NAN};
    const std::vector<double> y{0, 5, -5, kNaN, -kInf};
    std::vector<int> px(5), py(5);
    // MapToPoints puts out-of-range values on the nearest edge, and NaN and -inf on the left or
    // bottom edge. It rounds rather than truncating, so 67 + 151.5 = 218.5 becomes 218.
    plot.MapToPoints(x.data(), y.data(), px.data(), py.data(), 5);
    EXPECT_EQ(px, (std::vector<int>{67, 218, 370, 370, 67})); // 218.5 rounds to even
    EXPECT_EQ(py, (std::vector<int>{135, 10, 260, 260, 260}));

    // A null output array raises an error whose call stack names MapToPoints.
    const CKError e = CatchError([&] { plot.MapToPoints(x.data(), y.data(), px.data(), nullptr, 5); });
    EXPECT_EQ(e.GetMessage(), L"Null pointer to output data.");
    EXPECT_NE(e.GetCallStack().find("CWPlot2D::MapToPoints"), std::string::npos);
}

TEST(CWPlot2DTest, DataSetOperationsRefuseBadArguments)
{
    Plot plot;
    const std::vector<float> v{1, 2, 3};
    struct Case
    {
        const char* message;
        std::function<void()> call;
    };
    // Each call must fail with its own message. A valid data set count is at least 1 and below 9,
    // and data set and memory numbers are 1-based.
    const Case cases[] = {
        {"Invalid number of data sets.", [&] { plot.SetNumDatasets(9); }},
        {"Invalid number of data sets.", [&] { plot.SetNumDatasets(0); }},
        {"Null pointer to input data.", [&] { plot.SetDatasetData(v.data(), static_cast<float*>(nullptr), 3, 1); }},
        {"Invalid number of input points.", [&] { plot.SetDatasetData(v.data(), v.data(), 0, 1); }},
        {"Invalid data set number.", [&] { plot.SetDatasetData(v.data(), v.data(), 3, 2); }},
        {"Invalid data set number.", [&] { plot.SetDatasetData(v.data(), v.data(), 3, 0); }},
        {"Invalid data set number.", [&] { plot.SetMemoryDatasetData(v.data(), v.data(), 3, 3); }},
        {"Invalid data set number.", [&] { plot.SaveDatasetToMemory(2, 1); }},
        {"Null pointer to data set label.", [&] { plot.SetDatasetLabel(nullptr, 1); }},
        {"Invalid notation color.", [&] { plot.SetColors(0, 18, 0); }},
    };
    for (const Case& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
    }
    // No failed call may leave data behind. The colour checked before the invalid one keeps its
    // value.
    EXPECT_FALSE(plot.hasData);
    EXPECT_EQ(plot.axesLabelColor, 0); // checked colours stay set
}

TEST(CWPlot2DTest, DataSetsAndMemoriesKeepCopiesOfTheirTypes)
{
    Plot plot;
    plot.SetNumDatasets(2);
    std::vector<double> x{1, 2, 3};
    std::vector<float> y{4, 5, 6};
    // The test expects a copy: changing x afterwards must not reach the plot. Data set 2 is stored
    // at index 1, and double input fills only the double array.
    plot.SetDatasetData(x.data(), y.data(), 3, 2);
    x[0] = 99;
    EXPECT_TRUE(plot.hasData);
    EXPECT_EQ(plot.numPoints[1], 3);
    EXPECT_EQ(plot.xDataType[1], CWPlot2D::kDoubleData);
    EXPECT_EQ(plot.xDoubleData[1][0], 1);
    EXPECT_TRUE(plot.xFloatData[1].empty());

    // Saving to memory copies the data set's arrays, keeping their element types.
    plot.SaveDatasetToMemory(2, 2);
    EXPECT_EQ(plot.memoryNumPoints[1], 3);
    EXPECT_EQ(plot.memoryXDoubleData[1], (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(plot.memoryYFloatData[1], y);
    // Data set 1 was never given data, so the test expects memory 1 to remain empty.
    plot.SaveDatasetToMemory(1, 1); // set 1 has no arrays: memory 1 unchanged
    EXPECT_EQ(plot.memoryNumPoints[0], 0);
}

TEST(CWPlot2DTest, SaveDataToFileWritesTabSeparatedText)
{
    CKTempDir dir;
    Plot plot;
    const std::string name = dir.File("data.txt");
    // With no data, SaveDataToFile returns without creating the file.
    plot.SaveDataToFile(name); // no data yet: nothing written
    EXPECT_FALSE(std::filesystem::exists(name));

    const std::vector<float> x{0, 0.25f};
    const std::vector<float> y{-3.5f, 1};
    plot.xAxisType = AXIS_TIME;
    plot.yAxisType = AXIS_MAG_DB;
    plot.SetDatasetData(x.data(), y.data(), 2, 1);
    plot.SetDatasetLabel(L"Ch1", 1);
    plot.ComputeAxes();
    // Numbers are written with '.' whatever the locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Under a German locale the decimal separator would be ',', so this checks that output ignores
    // LC_NUMERIC. The locale is restored right after the save.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "the de_DE.UTF-8 locale is not installed";
    plot.SaveDataToFile(name);
    std::setlocale(LC_NUMERIC, previous.c_str());
    // The header holds the x caption followed by each label and y caption, separated by tabs.
    // Lines end in CRLF, and float values are written with six decimals.
    EXPECT_EQ(CKTempDir::ReadBytes(name),
        "Time \tCh1 Magnitude \r\n"
        "0.000000\t-3.500000\r\n"
        "0.250000\t1.000000\r\n");

    const std::vector<double> xd{1e-3, 2.5e9};
    const std::vector<double> yd{-1.25, 3};
    // Data set 2 is given double y data by setting its members directly, so the file mixes float
    // and double columns.
    plot.SetNumDatasets(2);
    plot.SetDatasetData(xd.data(), y.data(), 2, 1);
    plot.SetMemoryDatasetData(xd.data(), yd.data(), 2, 1);
    plot.SaveDatasetToMemory(1, 2);
    plot.SetDatasetData(xd.data(), y.data(), 2, 2);
    plot.yDoubleData[1] = yd;
    plot.yFloatData[1].clear();
    plot.yDataType[1] = CWPlot2D::kDoubleData;
    // The label is written to the file encoded as UTF-8.
    plot.SetDatasetLabel(L"Gr\u00fcn", 2);
    plot.SaveDataToFile(name);
    // Double values are written in exponent form with twelve decimals, while float columns keep
    // six decimals.
    EXPECT_EQ(CKTempDir::ReadBytes(name),
        "Time \tCh1 Magnitude \tGr\xc3\xbcn Magnitude \r\n"
        "1.000000000000E-03\t-3.500000\t-1.250000000000E+00\r\n"
        "2.500000000000E+09\t1.000000\t3.000000000000E+00\r\n");
}

TEST(CWPlot2DTest, SaveDataToFileCreatesNoFileWhenACheckFails)
{
    CKTempDir dir;
    const std::vector<float> v{1, 2, 3};
    struct Case
    {
        const char* message;
        std::function<void(Plot&)> setUp;
        std::string name;
    };
    // The cases cover a second data set with 2 points against 3, a second set with no data, an
    // empty name, and a directory that does not exist. The last message includes the system error
    // text.
    const Case cases[] = {
        {"Attempt to write a file with differing number of points in the data sets.",
            [&](Plot& p) {
                p.SetNumDatasets(2);
                p.SetDatasetData(v.data(), v.data(), 2, 2);
            },
            "a.txt"},
        {"Null pointer to x data.", [&](Plot& p) { p.SetNumDatasets(2); }, "b.txt"},
        {"Null pointer to file name.", [&](Plot&) {}, ""},
        {"Error creating output file.\nNo such file or directory.", [&](Plot&) {}, "missing/c.txt"},
    };
    for (const Case& c : cases) {
        Plot plot;
        plot.SetDatasetData(v.data(), v.data(), 3, 1);
        c.setUp(plot);
        // An empty case name passes an empty string, which SaveDataToFile treats as a missing file
        // name.
        const std::string name = c.name.empty() ? std::string() : dir.File(c.name);
        const CKError e = CatchError([&] { plot.SaveDataToFile(name); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_NE(e.GetCallStack().find("CWPlot2D::SaveDataToFile"), std::string::npos);
    }
    // No failing case may leave a file, even a partly written one, in the directory.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}
