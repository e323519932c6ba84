#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "plotting/CWColors.h"
#include "plotting/CWPlot2D.h"
#include "plotting/CWTraceRaster.h"
#include "plotting/testsupport/CKPlainLines.h"
#include "tests/support/CKWatchdog.h"

// The data lines the engine draws on screen are exactly the plain rendering
// of every segment by the line rule (plotting/testsupport/CKPlainLines.h),
// both on the path for x values that ascend (column spans) and on the path
// for any polyline (with its saturation tiles), over a table of traces.

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Trace {
    std::string name;
    int width;
    int height;
    std::vector<double> x;
    std::vector<double> y;
    // Fixed limits (the automatic ones otherwise).
    bool fixedLimits = false;
    double yMin = -1;
    double yMax = 1;
    double xMin = 0;
    double xMax = 1;
    bool logY = false;
    bool ascending = true;  // x never decreases
    int color = 9;
    bool gridOn = false;
};

QImage Render(CWPlot2D& plot, const Trace& t)
{
    QImage image(t.width, t.height, QImage::Format_RGB32);
    image.fill(0xFF102030);
    QPainter painter(&image);
    plot.DrawAll(painter, false);
    return image;
}

void Configure(CWPlot2D& plot, const Trace& t)
{
    plot.drawRect = { 0, 0, t.width, t.height };
    plot.gridOn = t.gridOn;
    plot.xAxisType = AXIS_TIME;
    plot.yAxisType = t.logY ? AXIS_MAG : AXIS_I;
    plot.logY = t.logY;
    plot.datasetColor[0] = t.color;
    if (t.fixedLimits) {
        plot.autoScaleX = plot.autoScaleY = false;
        plot.xMin = t.xMin;
        plot.xMax = t.xMax;
        plot.yMin = t.yMin;
        plot.yMax = t.yMax;
    }
    std::vector<float> y(t.y.begin(), t.y.end());
    plot.SetDatasetData(t.x.data(), y.data(), static_cast<int>(y.size()), 1);
}

// The plot with the trace drawn the plain way over the plot without it.
QImage Plain(const Trace& t)
{
    CWPlot2D plot;
    Configure(plot, t);
    plot.linesOn[0] = false;
    QImage image = Render(plot, t);
    std::vector<float> y(t.y.begin(), t.y.end());
    std::vector<int> px(y.size());
    std::vector<int> py(y.size());
    plot.MapToPoints(t.x.data(), y.data(), px.data(), py.data(), static_cast<int>(y.size()));
    std::vector<QPoint> points;
    for (size_t k = 0; k < y.size(); ++k)
        points.emplace_back(px[k], py[k]);
    CKPlainLines::Polyline(image, points, CWColors::GetRGBColor(t.color));
    return image;
}

std::string FirstDifference(const QImage& a, const QImage& b)
{
    int differing = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0)
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return std::to_string(differing) + " pixels differ, first at " + first;
}

std::vector<double> Times(int count, double span = 1.0)
{
    std::vector<double> x(count);
    for (int k = 0; k < count; ++k)
        x[k] = span * k / std::max(count - 1, 1);
    return x;
}

std::vector<double> Tone(int count, double cycles, double amplitude, double noise, unsigned seed = 1)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> n(0.0, noise > 0 ? noise : 1.0);
    std::vector<double> y(count);
    for (int k = 0; k < count; ++k)
        y[k] = amplitude * std::sin(2 * M_PI * cycles * k / count) + (noise > 0 ? n(random) : 0.0);
    return y;
}

