/*
 * Checks that CWPolylineDecimation thins a polyline without changing what it draws. Each generated
 * trace is drawn in full and thinned, and the two images must match pixel for pixel. A small
 * column fixes which points are kept. A third test feeds each trace through Add one point at a
 * time and through AddPoints in uneven pieces, and both must give identical output after Finish.
 */
#include <QImage>
#include <QPainter>
#include <QPen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "plotting/CWPolylineDecimation.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

QImage Render(const std::vector<QPoint>& points)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    QPen pen(Qt::yellow);
    // Width 0 makes a cosmetic one-pixel pen, so the comparison sees exactly the pixels the line
    // touches.
    pen.setWidth(0);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
    return image;
}

struct Trace
{
    const char* name;
    std::vector<int> x;
    std::vector<int> y;
};

// Many points per column, few points per column, constant runs, a trace
// that wanders back and forth (a constellation), and a single column.
std::vector<Trace> Traces()
{
    // A fixed seed makes every trace the same on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> row(0, kHeight - 1);
    std::uniform_int_distribution<int> column(0, kWidth - 1);
    std::vector<Trace> traces;
    Trace dense{"dense noise", {}, {}};
    for (int i = 0; i < 40000; ++i) {
        // Spreads 40000 samples over columns 0 to 319 (i = 39999 gives 319), about 125 points per
        // column.
        dense.x.push_back(i * (kWidth - 1) / 39999);
        dense.y.push_back(row(random));
    }
    traces.push_back(dense);
    Trace sine{"sparse sine", {}, {}};
    for (int i = 0; i < 150; ++i) {
        sine.x.push_back(i * 2);
        sine.y.push_back(100 + static_cast<int>(std::lround(90 * std::sin(i * 0.3))));
    }
    traces.push_back(sine);
    Trace flat{"constant with steps", {}, {}};
    for (int i = 0; i < 5000; ++i) {
        // Twenty points share each of columns 0 to 249, and the step from 50 to 150 falls at i =
        // 2500, inside column 125.
        flat.x.push_back(i / 20);
        flat.y.push_back(i < 2500 ? 50 : 150);
    }
    traces.push_back(flat);
    Trace wander{"constellation", {}, {}};
    for (int i = 0; i < 3000; ++i) {
        wander.x.push_back(column(random));
        wander.y.push_back(row(random));
    }
    traces.push_back(wander);
    for (int seed = 0; seed < 20; ++seed) {
        std::mt19937 r(seed);
        std::uniform_int_distribution<int> step(-3, 3);
        std::uniform_int_distribution<int> anyRow(0, kHeight - 1);
        Trace walk{"random walk", {kWidth / 2}, {kHeight / 2}};
        Trace pairs{"about two points per column", {}, {}};
        for (int i = 1; i < 3000; ++i) {
            // Two separate draws decide the move. x goes right when the first draw is above 0 (3
            // of 7 values) and left when the second is -3 (1 of 7), so the walk mostly advances
            // but sometimes turns back into earlier columns.
            walk.x.push_back(std::clamp(walk.x.back() + (step(r) > 0 ? 1 : 0) - (step(r) < -2 ? 1 : 0), 0, kWidth - 1));
            walk.y.push_back(std::clamp(walk.y.back() + 7 * step(r), 0, kHeight - 1));
            pairs.x.push_back(i * (kWidth - 1) / 2999);
            pairs.y.push_back(anyRow(r));
        }
        traces.push_back(walk);
        traces.push_back(pairs);
    }
    // The trailing repeated 40 checks that a duplicate last point neither adds nor drops a pixel.
    Trace column1{"one column ending on a repeat", {7, 7, 7, 7, 7}, {10, 90, 3, 40, 40}};
    traces.push_back(column1);
    return traces;
}

} // namespace

TEST(CWPolylineDecimationTest, ThinnedPolylineDrawsTheSamePixels)
{
    for (const Trace& trace : Traces()) {
        SCOPED_TRACE(trace.name);
        const int n = static_cast<int>(trace.x.size());
        std::vector<QPoint> all;
        for (int i = 0; i < n; ++i)
            all.emplace_back(trace.x[i], trace.y[i]);
        std::vector<QPoint> thinned;
        CWPolylineDecimation::Decimate(trace.x.data(), trace.y.data(), n, thinned);
        EXPECT_LE(thinned.size(), all.size());
        EXPECT_EQ(Render(thinned), Render(all));
    }
}

TEST(CWPolylineDecimationTest, KeepsFirstLowestHighestAndLastOfAColumn)
{
    const std::vector<int> x{1, 1, 1, 1, 1, 2, 2};
    const std::vector<int> y{5, 9, 2, 9, 6, 6, 6};
    std::vector<QPoint> out;
    CWPolylineDecimation::Decimate(x.data(), y.data(), 7, out);
    // Column 1 keeps its first point 5, its maximum 9, its minimum 2 and its last point 6, in
    // input order; the second 9 is dropped. Column 2's two identical points collapse to one.
    const std::vector<QPoint> expected{{1, 5}, {1, 9}, {1, 2}, {1, 6}, {2, 6}};
    EXPECT_EQ(out, expected);
}

TEST(CWPolylineDecimationTest, BulkRunsKeepThePointsOfOneByOne)
{
    for (const Trace& trace : Traces()) {
        SCOPED_TRACE(trace.name);
        const int n = static_cast<int>(trace.x.size());
        std::vector<QPoint> single;
        CWPolylineDecimation one(single);
        for (int i = 0; i < n; ++i)
            one.Add(trace.x[i], trace.y[i]);
        one.Finish();
        // Fed in uneven pieces, so that column runs span several calls.
        std::vector<QPoint> bulk;
        CWPolylineDecimation many(bulk);
        // Piece sizes run 1, 10, 37, 118, 361, 90, and so on, and the last piece is clipped to
        // what remains.
        for (int start = 0, piece = 1; start < n; start += piece, piece = piece * 3 % 1000 + 7)
            many.AddPoints(trace.x.data() + start, trace.y.data() + start, std::min(piece, n - start));
        many.Finish();
        EXPECT_EQ(bulk, single);
    }
}
