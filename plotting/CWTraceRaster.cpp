#include "plotting/CWTraceRaster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "plotting/CWLineRule.h"

namespace {

// Below this many points per tile-sized area the counting pass costs more
// than the tiles save.
constexpr std::int64_t kPointsPerTileArea = 1;

} // namespace

CWTraceRaster::CWTraceRaster(QImage& image, const QRect& area, QRgb rgb, std::int64_t totalPoints)
    : clip(area & image.rect())
    , color(0xFF000000u | rgb)
{
    if (clip.isEmpty())
        return;
    bits = image.bits();
    stride = image.bytesPerLine();
    const std::int64_t tileAreas = static_cast<std::int64_t>(clip.width()) * clip.height() / (kTile * kTile);
    if (totalPoints > kPointsPerTileArea * tileAreas)
        CountTiles();
}

void CWTraceRaster::CountTiles()
{
    tilesX = (clip.width() + kTile - 1) >> kTileShift;
    tilesY = (clip.height() + kTile - 1) >> kTileShift;
    colored.assign(static_cast<size_t>(tilesX) * tilesY, 0);
    capacity.assign(colored.size(), 0);
    full.assign(colored.size(), 0);
    fullBefore.assign(static_cast<size_t>(tilesX + 1) * tilesY, 0);
    for (int ty = 0; ty < tilesY; ++ty) {
        const int rows = std::min(kTile, clip.height() - ty * kTile);
        for (int tx = 0; tx < tilesX; ++tx)
            capacity[static_cast<size_t>(ty * tilesX + tx)] = rows * std::min(kTile, clip.width() - tx * kTile);
    }
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const std::uint32_t* row = &Pixel(clip.left(), y);
        int* counts = &colored[static_cast<size_t>(((y - clip.top()) >> kTileShift) * tilesX)];
        for (int tx = 0; tx < tilesX; ++tx) {
            const int end = std::min(kTile, clip.width() - tx * kTile);
            int n = 0;
            for (int i = 0; i < end; ++i)
                n += row[tx * kTile + i] == color;
            counts[tx] += n;
        }
    }
    for (int tile = 0; tile < tilesX * tilesY; ++tile) {
        if (colored[static_cast<size_t>(tile)] == capacity[static_cast<size_t>(tile)])
            MarkFull(tile);
    }
}

void CWTraceRaster::MarkFull(int tile)
{
    full[static_cast<size_t>(tile)] = 1;
    const int ty = tile / tilesX;
    int* before = &fullBefore[static_cast<size_t>(ty * (tilesX + 1))];
    for (int tx = tile % tilesX + 1; tx <= tilesX; ++tx)
        ++before[tx];
}

bool CWTraceRaster::BoxFull(int left, int top, int right, int bottom) const
{
    const int tx0 = (left - clip.left()) >> kTileShift;
    const int tx1 = (right - clip.left()) >> kTileShift;
    const int ty0 = (top - clip.top()) >> kTileShift;
    const int ty1 = (bottom - clip.top()) >> kTileShift;
    for (int ty = ty0; ty <= ty1; ++ty) {
        const int* before = &fullBefore[static_cast<size_t>(ty * (tilesX + 1))];
        if (before[tx1 + 1] - before[tx0] != tx1 - tx0 + 1)
            return false;
    }
    return true;
}

void CWTraceRaster::DrawPolyline(const QPoint* points, size_t count)
{
    for (size_t k = 1; k < count; ++k)
        DrawSegment(points[k - 1].x(), points[k - 1].y(), points[k].x(), points[k].y());
}

void CWTraceRaster::DrawSegment(int x0, int y0, int x1, int y1)
{
    if (clip.isEmpty())
        return;
    if (!tilesX) {
        CWLineRule::ForEachPixel(x0, y0, x1, y1, clip, [this](int x, int y) { Put(x, y); });
        return;
    }
    x0 = CWLineRule::Limited(x0);
    y0 = CWLineRule::Limited(y0);
    x1 = CWLineRule::Limited(x1);
    y1 = CWLineRule::Limited(y1);
    const int left = std::max(std::min(x0, x1), clip.left());
    const int right = std::min(std::max(x0, x1), clip.right());
    const int top = std::max(std::min(y0, y1), clip.top());
    const int bottom = std::min(std::max(y0, y1), clip.bottom());
    if (left > right || top > bottom || BoxFull(left, top, right, bottom))
        return;
    if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
        if (x1 < x0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        WalkTiles<true>(x0, y0, x1, y1);
    } else {
        if (y1 < y0) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        WalkTiles<false>(y0, x0, y1, x1);
    }
}

template <bool xMajor>
void CWTraceRaster::WalkTiles(int m0, int n0, int m1, int n1)
{
    const int mLo = xMajor ? clip.left() : clip.top();
    const int mHi = xMajor ? clip.right() : clip.bottom();
    const int nLo = xMajor ? clip.top() : clip.left();
    const int nHi = xMajor ? clip.bottom() : clip.right();
    const auto put = [this](int m, int n) {
        if (xMajor)
            Put(m, n);
        else
            Put(n, m);
    };
    const auto tileFull = [this](int majorTile, int minorTile) {
        return full[static_cast<size_t>(xMajor ? minorTile * tilesX + majorTile : majorTile * tilesX + minorTile)] != 0;
    };
    const int first = std::max(m0, mLo);
    const int last = std::min(m1, mHi);
    if (first > last)
        return;
    if (m0 == m1) {
        if (n0 >= nLo && n0 <= nHi)
            put(m0, n0);
        return;
    }
    CWLineRule::Stepper s(m0, n0, m1, n1);
    s.Seek(first - m0);
    // One whole tile along the longer axis, as quotient and remainder.
    const std::int64_t tileStep = s.step * kTile;
    const std::int64_t tileQ = CWLineRule::FloorDiv(tileStep, s.denominator);
    const std::int64_t tileR = tileStep - tileQ * s.denominator;
    for (int m = first; m <= last;) {
        const int chunkEnd = std::min(last, mLo + ((m - mLo) | (kTile - 1)));
        const CWLineRule::Stepper start = s;
        if (chunkEnd - m + 1 == kTile) {
            s.q += tileQ;
            s.r += tileR;
            if (s.r >= s.denominator) {
                s.r -= s.denominator;
                ++s.q;
            }
        } else {
            s.Seek(chunkEnd + 1 - m0);
        }
        // The chunk's pixels lie between its first row and the next chunk's.
        const int low = std::max(std::min(start.Minor(), s.Minor()), nLo);
        const int high = std::min(std::max(start.Minor(), s.Minor()), nHi);
        if (low <= high) {
            const int majorTile = (m - mLo) >> kTileShift;
            bool allFull = true;
            for (int t = (low - nLo) >> kTileShift; allFull && t <= (high - nLo) >> kTileShift; ++t)
                allFull = tileFull(majorTile, t);
            if (!allFull) {
                CWLineRule::Stepper d = start;
                for (int k = m; k <= chunkEnd; ++k) {
                    const int n = d.Minor();
                    if (n >= nLo && n <= nHi)
                        put(k, n);
                    d.Next();
                }
            }
        }
        m = chunkEnd + 1;
    }
}