std::vector<Trace> Traces()
{
    std::vector<Trace> traces;
    const int n = 1 << 16;
    traces.push_back({ "slow thin tone with little noise", 1760, 1000, Times(n), Tone(n, 1, 0.8, 0.002) });
    traces.push_back({ "wideband noise", 400, 300, Times(20000), Tone(20000, 0, 0, 0.3, 2) });
    Trace fullHeight { "full-height tone", 400, 300, Times(30000), Tone(30000, 600, 1.0, 0.0) };
    fullHeight.fixedLimits = true;
    traces.push_back(fullHeight);

    // Values and times beyond the fixed limits lie on the plot area's edges.
    Trace outside { "points outside the plot area", 400, 300, Times(5000, 1.4), Tone(5000, 7, 3.0, 0.5, 3) };
    outside.fixedLimits = true;
    outside.xMin = 0.2;
    outside.xMax = 1.1;
    traces.push_back(outside);

    Trace hostile { "NaN and infinities", 400, 300, Times(3000), Tone(3000, 3, 0.7, 0.05, 4) };
    for (int k = 0; k < 3000; k += 37)
        hostile.y[static_cast<size_t>(k)] = k % 3 == 0 ? kNaN : k % 3 == 1 ? kInf : -kInf;
    hostile.fixedLimits = true;
    traces.push_back(hostile);

    Trace hostileAuto = hostile;
    hostileAuto.name = "NaN and infinities, automatic limits";
    hostileAuto.fixedLimits = false;
    traces.push_back(hostileAuto);

    Trace logarithmic { "logarithmic y axis", 400, 300, Times(8000), Tone(8000, 5, 2.0, 0.3, 5) };
    for (double& v : logarithmic.y)
        v = std::pow(10.0, v) - (v < -1.5 ? 1.0 : 0.0);  // some values at or below zero
    logarithmic.logY = true;
    logarithmic.fixedLimits = true;
    logarithmic.yMin = 0.01;
    logarithmic.yMax = 100;
    traces.push_back(logarithmic);

    traces.push_back({ "one point", 400, 300, { 0.5 }, { 0.25 } });
    traces.push_back({ "two points", 400, 300, { 0.0, 1.0 }, { -0.9, 0.6 } });
    // A run whose lowest point is neither its first nor its last.
    Trace run { "a run in one column between shallow segments", 400, 300, { 0.0, 0.5, 0.5, 0.5, 1.0 },
        { 0.0, 0.3, -0.9, 0.5, 0.0 } };
    run.fixedLimits = true;
    traces.push_back(run);
    traces.push_back({ "all points in one pixel", 400, 300, Times(500), std::vector<double>(500, 0.5) });
    // The plot area of a tiny canvas is turned inside out: columns descend.
    traces.push_back({ "tiny canvas", 40, 30, Times(4000), Tone(4000, 3, 0.8, 0.1, 6) });
    traces.push_back({ "small canvas", 90, 60, Times(4000), Tone(4000, 9, 0.8, 0.1, 7) });

    // Q against I: long segments all over a ring, enough of them for the
    // tiles, in the grid's colour over the grid (pixels of the colour that
    // are there before the trace); a small and a middle-sized plot area,
    // which get tiles of different sizes.
    for (const QSize size : { QSize(400, 300), QSize(700, 500) }) {
        Trace ring { "constellation over the grid in its colour, " + std::to_string(size.width()) + " wide",
            size.width(), size.height(), {}, {}, true, -1, 1, -1, 1 };
        std::mt19937 random(8);
        std::normal_distribution<double> noise(0.0, 0.1);
        for (int k = 0; k < (1 << 17); ++k) {
            ring.x.push_back(0.4 * std::cos(0.245 * k) + noise(random));
            ring.y.push_back(0.4 * std::sin(0.245 * k) + noise(random));
        }
        ring.ascending = false;
        ring.color = 2;
        ring.gridOn = true;
        traces.push_back(ring);
    }
    return traces;
}

} // namespace

