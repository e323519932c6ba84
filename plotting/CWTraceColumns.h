#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// Draws a trace whose pixel columns come in order (each column's points
// together, the columns ascending or descending, as for values against
// time) straight into a 32-bit image in one colour, by the rule of
// CWLineRule, as one vertical span per column.
//
// The trace arrives as one summary per run of points in a column: its
// first, lowest, highest and last pixel row. By the rule that gives
// exactly the pixels of the polyline through every point: a column holds
// the span of its run, plus the pixels of the two segments that join the
// run to its neighbours, which touch the span at its first and last point;
// a column without points holds the pixels of the one segment passing
// over it. Each column's pixels are therefore one span, collected first
// and written once. Only pixels inside the clip rectangle are written.
class CWTraceColumns
{
public:
    // image: Format_RGB32 or a 32-bit ARGB format; clip is cut to the image.
    CWTraceColumns(QImage& image, const QRect& clip, QRgb color);

    // The next run: count (at least 1) points in pixel column x.
    void AddColumn(int x, int count, int first, int low, int high, int last);
    // Writes the spans; call once after the last run.
    void Finish();

private:
    // Widens column x's span to hold rows low .. high.
    void Extend(int x, int low, int high);
    // Writes the spans of count columns from clip column start on, over
    // the rows those spans reach.
    void FillStrip(uchar* bits, int start, int count) const;

    // Columns written together by FillStrip.
    static constexpr int kStrip = 256;

    QImage& image;
    QRect clip;
    QRgb color;
    std::vector<int> spanTop;  // per clip column; empty while top > bottom
    std::vector<int> spanBottom;
    bool started = false;
    int lastX = 0;
    int lastY = 0;
};
