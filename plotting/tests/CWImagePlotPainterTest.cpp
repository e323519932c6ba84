#include "plotting/CWImagePlotPainter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "plotting/CKAxisScale.h"
#include "plotting/CKTickLabels.h"
#include "plotting/tests/CWPlotTextChecks.h"

namespace {

CKRect Plot(int width, int height)
{
    return { 129, 10, 129 + width, 10 + height };
}

} // namespace

// Labels every 10, 5, 2 or 1 tenths by plot width: up to 100, 300 and 500
// pixels and wider. Each sits 5 pixels under the axis rectangle's top at its
// grid line, in the unit of the caption.
TEST(CWImagePlotPainterTest, FrequencyAxisTicks)
{
    const CWImagePlotPainter painter;
    const std::pair<int, size_t> widths[] = { { 100, 2 }, { 300, 3 }, { 500, 6 }, { 501, 11 } };
    for (const auto& [width, labels] : widths) {
        CWImagePlotLayout layout;
        const CKRect plot = Plot(width, 200);
        const CKRect axis { plot.left - 50, plot.bottom, plot.right + 50, plot.bottom + 40 };
        painter.FreqAxis(layout, plot, axis, 914.5e6, 915.5e6, true, 10);
        ASSERT_EQ(layout.Texts().size(), labels + 1) << width; // and the caption
        EXPECT_EQ(layout.gridLines.size(), labels) << width;
        EXPECT_EQ(layout.Texts()[0].text, L"Frequency (MHz)");
        EXPECT_EQ(layout.Texts()[1].text, L"914.5");
        EXPECT_EQ(layout.Texts()[1].x, plot.left);
        EXPECT_EQ(layout.Texts()[1].y, axis.top + 5);
        EXPECT_EQ(layout.Texts().back().text, L"915.5");
        EXPECT_EQ(layout.Texts().back().x, plot.right);
    }
    // 501 pixels: the tick at 3 tenths lies at 129 + 150.3, rounded.
    CWImagePlotLayout layout;
    painter.FreqAxis(layout, Plot(501, 200), { 79, 210, 680, 250 }, 914.5e6, 915.5e6, false, 10);
    EXPECT_EQ(layout.Texts()[4].x, 279);
    EXPECT_EQ(layout.Texts()[4].text, L"914.8");
    EXPECT_TRUE(layout.gridLines.empty());
    // Beyond 1e12 Hz: the caption alone.
    layout = {};
    painter.FreqAxis(layout, Plot(501, 200), { 79, 210, 680, 250 }, 0, 2e12, true, 10);
    EXPECT_EQ(layout.Texts().size(), 1u);
}

TEST(CWImagePlotPainterTest, VerticalAxisTicks)
{
    const CWImagePlotPainter painter;
    const std::pair<int, size_t> heights[] = { { 80, 2 }, { 130, 3 }, { 230, 6 }, { 231, 11 } };
    for (const auto& [height, labels] : heights) {
        CWImagePlotLayout layout;
        const CKRect plot = Plot(300, height);
        const CKRect axis { plot.left - 61, plot.top, plot.left - 1, plot.bottom };
        painter.VerticalAxis(layout, plot, axis, L"Time (msec)", { 0.0, 10.0, 1.0, false, false }, true, 10);
        ASSERT_EQ(layout.Texts().size(), labels + 1) << height;
        EXPECT_TRUE(layout.Texts()[0].vertical);
        EXPECT_EQ(layout.Texts()[0].x, axis.left);
        EXPECT_EQ(layout.Texts()[1].text, L"0");
        EXPECT_EQ(layout.Texts()[1].y, plot.bottom + painter.Metrics().ascent() / 2);
        EXPECT_EQ(layout.Texts()[1].x, axis.right - 3);
        EXPECT_EQ(layout.Texts().back().text, L"10");
        EXPECT_EQ(layout.gridLines.back(), QLine(plot.left, plot.top, plot.right, plot.top));
    }
}

TEST(CWImagePlotPainterTest, Notations)
{
    const CWImagePlotPainter painter;
    CWImagePlotLayout layout;
    painter.Notations(layout, { 3, 150, 63, 180 }, { 3, 190, 63, 220 }, 2500, 1e6, 10);
    ASSERT_EQ(layout.Texts().size(), 4u);
    EXPECT_EQ(layout.Texts()[0].text, L"RBW");
    EXPECT_EQ(layout.Texts()[1].text, L"2.5 kHz");
    EXPECT_EQ(layout.Texts()[1].y, 150 + painter.Metrics().height());
    EXPECT_EQ(layout.Texts()[2].text, L"Span");
    EXPECT_EQ(layout.Texts()[3].text, L"1 MHz");
    EXPECT_EQ(layout.Texts()[3].y, 190 + 14);
}