TEST(CWTraceRasterTest, TracesAreThePlainRenderingOfEverySegment)
{
    CKWatchdog watchdog(120);
    for (const Trace& t : Traces()) {
        SCOPED_TRACE(t.name);
        const QImage plain = Plain(t);
        for (bool ascending : { true, false }) {
            if (ascending && !t.ascending)
                continue;
            SCOPED_TRACE(ascending ? "column spans" : "any polyline");
            CWPlot2D plot;
            Configure(plot, t);
            plot.xAscending[0] = ascending;
            // The second frame finds its column runs with its axes, for
            // the plot area of the first.
            for (const char* frame : { "first frame", "second frame" }) {
                SCOPED_TRACE(frame);
                const QImage image = Render(plot, t);
                EXPECT_TRUE(image == plain) << FirstDifference(image, plain);
            }
        }
    }
}

// Column runs found for the plot area of the frame before are not used
// when the new data's labels move the plot area.
TEST(CWTraceRasterTest, ColumnRunsFollowAMovingPlotArea)
{
    const int n = 20000;
    Trace narrow { "narrow labels", 400, 300, Times(n), Tone(n, 3, 0.8, 0.1, 9) };
    Trace wide = narrow;
    wide.name = "wide labels";
    for (double& v : wide.y)
        v += 12345.0;
    CWPlot2D plot;
    Configure(plot, narrow);
    plot.xAscending[0] = true;
    Render(plot, narrow);
    const int narrowLeft = plot.plotRect.left;
    Configure(plot, wide);
    plot.xAscending[0] = true;
    const QImage image = Render(plot, wide);
    ASSERT_NE(plot.plotRect.left, narrowLeft);
    const QImage plain = Plain(wide);
    EXPECT_TRUE(image == plain) << FirstDifference(image, plain);
}

// The plain rendering itself: the rule's pixels for a few segments worked
// out by hand, halves rounding towards +y whichever end a segment starts at.
TEST(CWTraceRasterTest, PlainRenderingFollowsTheRule)
{
    const QRgb on = 0xFFFFFFFF;
    const auto pixels = [&](std::vector<QPoint> points) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(0xFF000000);
        CKPlainLines::Polyline(image, points, on);
        std::vector<QPoint> set;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if (image.pixel(x, y) == on)
                    set.emplace_back(x, y);
        return set;
    };
    // (0,0)-(4,1): y = x / 4 + 1/2 floored: 0, 0, 1 (a half), 1, 1.
    const std::vector<QPoint> shallow { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 1 } };
    EXPECT_EQ(pixels({ { 0, 0 }, { 4, 1 } }), shallow);
    EXPECT_EQ(pixels({ { 4, 1 }, { 0, 0 } }), shallow);
    // Steep: x = 1 - y / 4 + 1/2 floored along the rows (a half at y = 2).
    EXPECT_EQ(pixels({ { 1, 0 }, { 0, 4 } }), (std::vector<QPoint> { { 1, 0 }, { 1, 1 }, { 1, 2 }, { 0, 3 }, { 0, 4 } }));
    EXPECT_EQ(pixels({ { 3, 3 } }), std::vector<QPoint> {});
    EXPECT_EQ(pixels({ { 3, 3 }, { 3, 3 } }), std::vector<QPoint> { QPoint(3, 3) });
}

namespace {

QImage Background(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xFF102030);
    return image;
}

// The polyline through (x, y) drawn by the raster, handed over in blocks of
// the size the plot engine uses, into an image of the given size filled
// with one colour; the raster is told the whole count, so that long
// polylines get their tiles.
QImage Rasterised(QSize size, const QRect& clip, const std::vector<int>& x, const std::vector<int>& y)
{
    QImage image = Background(size);
    CWTraceRaster raster(image, clip, 0xFFFFFF, static_cast<std::int64_t>(x.size()));
    constexpr int kBlock = 2048;
    for (size_t start = 0; start < x.size(); start += kBlock) {
        const int n = static_cast<int>(std::min<size_t>(kBlock, x.size() - start));
        raster.AddPoints(x.data() + start, y.data() + start, n);
    }
    raster.Finish();
    return image;
}

