#pragma once

#include <QImage>
#include <QRect>

#include <cstdint>
#include <vector>

// Draws a polyline of any shape (Q against I, or values whose x wander)
// straight into a 32-bit image in one colour, by the rule of CWLineRule:
// exactly the pixels of every segment that lie inside the clip rectangle.
//
// A dense trace soon covers most of its area, and a segment all of whose
// pixels already have the colour changes nothing. For long traces the
// clip area is therefore cut into square tiles (4, 8 or 16 pixels), each counting
// its pixels of the colour (counted once at the start, then kept up to
// date as pixels change). A segment whose bounding box lies in full tiles
// is skipped at once; otherwise it is followed tile by tile, and only its
// pieces in tiles that are not full are drawn. The result is the same
// pixels as drawing every segment, at a cost that stops growing with the
// segments' length once the picture is full.
class CWTraceRaster
{
public:
    // image: Format_RGB32 or a 32-bit ARGB format; clip is cut to the image.
    // totalPoints: how many points will be drawn (it decides whether the
    // tiles pay for their counting pass).
    CWTraceRaster(QImage& image, const QRect& clip, QRgb color, std::int64_t totalPoints);

    // The next count points of the polyline. Runs of consecutive points in
    // one pixel column are drawn as the span from their lowest to their
    // highest point (by the rule, the same pixels as their segments).
    void AddPoints(const int* x, const int* y, int count);
    // Draws what AddPoints still holds; call once after the last points.
    void Finish();
    // One segment, by the rule.
    void DrawSegment(int x0, int y0, int x1, int y1);

private:
    std::uint32_t& Pixel(int x, int y)
    {
        return reinterpret_cast<std::uint32_t*>(bits + y * stride)[x];
    }
    // Gives pixel (x, y), inside the clip, the colour.
    void Put(int x, int y)
    {
        std::uint32_t& p = Pixel(x, y);
        const bool changes = p != color;
        p = color;
        if (!tilesX)
            return;
        // Counted without a branch on the pixel (as good as random).
        const int tile = ((y - clip.top()) >> tileShift) * tilesX + ((x - clip.left()) >> tileShift);
        colored[tile] += changes;
        if (changes && colored[tile] == capacity[tile])
            MarkFull(tile);
    }

    // The next point of the polyline, joined to the point before.
    void AddPoint(int x, int y);
    // Ends the run (drawing its span), then starts one at (x, y).
    void StartRun(int x, int y);
    // Draws the span of the run in column runX when it has more than one point.
    void EndRun();
    void CountTiles();
    void MarkFull(int tile);
    // Brings fullSums up to date when that is due.
    void RefreshSums(int segments);
    // For the count segments between consecutive points of x and y (count
    // + 1 points), whether the segment's bounding box may hold a pixel to
    // change (1): it meets the clip area, and a tile it meets was not full
    // at the last RefreshSums; 0 otherwise.
    void MarkSegments(const int* x, const int* y, int count, std::uint8_t* out);
    // The segment tile by tile (or pixel by pixel without tiles).
    void Walk(int x0, int y0, int x1, int y1);
    // A segment from (m0, n0) to (m1, n1) along its longer axis (m0 <= m1,
    // |n1 - n0| <= m1 - m0), x the longer one when xMajor.
    template <bool xMajor>
    void WalkTiles(int m0, int n0, int m1, int n1);

    uchar* bits = nullptr;
    qsizetype stride = 0;
    QRect clip;
    std::uint32_t color;

    // The run of points AddPoints is in: its column, size, extremes and last row.
    int runCount = 0;
    int runX = 0;
    int runLow = 0;
    int runHigh = 0;
    int runLast = 0;
    std::vector<std::uint8_t> marks;  // per segment of the current block
    // Per point of the current block: its tile column and row, clamped into
    // the clip area, and its outcode.
    std::vector<int> pointTileX;
    std::vector<int> pointTileY;
    std::vector<int> pointOutcode;

    // The tiles (none when tilesX is 0), row by row, each tile x tile
    // pixels: 4 in small areas, 8, or 16 in large areas, where segments are long.
    int tileShift = 3;
    int tile = 8;
    int tilesX = 0;
    int tilesY = 0;
    std::vector<int> colored;
    std::vector<int> capacity;
    std::vector<std::uint8_t> full;
    // Sums of the full tiles above and left of each tile corner
    // ((tilesX + 1) x (tilesY + 1)), brought up to date now and then: a
    // tile missing from them only makes MarkSegments take a segment that changes nothing for one
    // that may change a pixel.
    std::vector<int> fullSums;
    bool sumsStale = false;
    std::int64_t segmentsSinceSums = 0;
};