// Tick labels differ and step evenly as printed: a time axis gets round
// ticks; a frequency axis keeps its tenths, in as few decimals as keep the
// labels even and true to their values.
TEST(CWImagePlotPainterTest, LabelsDifferAndStepEvenly)
{
    const CWImagePlotPainter painter;
    const CKRect plot = Plot(501, 231);
    const CKRect freqAxis { plot.left - 50, plot.bottom, plot.right + 50, plot.bottom + 40 };
    const CKRect timeAxis { plot.left - 61, plot.top, plot.left - 1, plot.bottom };
    const auto labels = [](const CWImagePlotLayout& layout) {
        std::vector<CWPlotText> texts = layout.Texts();
        texts.erase(texts.begin()); // the caption
        return texts;
    };

    // A spectrogram's rows from 0 to 99.999 msec.
    CWImagePlotLayout layout;
    painter.VerticalAxis(layout, plot, timeAxis, L"Time (msec)", { 0.0, 0.099999, 1e-3, true, true }, true, 10);
    EXPECT_TRUE(StepEvenly(labels(layout)));
    EXPECT_EQ(labels(layout).front().text, L"0");
    EXPECT_EQ(labels(layout).back().text, L"90");
    EXPECT_EQ(labels(layout)[1].y, static_cast<int>(std::floor(plot.bottom - 10.0 / 99.999 * 231 + 0.5)) + painter.Metrics().ascent() / 2);

    struct Case
    {
        double start, stop;
        const wchar_t* first;
    };
    const Case cases[] = {
        { 2.38464e9, 2.41536e9, L"2.384640" },      // 30.72 MHz: tenths of 3.072 MHz print exactly
        { 2.3992e9, 2.4008e9, L"2.39920" },         // 1.6 MHz
        { 2.4e9, 2.4e9 + 1e6 / 3, L"2.400000" },    // a third of a MHz
        { -125e3 / 3, 125e3 / 3, L"-41.7" },        // kHz around zero, through 0
    };
    for (const Case& c : cases) {
        layout = {};
        painter.FreqAxis(layout, plot, freqAxis, c.start, c.stop, true, 10);
        EXPECT_TRUE(StepEvenly(labels(layout))) << c.start;
        EXPECT_EQ(labels(layout).front().text, c.first) << c.start;
        EXPECT_FALSE(CWTextFit::Crowded(labels(layout), painter.Metrics(), true)) << c.start;
    }
}

// Narrow limits far from zero: the frequency axis of the image windows
// prints what the x-y plots' axes print for the same limits, distinct and
// evenly stepped labels.
TEST(CWImagePlotPainterTest, NarrowFrequencyLimitsLabelLikeTheXYAxes)
{
    const CWImagePlotPainter painter;
    const CKRect plot = Plot(501, 231);
    const CKRect axis { plot.left - 50, plot.bottom, plot.right + 50, plot.bottom + 40 };
    const std::pair<double, double> limits[] = { { 2.4e9 - 100, 2.4e9 + 100 }, { 2.4e9 - 1, 2.4e9 + 1 },
        { 5.8e9 - 2e3, 5.8e9 + 3e3 } };
    for (const auto& [start, stop] : limits) {
        SCOPED_TRACE(std::to_string(start) + " .. " + std::to_string(stop));
        CWImagePlotLayout layout;
        painter.FreqAxis(layout, plot, axis, start, stop, true, 10);
        std::vector<CWPlotText> labels = layout.Texts();
        labels.erase(labels.begin()); // the caption
        EXPECT_TRUE(StepEvenly(labels));
        int step = static_cast<int>(10 / (labels.size() - 1));
        const std::vector<std::wstring> xy = CKTickLabels::Texts(start / 1e9, stop / 1e9, step,
            CKTickLabels::Digit(CKAxisScale::LabelResolution(stop, true)) / 1e9, 0);
        ASSERT_EQ(labels.size(), xy.size());
        for (size_t i = 0; i < xy.size(); ++i)
            EXPECT_EQ(labels[i].text, xy[i]);
    }
    CWImagePlotLayout layout;
    painter.FreqAxis(layout, plot, axis, 2.4e9 - 100, 2.4e9 + 100, true, 10);
    EXPECT_EQ(layout.Texts()[1].text, L"2.39999990");
}