// The polyline drawn over base segment by segment the plain way, kept to
// the clip area.
QImage PlainInClip(const QImage& base, const QRect& clip, const std::vector<QPoint>& points)
{
    QImage all = base;
    CKPlainLines::Polyline(all, points, 0xFFFFFF);
    QImage image = base;
    for (int row = clip.top(); row <= clip.bottom(); ++row)
        for (int column = clip.left(); column <= clip.right(); ++column)
            image.setPixel(column, row, all.pixel(column, row));
    return image;
}

} // namespace

// Seeded random walks that wander in and out of the clip area (beyond the
// image too), as a constellation whose points are not held to the plot area
// would, in clip areas of each tile size: the tiles lose no pixel where
// segments enter the clip area.
TEST(CWTraceRasterTest, TilesKeepEveryPixelOfWalksLeavingTheClip)
{
    CKWatchdog watchdog(120);
    struct Walk {
        QSize size;
        QRect clip;
        unsigned seed;
    };
    const Walk walks[] = {
        { QSize(400, 300), QRect(50, 30, 300, 300), 3 },  // 4-pixel tiles
        { QSize(640, 400), QRect(67, 20, 540, 350), 1 },  // 8-pixel tiles
        { QSize(640, 400), QRect(67, 20, 540, 350), 2 },
        { QSize(1000, 800), QRect(90, 40, 800, 700), 4 },  // 16-pixel tiles
    };
    for (const Walk& w : walks) {
        SCOPED_TRACE("seed " + std::to_string(w.seed) + ", clip " + std::to_string(w.clip.width()) + " x "
            + std::to_string(w.clip.height()));
        std::mt19937 random(w.seed);
        std::uniform_int_distribution<int> step(-8, 8);
        std::vector<int> x { w.clip.center().x() };
        std::vector<int> y { w.clip.center().y() };
        for (int k = 1; k < (1 << 20); ++k) {
            x.push_back(x.back() + step(random));
            y.push_back(y.back() + step(random));
        }
        std::vector<QPoint> points;
        for (size_t k = 0; k < x.size(); ++k)
            points.emplace_back(x[k], y[k]);
        const QImage image = Rasterised(w.size, w.clip, x, y);
        const QImage plain = PlainInClip(Background(w.size), w.clip, points);
        EXPECT_TRUE(image == plain) << FirstDifference(image, plain);
    }
}

// The fault those walks found, by hand: a steep segment whose stretch in the
// clip area is exactly one tile of rows (4 here), starting on a tile's top
// edge and left of the clip, entering it on the left column; and a shallow
// one of one tile of columns that starts in a full tile and leaves it.
TEST(CWTraceRasterTest, SegmentsOfOneTileAreFollowedAcrossTiles)
{
    const QSize size(40, 40);
    const QRect clip(10, 10, 20, 20);  // 4-pixel tiles
    struct Segment {
        const char* name;
        QPoint from;
        QPoint to;
        bool fullFirstTile;
    };
    const Segment segments[] = {
        { "steep, entering on the left column", QPoint(8, 14), QPoint(10, 17), false },
        { "shallow, leaving a full tile", QPoint(10, 13), QPoint(13, 16), true },
    };
    for (const Segment& s : segments) {
        SCOPED_TRACE(s.name);
        QImage image = Background(size);
        if (s.fullFirstTile)
            for (int y = 10; y < 14; ++y)
                for (int x = 10; x < 14; ++x)
                    image.setPixel(x, y, 0xFFFFFFFF);
        const QImage plain = PlainInClip(image, clip, { s.from, s.to });
        CWTraceRaster raster(image, clip, 0xFFFFFF, 1000);  // many points to come: tiles on
        raster.DrawSegment(s.from.x(), s.from.y(), s.to.x(), s.to.y());
        EXPECT_TRUE(image == plain) << FirstDifference(image, plain);
    }
}
