#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <functional>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "plotting/CWColors.h"
#include "plotting/CWPlot2D.h"
#include "plotting/tests/CWPlotTextChecks.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKWatchdog.h"

namespace {

// A 400 x 300 plot: plot area (67, 10) - (370, 260), 303 x 250 pixels;
// x from 0 to 10, y from 0 to 1 unless a test changes them.
struct Plot : CWPlot2D
{
    Plot()
    {
        drawRect = {0, 0, 400, 300};
        autoScaleX = autoScaleY = false;
        xMax = 10;
        xAxisType = AXIS_TIME;
        yAxisType = AXIS_MAG;
    }

    void SetSet(int set, std::vector<double> x, std::vector<float> y)
    {
        SetDatasetData(x.data(), y.data(), static_cast<int>(x.size()), set);
    }

    void SetConstant(float value, int count = 1001)
    {
        std::vector<double> x(count);
        for (int i = 0; i < count; ++i)
            x[i] = 10.0 * i / (count - 1);
        SetSet(1, x, std::vector<float>(count, value));
    }
};

// Runs job on a worker thread, as a plot window's thread draws, and passes
// on what it throws.
void OnWorkerThread(const std::function<void()>& job)
{
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

// Renders the plot on a worker thread.
QImage Render(CWPlot2D& plot, int width = 400, int height = 300)
{
    QImage image;
    OnWorkerThread([&] {
        image = QImage(width, height, QImage::Format_RGB32);
        image.fill(0xFF123456);
        QPainter painter(&image);
        plot.DrawAll(painter, false);
    });
    return image;
}

// Renders the plot into a picture, as for the printer or the clipboard,
// and plays it onto an image like Render's, on a worker thread.
QImage RenderThroughPicture(CWPlot2D& plot)
{
    QImage image;
    OnWorkerThread([&] {
        QPicture picture;
        {
            QPainter painter(&picture);
            plot.DrawAll(painter, false);
        }
        image = QImage(400, 300, QImage::Format_RGB32);
        image.fill(0xFF123456);
        QPainter painter(&image);
        painter.drawPicture(0, 0, picture);
    });
    return image;
}

QRgb Color(int index)
{
    return CWColors::GetRGBColor(index);
}

std::vector<CWPlotText> XLabels(const CWPlot2D& plot)
{
    std::vector<CWPlotText> labels;
    for (const CWPlotText& t : plot.LayoutTickLabels())
        if (t.y == plot.plotRect.bottom + 6)
            labels.push_back(t);
    return labels;
}

std::vector<CWPlotText> YLabels(const CWPlot2D& plot)
{
    std::vector<CWPlotText> labels;
    for (const CWPlotText& t : plot.LayoutTickLabels())
        if (t.x == plot.plotRect.left - 3)
            labels.push_back(t);
    return labels;
}

std::vector<std::wstring> Texts(const std::vector<CWPlotText>& items)
{
    std::vector<std::wstring> texts;
    for (const CWPlotText& t : items)
        texts.push_back(t.text);
    return texts;
}

// A label read as a number: its value and the unit of its last digit.
struct ReadLabel
{
    double value;
    double unit;
    int significant; // digits shown, leading zeros left out
};

ReadLabel Read(const std::wstring& text)
{
    const size_t e = text.find(L'e');
    const std::wstring mantissa = text.substr(0, e);
    const int exponent = e == std::wstring::npos ? 0 : std::stoi(text.substr(e + 1));
    const size_t point = mantissa.find(L'.');
    const int decimals = point == std::wstring::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    std::wstring digits = mantissa;
    std::erase(digits, L'.');
    std::erase(digits, L'-');
    const size_t lead = digits.find_first_not_of(L'0');
    return {std::wcstod(text.c_str(), nullptr), std::pow(10.0, exponent - decimals),
        lead == std::wstring::npos ? 1 : static_cast<int>(digits.size() - lead)};
}

// What the labels of an axis from min to max (data units, shown divided by
// scale) must be: each the value of its tenth correctly rounded in its last
// digit and within half a percent of a label step of it, with no more
// significant digits than the data hold and at most 12 characters; two or
// more labels differ from their neighbours by one equal step as printed (in
// units of one shared last digit; a lone "0" counts as zero of them).
::testing::AssertionResult ReadTrue(const std::vector<CWPlotText>& labels, double min, double max, double scale,
    int maxSignificant)
{
    const size_t n = labels.size();
    if (n == 0 || (n > 1 && 10 % (n - 1) != 0))
        return ::testing::AssertionFailure() << n << " labels";
    std::vector<ReadLabel> read;
    for (const CWPlotText& label : labels) {
        const std::string text(label.text.begin(), label.text.end());
        read.push_back(Read(label.text));
        if (label.text.size() > 12)
            return ::testing::AssertionFailure() << "\"" << text << "\" is too wide";
        if (read.back().significant > maxSignificant)
            return ::testing::AssertionFailure() << "\"" << text << "\" shows digits the data do not hold";
    }
    double unit = 0.0;
    for (size_t i = 0; i < n; ++i)
        if (labels[i].text != L"0")
            unit = read[i].unit;
    std::vector<long long> units;
    for (size_t i = 0; i < n; ++i) {
        const std::string text(labels[i].text.begin(), labels[i].text.end());
        if (labels[i].text != L"0" && read[i].unit != unit)
            return ::testing::AssertionFailure() << "\"" << text << "\" has another last digit";
        const int step = n > 1 ? 10 / static_cast<int>(n - 1) : 10;
        const double truth = (min + (max - min) * static_cast<double>(i) * step / 10.0) / scale;
        const double error = std::fabs(read[i].value - truth);
        const double labelStep = (max - min) * step / 10.0 / scale;
        if (error > 0.5001 * unit + 1e-12 * std::fabs(truth) || (n > 1 && error > 0.005 * std::fabs(labelStep)))
            return ::testing::AssertionFailure() << "\"" << text << "\" is not " << truth;
        units.push_back(std::llround(read[i].value / unit));
    }
    for (size_t i = 1; i < n; ++i)
        if (units[i] == units[i - 1] || units[i] - units[i - 1] != units[1] - units[0])
            return ::testing::AssertionFailure() << "uneven at label " << i;
    return ::testing::AssertionSuccess();
}

} // namespace

// Without data the plot shows its empty frame: grid, frame, tick labels and
// captions at the limits it has (automatic limits wait for data), and
// nothing of what belongs to data: no notation, legend or memory mark.
TEST(CWPlot2DDrawTest, WithoutDataTheFrameShowsTheCurrentLimits)
{
    CKWatchdog watchdog(30);
    for (int scheme : {0, 1}) {
        Plot plot;
        plot.SetColors(scheme == 0 ? 10 : 0, scheme == 0 ? 1 : 0, scheme == 0 ? 0 : 1);
        plot.autoScaleX = plot.autoScaleY = true;
        plot.xMin = -5;
        plot.xMax = 5;
        plot.yMin = -80;
        plot.yMax = 20;
        plot.yAxisType = AXIS_MAG_DBM;
        plot.SetTopLeftNotation(L"RBW|1|kHz");
        plot.topLeftNotationOn = true;
        plot.memoryOn[0] = true;
        const QImage image = Render(plot);

        EXPECT_EQ(plot.xMin, -5);
        EXPECT_EQ(plot.yMax, 20);
        EXPECT_EQ(XLabels(plot).front().text, L"-5");
        EXPECT_EQ(XLabels(plot).back().text, L"5");
        EXPECT_EQ(YLabels(plot).front().text, L"-80");
        EXPECT_EQ(YLabels(plot).back().text, L"20");
        EXPECT_EQ(plot.xCaption, L"Time (sec)");
        EXPECT_EQ(plot.yCaption, L"Magnitude (dBm)");

        const QRgb background = Color(scheme == 0 ? 0 : 1);
        const QRgb text = Color(scheme == 0 ? 10 : 0);
        EXPECT_EQ(image.pixel(97, 100), Color(2)); // the first vertical grid line
        EXPECT_EQ(image.pixel(67, 100), Color(2)); // the frame
        EXPECT_EQ(image.pixel(100, 259), Color(2));
        EXPECT_EQ(image.pixel(200, 134), background);
        int labelPixels = 0;
        for (int y = 261; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                labelPixels += image.pixel(x, y) == text ? 1 : 0;
        EXPECT_GT(labelPixels, 100); // the x labels and caption
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(image.pixel(x, y), background) << x << " " << y; // no notation
        for (int y = 10; y < 40; ++y)
            for (int x = 371; x < 400; ++x)
                ASSERT_EQ(image.pixel(x, y), background) << x << " " << y; // no memory mark
    }
}

TEST(CWPlot2DDrawTest, LabelCountsFollowThePlotSize)
{
    struct Case
    {
        int width, height, xLabels, yLabels;
    };
    const Case cases[] = {{100, 80, 2, 2}, {300, 131, 3, 6}, {500, 230, 6, 6}, {501, 231, 11, 11}};
    for (const Case& c : cases) {
        Plot plot;
        plot.drawRect = {0, 0, 67 + c.width + 30, 10 + c.height + 40};
        plot.SetConstant(0.5f);
        plot.ComputeAxes();
        EXPECT_EQ(XLabels(plot).size(), static_cast<size_t>(c.xLabels)) << c.width;
        EXPECT_EQ(YLabels(plot).size(), static_cast<size_t>(c.yLabels)) << c.height;
    }
}

TEST(CWPlot2DDrawTest, TickLabelTextsAndPositions)
{
    Plot plot;
    plot.drawRect = {0, 0, 67 + 500 + 30, 300};
    plot.SetConstant(0.5f);
    plot.ComputeAxes();
    const std::vector<CWPlotText> x = XLabels(plot);
    ASSERT_EQ(x.size(), 6u);
    EXPECT_EQ(Texts(x), (std::vector<std::wstring>{L"0", L"2", L"4", L"6", L"8", L"10"}));
    EXPECT_EQ(x[1], (CWPlotText{L"2", 67 + 100, 266, CWPlotText::kCenter, CWPlotText::kTop, 10, false})); // 2 x 499 / 10 = 99.8
    EXPECT_EQ(x[5].x, 67 + 499);

    const std::vector<CWPlotText> y = YLabels(plot);
    ASSERT_EQ(y.size(), 11u);
    EXPECT_EQ(y[0].text, L"0.0");
    EXPECT_EQ(y[1].text, L"0.1");
    const int halfAscent = plot.HorzFontMetrics().ascent() / 2;
    EXPECT_EQ(y[1].y, 235 + halfAscent); // 260 - 249 / 10 = 235.1
    EXPECT_EQ(y[1].hAlign, CWPlotText::kRight);
    EXPECT_EQ(y[1].vAlign, CWPlotText::kBaseline);

    const std::vector<CWPlotText> all = plot.LayoutTickLabels();
    const auto caption = [&](const std::wstring& text) {
        for (const CWPlotText& t : all)
            if (t.text == text)
                return t;
        return CWPlotText{};
    };
    EXPECT_EQ(caption(L"Time (sec)"), (CWPlotText{L"Time (sec)", (67 + 567) / 2, 280, CWPlotText::kCenter, CWPlotText::kTop, 10, false}));
    EXPECT_EQ(caption(L"Magnitude"), (CWPlotText{L"Magnitude", 67 - 44, 135, CWPlotText::kCenter, CWPlotText::kBottom, 10, true}));
}

TEST(CWPlot2DDrawTest, LabelsDifferAndStepEvenly)
{
    std::vector<float> ripple(1000);
    for (size_t i = 0; i < ripple.size(); ++i)
        ripple[i] = 35.0920f + 0.0004f * static_cast<float>(i % 7) / 7.0f; // a level's rounding ripple
    std::vector<float> deriv(1000);
    for (size_t i = 0; i < deriv.size(); ++i)
        deriv[i] = 100000.0f + 0.0078125f * static_cast<float>(i % 3) - 0.0078125f;
    const std::vector<float> flat(1000, 35.092f);
    struct Case
    {
        const char* what;
        int xType, yType;
        double x0, x1;                 // x data from x0 to x1
        std::vector<float> y;
        double manualYMin, manualYMax; // manual y limits when they differ
        double xMin, xMax;             // the limits expected (NaN: any)
    };
    const double any = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"constant envelope in dBm", AXIS_TIME, AXIS_MAG_DBM, 0, 1e-3, ripple, 0, 0, 0, 1e-3},
        {"a level flat to the last bit", AXIS_TIME, AXIS_MAG_DBM, 0, 1e-3, flat, 0, 0, 0, 1e-3},
        {"a tone's frequency", AXIS_TIME, AXIS_FREQ, 0, 1e-3, deriv, 0, 0, 0, 1e-3},
        {"a small manual span", AXIS_TIME, AXIS_I, 0, 1e-3, flat, 0, 0.000123, 0, 1e-3},
        {"GHz over 1.6 MHz", AXIS_FREQ, AXIS_MAG_DBM, 2.3992e9, 2.4008e9, ripple, 0, 0, 2.3992e9, 2.4008e9},
        {"GHz over a third of a MHz", AXIS_FREQ, AXIS_MAG_DBM, 2.4e9, 2.4e9 + 1e6 / 3, ripple, 0, 0, any, any},
        {"time off the grid", AXIS_TIME, AXIS_MAG_DBM, -1.2001e-3, 1.1999e-3, ripple, 0, 0, -1.2001e-3, 1.1999e-3},
        {"a block of 16384 samples", AXIS_TIME, AXIS_MAG_DBM, 0, 16383 / 30.72e6, ripple, 0, 0, 0, 16383 / 30.72e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plot plot;
        plot.drawRect = {0, 0, 67 + 600 + 30, 10 + 300 + 40};
        plot.xAxisType = c.xType;
        plot.yAxisType = c.yType;
        plot.autoScaleX = true;
        plot.autoScaleY = c.manualYMin == c.manualYMax;
        plot.yMin = c.manualYMin;
        plot.yMax = c.manualYMax;
        std::vector<double> x(c.y.size());
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = c.x0 + (c.x1 - c.x0) * static_cast<double>(i) / static_cast<double>(x.size() - 1);
        plot.SetSet(1, x, c.y);
        plot.ComputeAxes();
        EXPECT_TRUE(StepEvenly(XLabels(plot)));
        EXPECT_TRUE(StepEvenly(YLabels(plot)));
        EXPECT_LE(plot.xMin, c.x0);
        EXPECT_GE(plot.xMax, c.x1);
        if (!std::isnan(c.xMin)) {
            EXPECT_NEAR(plot.xMin, c.xMin, 1e-9 * std::fabs(c.xMax));
            EXPECT_NEAR(plot.xMax, c.xMax, 1e-9 * std::fabs(c.xMax));
        }
    }
    // A power-above-average axis keeps at least two decimals.
    Plot plot;
    plot.xAxisType = AXIS_POWER_ABOVE_AVG;
    plot.SetConstant(0);
    plot.ComputeAxes();
    EXPECT_EQ(XLabels(plot).front().text, L"0.00");
}

// Automatic time, frequency and linear magnitude axes keep the data's own
// limits: the labels at their tenths print evenly with the decimals the
// step needs. Phase axes still round outwards to multiples of 180.
TEST(CWPlot2DDrawTest, AutomaticLimitsKeepTheDataLimits)
{
    struct Case
    {
        const char* what;
        bool isX;
        int type;
        double first, last; // the data run evenly from first to last
        int count;
        bool doubleData;
        double min, max;    // the limits expected
    };
    const Case cases[] = {
        {"16384 samples at 2 Msps", true, AXIS_TIME, 0, 16383 / 2e6, 16384, true, 0, 16383 / 2e6},
        {"4000 samples from 1.2346 ms", true, AXIS_TIME, 1.2346e-3, 1.2346e-3 + 3999 / 2e6, 4000, true, 1.2346e-3,
            1.2346e-3 + 3999 / 2e6},
        {"1 us at 1000 s", true, AXIS_TIME, 1000, 1000 + 1e-6, 31, true, 1000, 1000 + 1e-6},
        {"8192 samples at 30.72 Msps", true, AXIS_TIME, 0, 8191 / 30.72e6, 8192, true, 0, 8191 / 30.72e6},
        {"a frequency sweep", true, AXIS_FREQ, 2.3992e9, 2.4008e9, 1000, true, 2.3992e9, 2.4008e9},
        {"magnitude 0.3 to 0.7", false, AXIS_MAG, 0.3, 0.7, 1000, false, 0.3f, 0.7f},
        {"magnitude 0.1234 to 0.8765", false, AXIS_MAG, 0.1234, 0.8765, 1000, false, 0.1234f, 0.8765f},
        {"phase", false, AXIS_PHASE, -10, 100, 1000, false, -200, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plot plot;
        plot.drawRect = {0, 0, 67 + 600 + 30, 10 + 300 + 40};
        plot.xAxisType = c.isX ? c.type : AXIS_TIME;
        plot.yAxisType = c.isX ? AXIS_I : c.type;
        plot.autoScaleX = plot.autoScaleY = true;
        std::vector<double> x(c.count);
        std::vector<double> y(c.count);
        for (int i = 0; i < c.count; ++i) {
            x[i] = c.isX ? c.first + (c.last - c.first) * i / (c.count - 1) : i;
            y[i] = c.isX ? 0.5 : c.first + (c.last - c.first) * i / (c.count - 1);
        }
        if (c.doubleData)
            plot.SetDatasetData(x.data(), std::vector<float>(y.begin(), y.end()).data(), c.count, 1);
        else
            plot.SetDatasetData(std::vector<float>(x.begin(), x.end()).data(),
                std::vector<float>(y.begin(), y.end()).data(), c.count, 1);
        plot.ComputeAxes();
        const double min = c.isX ? plot.xMin : plot.yMin;
        const double max = c.isX ? plot.xMax : plot.yMax;
        EXPECT_DOUBLE_EQ(min, c.min);
        EXPECT_DOUBLE_EQ(max, c.max);
        const std::vector<CWPlotText> labels = c.isX ? XLabels(plot) : YLabels(plot);
        EXPECT_GE(labels.size(), 3u);
        EXPECT_TRUE(ReadTrue(labels, min, max, c.isX ? plot.xScale : plot.yScale, c.doubleData ? 12 : 8));
    }
    // The demo's block: eleven labels at the tenths of 8.1915 ms.
    Plot plot;
    plot.drawRect = {0, 0, 67 + 600 + 30, 350};
    plot.autoScaleX = true;
    std::vector<double> x(16384);
    for (size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<double>(i) / 2e6;
    plot.SetSet(1, x, std::vector<float>(x.size(), 0.5f));
    plot.ComputeAxes();
    EXPECT_EQ(plot.xCaption, L"Time (msec)");
    EXPECT_EQ(Texts(XLabels(plot)), (std::vector<std::wstring>{L"0.00000", L"0.81915", L"1.63830", L"2.45745",
                                        L"3.27660", L"4.09575", L"4.91490", L"5.73405", L"6.55320", L"7.37235", L"8.19150"}));
}

// Every range, automatic or set by hand, from tiny to huge values, gives
// labels that are true to their tenth, differ, step evenly as printed, stay
// short and show no digit beyond the data's precision; automatic spans
// follow the data's own magnitude.
TEST(CWPlot2DDrawTest, LabelsReadTrueAtEveryRange)
{
    struct Case
    {
        const char* what;
        int type;
        float first, last;   // y data from first to last
        double manualMin, manualMax; // manual y limits when they differ
        double widest;       // the automatic span is at most this (0: any)
    };
    const Case cases[] = {
        {"a constant at 1e6", AXIS_MAG, 1e6f, 1e6f, 0, 0, 0},
        {"a constant at 1e6 on an I axis", AXIS_I, 1e6f, 1e6f, 0, 0, 0},
        {"1e6 to 1e6 + 1e-3 by hand", AXIS_MAG, 1e6f, 1e6f, 1e6, 1e6 + 1e-3, 0},
        {"-7e-12 to 3e-12 by hand", AXIS_I, 0, 0, -7e-12, 3e-12, 0},
        {"data of +-1e-9", AXIS_I, -1e-9f, 1e-9f, 0, 0, 2e-8},
        {"magnitudes of +-1e-9", AXIS_MAG, -1e-9f, 1e-9f, 0, 0, 2e-8},
        {"1e30 to 3e30", AXIS_MAG, 1e30f, 3e30f, 0, 0, 0},
        {"1e30 to 3e30 on an I axis", AXIS_I, 1e30f, 3e30f, 0, 0, 0},
        {"+-3e38", AXIS_I, -3e38f, 3e38f, 0, 0, 0},
        {"+-3e38 magnitudes", AXIS_MAG, -3e38f, 3e38f, 0, 0, 0},
        {"1e-4 to 9e-4", AXIS_MAG, 1e-4f, 9e-4f, 0, 0, 0},
        {"dBm", AXIS_MAG_DBM, -93.2f, -12.7f, 0, 0, 0},
        {"a level's ripple", AXIS_MAG_DBM, 35.092f, 35.0924f, 0, 0, 0},
        {"123456.7 to 123456.9", AXIS_MAG, 123456.7f, 123456.9f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int height : {300, 100}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(height);
            Plot plot;
            plot.drawRect = {0, 0, 67 + 500 + 30, 10 + height + 40};
            plot.yAxisType = c.type;
            plot.autoScaleY = c.manualMin == c.manualMax;
            plot.yMin = c.manualMin;
            plot.yMax = c.manualMax;
            std::vector<double> x(101);
            std::vector<float> y(101);
            for (int i = 0; i <= 100; ++i) {
                x[i] = 0.1 * i;
                y[i] = c.first + (c.last - c.first) * static_cast<float>(i) / 100.0f;
            }
            plot.SetSet(1, x, y);
            plot.ComputeAxes();
            const std::vector<CWPlotText> labels = YLabels(plot);
            EXPECT_TRUE(ReadTrue(labels, plot.yMin, plot.yMax, plot.yScale, 8));
            if (plot.autoScaleY) {
                EXPECT_GE(labels.size(), 2u);
            }
            if (c.widest > 0) {
                EXPECT_LE(plot.yMax - plot.yMin, c.widest);
            }
        }
    }
}

TEST(CWPlot2DDrawTest, LogarithmicAxesShowDecades)
{
    Plot plot;
    plot.logX = plot.logY = true;
    plot.xAxisType = AXIS_FREQ;
    plot.SetSet(1, {1, 10}, {1, 2});
    plot.xMin = 1;
    plot.xMax = 1e5;
    plot.yMin = 0.01;
    plot.yMax = 100;
    plot.ComputeAxes();
    EXPECT_EQ(Texts(XLabels(plot)), (std::vector<std::wstring>{L"1e0", L"1e1", L"1e2", L"1e3", L"1e4", L"1e5"}));
    EXPECT_EQ(Texts(YLabels(plot)), (std::vector<std::wstring>{L"1e-2", L"1e-1", L"1", L"10", L"100"}));
    EXPECT_EQ(plot.VertGridLinePositions(), (std::vector<int>{67, 127, 188, 248, 309, 369}));
    EXPECT_EQ(plot.HorzGridLinePositions(), (std::vector<int>{259, 197, 134, 72, 10}));
}

TEST(CWPlot2DDrawTest, NotationsLegendAndMemoryMarks)
{
    Plot plot;
    plot.drawRect = {0, 0, 400, 400};
    plot.SetNumDatasets(3);
    plot.SetConstant(0.5f);
    plot.bottomLeftNotationOn = plot.topLeftNotationOn = true;
    plot.SetBottomLeftNotation(L"RBW|25.0|kHz");
    plot.SetTopLeftNotation(L"a||c");
    plot.memoryOn[1] = true;
    plot.ComputeAxes();
    const std::vector<CWPlotText> expected{
        {L"a", 2, 2, CWPlotText::kLeft, CWPlotText::kTop, 1, false},
        {L"c", 2, 30, CWPlotText::kLeft, CWPlotText::kTop, 1, false},
        {L"RBW", 2, 356, CWPlotText::kLeft, CWPlotText::kTop, 1, false},
        {L"25.0", 2, 370, CWPlotText::kLeft, CWPlotText::kTop, 1, false},
        {L"kHz", 2, 384, CWPlotText::kLeft, CWPlotText::kTop, 1, false},
        {L"M2", 398, 10, CWPlotText::kRight, CWPlotText::kTop, 8, false},
    };
    EXPECT_EQ(plot.LayoutNotations(), expected);

    EXPECT_TRUE(plot.LayoutLegend().empty());
    plot.legendOn = true;
    plot.datasetColor[2] = 3;
    plot.SetDatasetLabel(L"Ch1", 1);
    plot.SetDatasetLabel(L"Ch3", 3);
    const int width = plot.HorzFontMetrics().horizontalAdvance(QStringLiteral("Ch3"));
    const std::vector<CWPlotText> legend{
        {L"Ch3", 369, 20, CWPlotText::kRight, CWPlotText::kBaseline, 3, false},
        {L"Ch1", 369 - width - 5, 20, CWPlotText::kRight, CWPlotText::kBaseline, 9, false},
    };
    EXPECT_EQ(plot.LayoutLegend(), legend);
}

TEST(CWPlot2DDrawTest, GridFrameAndAConstantTraceInPaletteColours)
{
    CKWatchdog watchdog(30);
    Plot plot;
    plot.SetConstant(0.5f);
    const QImage image = Render(plot);
    const QRgb grid = Color(2);
    const QRgb background = Color(0);
    const QRgb trace = Color(9);
    for (int i = 1; i <= 9; ++i) {
        const int x = static_cast<int>(67 + i * 303.0 / 10 + 0.5);
        EXPECT_EQ(image.pixel(x, 100), grid) << x;
        EXPECT_EQ(image.pixel(x + 1, 100), background) << x;
        const int y = static_cast<int>(260 - i * 250.0 / 10 + 0.5);
        EXPECT_EQ(image.pixel(304, y), y == 135 ? trace : grid) << y; // the trace covers the middle line
        EXPECT_EQ(image.pixel(304, y + 1), background) << y;
    }
    EXPECT_EQ(image.pixel(67, 100), grid); // frame
    EXPECT_EQ(image.pixel(369, 100), grid);
    EXPECT_EQ(image.pixel(370, 100), background);
    EXPECT_EQ(image.pixel(100, 259), grid);
    // The trace: one horizontal run across the plot area at y = 0.5.
    for (int x = 68; x < 369; ++x) // inside the frame
        ASSERT_EQ(image.pixel(x, 135), trace) << x;
    EXPECT_NE(image.pixel(200, 134), trace);
    EXPECT_NE(image.pixel(200, 136), trace);
}

// Drawn straight into an image the grid lines are filled rectangles; they
// take exactly the pixels of the pen's lines that a picture keeps (the
// empty frame: the trace has its own way onto pixels).
TEST(CWPlot2DDrawTest, GridOnPixelsMatchesTheGridOfAPicture)
{
    CKWatchdog watchdog(30);
    Plot plot;
    const QImage direct = Render(plot);
    const QImage replayed = RenderThroughPicture(plot);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_EQ(direct.pixel(x, y), replayed.pixel(x, y)) << x << ", " << y;
}

TEST(CWPlot2DDrawTest, OutOfRangePointsLieOnTheEdgeAndRunsJoin)
{
    CKWatchdog watchdog(30);
    // 16001 points: the last one jumps above the top; the segment joining
    // points 16000 and 16001 must be drawn like every other.
    Plot plot;
    plot.gridOn = false;
    std::vector<double> x(16001);
    std::vector<float> y(16001, -3.0f);
    for (int i = 0; i <= 16000; ++i)
        x[i] = 10.0 * i / 16000;
    y[16000] = 7.0f;
    plot.SetSet(1, x, y);
    const QImage image = Render(plot);
    const QRgb trace = Color(9);
    for (int px = 67; px < 370; ++px)
        ASSERT_EQ(image.pixel(px, 260), trace) << px; // below the axis: the bottom edge
    for (int py = 11; py <= 260; ++py)
        ASSERT_EQ(image.pixel(370, py), trace) << py; // the final jump to the top edge
}

TEST(CWPlot2DDrawTest, HatchedBlocksStayInsideTheirColumns)
{
    CKWatchdog watchdog(30);
    Plot plot;
    plot.gridOn = false;
    plot.SetConstant(-1); // drawn on the bottom edge, out of the way
    for (int hatch : {0, 1, 2, 3, 4}) {
        plot.backgroundBlocks.RemoveAll();
        CWBackgroundBlock block;
        block.on = true;
        block.start = 2;
        block.stop = 20; // cut at the axis limit
        block.hatch = hatch;
        plot.backgroundBlocks.AddItem(&block);
        const QImage image = Render(plot);
        int inside = 0;
        for (int py = 0; py < 300; ++py)
            for (int px = 0; px < 400; ++px)
                if (image.pixel(px, py) == Color(6)) {
                    ASSERT_TRUE(px >= 128 && px <= 370 && py >= 10 && py <= 260) << px << " " << py;
                    ++inside;
                }
        if (hatch == 4) {
            EXPECT_EQ(inside, 0);
            continue;
        }
        EXPECT_GT(inside, 2 * 250) << hatch;
        EXPECT_EQ(image.pixel(128, 100), Color(6)); // edge lines
        EXPECT_EQ(image.pixel(370, 100), Color(6));
        EXPECT_EQ(image.pixel(100, 100), Color(0));
    }
}

TEST(CWPlot2DDrawTest, SymbolsBarsAndMemories)
{
    CKWatchdog watchdog(30);
    Plot plot;
    plot.gridOn = false;
    plot.SetNumDatasets(2);
    plot.SetSet(1, {5}, {0.5f});
    plot.linesOn[0] = false;
    plot.symbolsOn[0] = true;
    plot.SetSet(2, {2, 8}, {0.0005f, 0.5f});
    plot.linesOn[1] = false;
    plot.barsOn[1] = true;
    plot.datasetColor[1] = 4;
    plot.barWidth = 1;
    plot.SetMemoryDatasetData(std::vector<double>{0, 10}.data(), std::vector<float>{0.9f, 0.9f}.data(), 2, 1);
    plot.memoryOn[0] = true; // lines of set 1 are off: no memory line
    const QImage image = Render(plot);

    // "+" of half arm 3 around (218, 135) (218.5 rounds to even), the arms'
    // last pixels left out.
    const QRgb symbol = Color(9);
    for (int d = -3; d <= 2; ++d) {
        EXPECT_EQ(image.pixel(218 + d, 135), symbol) << d;
        EXPECT_EQ(image.pixel(218, 135 + d), symbol) << d;
    }
    EXPECT_NE(image.pixel(221, 135), symbol);
    EXPECT_NE(image.pixel(218, 138), symbol);

    // The bar at x = 8 rises from the bottom to 0.5; the one at x = 2 is
    // within 0.1 % of the span from zero and is left out.
    const QRgb bar = Color(4);
    EXPECT_EQ(image.pixel(310, 200), bar);
    EXPECT_EQ(image.pixel(310, 136), bar);
    EXPECT_NE(image.pixel(310, 134), bar);
    EXPECT_NE(image.pixel(128, 259), bar);
    // No memory line at 0.9.
    EXPECT_NE(image.pixel(100, 35), Color(16));

    plot.linesOn[0] = true;
    EXPECT_EQ(Render(plot).pixel(100, 35), Color(16));
}

TEST(CWPlot2DDrawTest, InvalidDataColourFailsWithItsTrace)
{
    Plot plot;
    plot.SetConstant(0.5f);
    plot.datasetColor[0] = 18;
    const CKError e = CatchError([&] { Render(plot); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid color for plotting data.");
    EXPECT_EQ(e.GetCallStack(), "CWPlot2D::PlotDataWithLines\nCWPlot2D::PlotData\nCWPlot2D::DrawAll\n");
}

namespace {

// A window's marker painted through the hook, over data and frame.
struct MarkedPlot : Plot
{
    void PaintMarker(QPainter& painter) override
    {
        int x, y;
        if (!ValueToPixel(5, 1, x, y))
            return;
        painter.setPen(QPen(Qt::red, 2));
        const QPoint diamond[] = {{x - 5, y}, {x, y - 5}, {x + 5, y}, {x, y + 5}, {x - 5, y}};
        painter.drawPolyline(diamond, 5);
    }
};

} // namespace

TEST(CWPlot2DDrawTest, MarkerHookPaintsOverTheFrame)
{
    CKWatchdog watchdog(30);
    MarkedPlot plot;
    plot.SetConstant(0.5f);
    const QImage image = Render(plot);
    EXPECT_EQ(image.pixel(219 - 5, 10), qRgb(255, 0, 0)); // on the top frame line
    EXPECT_EQ(image.pixel(219, 15), qRgb(255, 0, 0));
}

TEST(CWPlot2DDrawTest, HostileDataGivesASensiblePictureInBoundedTime)
{
    CKWatchdog watchdog(60);
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        int yType;
        bool logY;
        std::vector<double> y;
    };
    const Case cases[] = {
        {"all NaN", AXIS_I, false, std::vector<double>(1000, nan)},
        {"all minus infinity", AXIS_MAG_DBM, false, std::vector<double>(1000, -inf)},
        {"one sample", AXIS_MAG, false, {0.25}},
        {"constant", AXIS_PHASE, false, std::vector<double>(1000, 42.0)},
        {"1e300 span", AXIS_I, false, {-1e300, 1e300, 0.5}},
        {"largest doubles", AXIS_AMPLITUDE, false, {-1.7e308, 1.7e308}},
        {"logarithmic, nothing positive", AXIS_MAG, true, {-1, 0, nan}},
        {"logarithmic, 1e-300 to 1e300", AXIS_MAG, true, {1e-300, 1e300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot plot;
        plot.autoScaleX = plot.autoScaleY = true;
        plot.yAxisType = c.yType;
        plot.logY = c.logY;
        std::vector<double> x(c.y.size());
        for (size_t i = 0; i < x.size(); ++i)
            x[i] = static_cast<double>(i);
        plot.SetMemoryDatasetData(x.data(), c.y.data(), static_cast<int>(x.size()), 1);
        plot.SaveDatasetToMemory(1, 1);
        // Set 1 gets the values as double y through the memory round trip.
        plot.yDoubleData[0] = c.y;
        plot.xDoubleData[0] = x;
        plot.xFloatData[0].clear();
        plot.xDataType[0] = plot.yDataType[0] = CWPlot2D::kDoubleData;
        plot.numPoints[0] = static_cast<int>(x.size());
        const QImage image = Render(plot);
        EXPECT_TRUE(std::isfinite(plot.yMin) && std::isfinite(plot.yMax));
        EXPECT_LT(plot.yMin, plot.yMax);
        EXPECT_EQ(image.pixel(plot.plotRect.left, 100), Color(2)); // the frame is there
        EXPECT_EQ(image.pixel(1, 1), Color(0));
        for (const CWPlotText& t : plot.LayoutTickLabels()) {
            EXPECT_EQ(t.text.find(L"nan"), std::wstring::npos);
            EXPECT_EQ(t.text.find(L"inf"), std::wstring::npos);
        }
    }
}

TEST(CWPlot2DDrawTest, AscendingXDrawsTheSamePixelsAsTheGeneralPath)
{
    CKWatchdog watchdog(30);
    // Dense noise with NaN and out-of-range values on a time axis with
    // repeated times and a part left of the x limits, at several widths.
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.5f, 0.3f);
    const int count = 60000;
    std::vector<double> x(count);
    std::vector<float> y(count);
    for (int i = 0; i < count; ++i) {
        x[i] = -1.0 + 12.0 * (i / 3) / (count / 3);
        y[i] = i % 997 == 0 ? NAN : noise(random);
    }
    // Stretches entirely above the limits and entirely NaN.
    std::fill(y.begin() + 20000, y.begin() + 21000, 7.0f);
    std::fill(y.begin() + 30000, y.begin() + 31000, NAN);
    for (int width : {120, 400, 1000, -400}) {
        SCOPED_TRACE(width);
        // A negative width stands for the same plot on a logarithmic y axis.
        const bool logY = width < 0;
        width = std::abs(width);
        Plot general;
        general.drawRect = {0, 0, width, 300};
        general.logY = logY;
        general.yMin = logY ? 0.01 : 0.0;
        general.SetSet(1, x, y);
        Plot ascending;
        ascending.drawRect = general.drawRect;
        ascending.logY = logY;
        ascending.yMin = general.yMin;
        ascending.SetSet(1, x, y);
        ascending.xAscending[0] = true;
        EXPECT_EQ(Render(ascending, width), Render(general, width));
        // With automatic limits the x range is the first and last time.
        ascending.autoScaleX = true;
        general.autoScaleX = true;
        ascending.ComputeAxes();
        general.ComputeAxes();
        EXPECT_EQ(ascending.xMin, general.xMin);
        EXPECT_EQ(ascending.xMax, general.xMax);
        EXPECT_EQ(Render(ascending, width), Render(general, width));
    }
    // Storing new data drops the hint.
    Plot plot;
    plot.xAscending[0] = true;
    plot.SetSet(1, {3, 1, 2}, {0, 1, 0});
    EXPECT_FALSE(plot.xAscending[0]);
}

// A tall, narrow plot whose y labels are long (many digits of a double near
// a large value): the labels placed keep at least both ends of the axis, in
// fewer labels or the narrower form, where the full set finds no room.
TEST(CWPlot2DDrawTest, LongYLabelsKeepTheEndsOnANarrowPlot)
{
    struct Case
    {
        const char* what;
        int type;
        double first, last; // y data, evenly from first to last
    };
    const Case cases[] = {
        {"a constant 1e6", AXIS_I, 1e6, 1e6},
        {"2.4 GHz plus or minus 1 Hz", AXIS_FREQ, 2.4e9 - 1, 2.4e9 + 1},
        {"-1e6 plus or minus a hundredth", AXIS_I, -1e6 - 0.01, -1e6 + 0.01},
    };
    for (const Case& c : cases) {
        for (const QSize size : {QSize(200, 900), QSize(240, 900), QSize(160, 1060)}) {
            SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(size.width()) + " x "
                + std::to_string(size.height()));
            Plot plot;
            plot.drawRect = {0, 0, size.width(), size.height()};
            plot.yAxisType = c.type;
            plot.autoScaleY = true;
            constexpr int count = 101;
            std::vector<double> x(count);
            std::vector<double> y(count);
            for (int i = 0; i < count; ++i) {
                x[i] = i / 10.0;
                y[i] = c.first + (c.last - c.first) * i / (count - 1);
            }
            // Held in double, as the windows hold times and frequencies.
            plot.SetDatasetData(x.data(), std::vector<float>(count).data(), count, 1);
            plot.yDoubleData[0] = y;
            plot.yDataType[0] = CWPlot2D::kDoubleData;
            Render(plot, size.width(), size.height());
            std::vector<CWPlotText> shown;
            for (const CWPlotText& t : plot.PlacedTexts())
                if (t.x == plot.plotRect.left - 3 && t.hAlign == CWPlotText::kRight)
                    shown.push_back(t);
            ASSERT_GE(shown.size(), 2u);
            const std::vector<CWPlotText> all = YLabels(plot);
            EXPECT_EQ(shown.front(), all.front());
            EXPECT_EQ(shown.back(), all.back());
            EXPECT_TRUE(StepEvenly(all));
        }
    }
}

// A plot keeps the tick label texts of its latest frames by what they depend
// on. Each case sets a plot one way or another, the two differing in one of
// those inputs (limits, the caption's unit, the data's precision, the least
// decimals, the room that asks for the narrower form, the step the height
// asks for). A plot drawn one way, then the other, then the first again,
// draws each frame as a plot that never drew before draws it.
TEST(CWPlot2DDrawTest, AFrameAfterAChangeIsTheFrameOfAFreshPlot)
{
    using Set = std::function<void(Plot&, bool)>;
    const auto constant = [](Plot& p) { p.SetConstant(0.5f); };
    // Wide, the y labels stand every tenth in plain digits; 130 pixels wide,
    // only the two ends in the narrower form, which plain digits are not.
    const Set narrow = [&](Plot& p, bool other) {
        constant(p);
        p.yMin = 120000.0;
        p.yMax = 130000.0;
        p.yAxisType = AXIS_I;
        p.drawRect = {0, 0, other ? 130 : 400, 300};
    };
    const struct {
        const char* what;
        Set set;
    } cases[] = {
        {"lower y limit",
            [&](Plot& p, bool other) {
                constant(p);
                p.yMin = other ? 0.5 : 0.0;
            }},
        {"upper y limit",
            [&](Plot& p, bool other) {
                constant(p);
                p.yMin = -1.0;
                p.yMax = other ? 0.5 : 1.0;
            }},
        {"x limits in another unit",
            [&](Plot& p, bool other) {
                constant(p);
                p.xMax = other ? 0.01 : 10.0;
            }},
        {"x held in float, not double",
            [](Plot& p, bool other) {
                p.xMin = 1000.0;
                p.xMax = 1000.0005;
                const std::vector<float> y{0.5f, 0.5f};
                if (other) {
                    const std::vector<float> x{1000.0f, 1000.0005f};
                    p.SetDatasetData(x.data(), y.data(), 2, 1);
                } else {
                    const std::vector<double> x{1000.0, 1000.0005};
                    p.SetDatasetData(x.data(), y.data(), 2, 1);
                }
            }},
        {"power above the average on x",
            [&](Plot& p, bool other) {
                constant(p);
                p.xAxisType = other ? AXIS_POWER_ABOVE_AVG : AXIS_FREQ;
            }},
        {"y labels in their narrower form on a narrow canvas", narrow},
        {"a shorter canvas",
            [&](Plot& p, bool other) {
                constant(p);
                p.drawRect = {0, 0, 400, other ? 100 : 300};
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto freshFrame = [&](bool other) {
            Plot fresh;
            c.set(fresh, other);
            return Render(fresh);
        };
        const QImage first = freshFrame(false);
        const QImage second = freshFrame(true);
        EXPECT_FALSE(first == second);
        Plot reused;
        for (const bool other : {false, true, false}) {
            c.set(reused, other);
            EXPECT_TRUE(Render(reused) == (other ? second : first)) << other;
        }
    }
    Plot reused;
    narrow(reused, false);
    Render(reused);
    narrow(reused, true);
    Render(reused);
    EXPECT_EQ(Texts(YLabels(reused)), (std::vector<std::wstring>{L"1.2e5", L"1.3e5"}));
}
