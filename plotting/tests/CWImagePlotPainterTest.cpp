#include "plotting/CWImagePlotPainter.h"

#include <gtest/gtest.h>

#include <string>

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
        ASSERT_EQ(layout.texts.size(), labels + 1) << width; // and the caption
        EXPECT_EQ(layout.gridLines.size(), labels) << width;
        EXPECT_EQ(layout.texts[0].text, L"Frequency (MHz)");
        EXPECT_EQ(layout.texts[1].text, L"914.5");
        EXPECT_EQ(layout.texts[1].x, plot.left);
        EXPECT_EQ(layout.texts[1].y, axis.top + 5);
        EXPECT_EQ(layout.texts.back().text, L"915.5");
        EXPECT_EQ(layout.texts.back().x, plot.right);
    }
    // 501 pixels: the tick at 3 tenths lies at 129 + 150.3, rounded.
    CWImagePlotLayout layout;
    painter.FreqAxis(layout, Plot(501, 200), { 79, 210, 680, 250 }, 914.5e6, 915.5e6, false, 10);
    EXPECT_EQ(layout.texts[4].x, 279);
    EXPECT_EQ(layout.texts[4].text, L"914.8");
    EXPECT_TRUE(layout.gridLines.empty());
    // Beyond 1e12 Hz: the caption alone.
    layout = {};
    painter.FreqAxis(layout, Plot(501, 200), { 79, 210, 680, 250 }, 0, 2e12, true, 10);
    EXPECT_EQ(layout.texts.size(), 1u);
}

TEST(CWImagePlotPainterTest, VerticalAxisTicks)
{
    const CWImagePlotPainter painter;
    const std::pair<int, size_t> heights[] = { { 80, 2 }, { 130, 3 }, { 230, 6 }, { 231, 11 } };
    for (const auto& [height, labels] : heights) {
        CWImagePlotLayout layout;
        const CKRect plot = Plot(300, height);
        const CKRect axis { plot.left - 61, plot.top, plot.left - 1, plot.bottom };
        painter.VerticalAxis(layout, plot, axis, L"Time (msec)",
            [](int k) { return std::to_wstring(k); }, true, 10);
        ASSERT_EQ(layout.texts.size(), labels + 1) << height;
        EXPECT_TRUE(layout.texts[0].vertical);
        EXPECT_EQ(layout.texts[0].x, axis.left);
        EXPECT_EQ(layout.texts[1].text, L"0");
        EXPECT_EQ(layout.texts[1].y, plot.bottom + painter.Metrics().ascent() / 2);
        EXPECT_EQ(layout.texts[1].x, axis.right - 3);
        EXPECT_EQ(layout.texts.back().text, L"10");
        EXPECT_EQ(layout.gridLines.back(), QLine(plot.left, plot.top, plot.right, plot.top));
    }
}

TEST(CWImagePlotPainterTest, Notations)
{
    const CWImagePlotPainter painter;
    CWImagePlotLayout layout;
    painter.Notations(layout, { 3, 150, 63, 180 }, { 3, 190, 63, 220 }, 2500, 1e6, 10);
    ASSERT_EQ(layout.texts.size(), 4u);
    EXPECT_EQ(layout.texts[0].text, L"RBW");
    EXPECT_EQ(layout.texts[1].text, L"2.5 kHz");
    EXPECT_EQ(layout.texts[1].y, 150 + painter.Metrics().height());
    EXPECT_EQ(layout.texts[2].text, L"Span");
    EXPECT_EQ(layout.texts[3].text, L"1 MHz");
    EXPECT_EQ(layout.texts[3].y, 190 + 14);
}
