#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

// Draws a polyline of any shape (Q against I, or values whose x wander)
// straight into a 32-bit image in one colour, by the rule of CWLineRule:
// exactly the pixels of every segment that lie inside the clip rectangle.
//
// A dense trace soon covers most of its area, and a segment all of whose
// pixels already have the colour changes nothing. For long traces the
// clip area is therefore cut into tiles of 16 x 16 pixels, each counting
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

    // The polyline through count points (one point alone draws nothing).
    void DrawPolyline(const QPoint* points, size_t count);
    // One segment, by the rule.
    void DrawSegment(int x0, int y0, int x1, int y1);

private:
    static constexpr int kTileShift = 4;
    static constexpr int kTile = 1 << kTileShift;

    std::uint32_t& Pixel(int x, int y)
    {
        return reinterpret_cast<std::uint32_t*>(bits + y * stride)[x];
    }
    // Gives pixel (x, y), inside the clip, the colour.
    void Put(int x, int y)
    {
        std::uint32_t& p = Pixel(x, y);
        if (p == color)
            return;
        p = color;
        if (!tilesX)
            return;
        const int tile = ((y - clip.top()) >> kTileShift) * tilesX + ((x - clip.left()) >> kTileShift);
        if (++colored[tile] == capacity[tile])
            MarkFull(tile);
    }

    void CountTiles();
    void MarkFull(int tile);
    // Whether every tile meeting the clip-area pixels left..right x top..bottom is full.
    bool BoxFull(int left, int top, int right, int bottom) const;
    // A segment from (m0, n0) to (m1, n1) along its longer axis (m0 <= m1,
    // |n1 - n0| <= m1 - m0), x the longer one when xMajor, tile by tile.
    template <bool xMajor>
    void WalkTiles(int m0, int n0, int m1, int n1);

    uchar* bits = nullptr;
    qsizetype stride = 0;
    QRect clip;
    std::uint32_t color;

    // The tiles (none when tilesX is 0), row by row.
    int tilesX = 0;
    int tilesY = 0;
    std::vector<int> colored;
    std::vector<int> capacity;
    std::vector<std::uint8_t> full;
    // Per tile row, tilesX + 1 entries: the number of full tiles left of each.
    std::vector<int> fullBefore;
};
