#include "plotting/CWTraceRaster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "plotting/CWLineRule.h"

namespace {

// Areas above this many pixels get 16 x 16 tiles.
constexpr std::int64_t kLargeArea = 500000;

} // namespace

CWTraceRaster::CWTraceRaster(QImage& image, const QRect& area, QRgb rgb, std::int64_t totalPoints)
    : clip(area & image.rect())
    , color(0xFF000000u | rgb)
{
    if (clip.isEmpty())
        return;
    bits = image.bits();
    stride = image.bytesPerLine();
    const std::int64_t pixels = static_cast<std::int64_t>(clip.width()) * clip.height();
    if (pixels > kLargeArea) {
        tileShift = 4;
        tile = 16;
    }
    // The counting pass costs about as much as drawing one point per tile.
    if (totalPoints > pixels >> (2 * tileShift))
        CountTiles();
}

void CWTraceRaster::CountTiles()
{
    tilesX = (clip.width() + tile - 1) >> tileShift;
    tilesY = (clip.height() + tile - 1) >> tileShift;
    colored.assign(static_cast<size_t>(tilesX) * tilesY, 0);
    capacity.assign(colored.size(), 0);
    full.assign(colored.size(), 0);
    fullSums.assign(static_cast<size_t>(tilesX + 1) * (tilesY + 1), 0);
    for (int ty = 0; ty < tilesY; ++ty) {
        const int rows = std::min(tile, clip.height() - ty * tile);
        for (int tx = 0; tx < tilesX; ++tx)
            capacity[static_cast<size_t>(ty * tilesX + tx)] = rows * std::min(tile, clip.width() - tx * tile);
    }
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        const std::uint32_t* row = &Pixel(clip.left(), y);
        int* counts = &colored[static_cast<size_t>(((y - clip.top()) >> tileShift) * tilesX)];
        for (int tx = 0; tx < tilesX; ++tx) {
            const int end = std::min(tile, clip.width() - tx * tile);
            int n = 0;
            for (int i = 0; i < end; ++i)
                n += row[tx * tile + i] == color;
            counts[tx] += n;
        }
    }
    for (int t = 0; t < tilesX * tilesY; ++t) {
        if (colored[static_cast<size_t>(t)] == capacity[static_cast<size_t>(t)])
            MarkFull(t);
    }
    segmentsSinceSums = std::int64_t(tilesX) * tilesY;
    RefreshSums(0);
}

void CWTraceRaster::MarkFull(int t)
{
    full[static_cast<size_t>(t)] = 1;
    sumsStale = true;
}

void CWTraceRaster::RefreshSums(int segments)
{
    // A refresh costs a pass over the tiles: at most once per quarter of
    // that many segments.
    segmentsSinceSums += segments;
    if (!sumsStale || segmentsSinceSums * 4 < std::int64_t(tilesX) * tilesY)
        return;
    const int columns = tilesX + 1;
    for (int ty = 0; ty < tilesY; ++ty) {
        int row = 0;
        for (int tx = 0; tx < tilesX; ++tx) {
            row += full[static_cast<size_t>(ty * tilesX + tx)];
            fullSums[static_cast<size_t>((ty + 1) * columns + tx + 1)]
                = fullSums[static_cast<size_t>(ty * columns + tx + 1)] + row;
        }
    }
    sumsStale = false;
    segmentsSinceSums = 0;
}

void CWTraceRaster::MarkCovered(const int* x, const int* y, int count, std::uint8_t* out)
{
    // Without branches (coordinates are random in a constellation), in two
    // passes: the corners of each box in tile sums (clamped into the clip
    // area; a box outside it counts as covered), a loop the compiler
    // vectorises; then the look-ups.
    const int left = clip.left();
    const int top = clip.top();
    const int lastX = clip.width() - 1;
    const int lastY = clip.height() - 1;
    const int shift = tileShift;
    const int columns = tilesX + 1;
    boxes.resize(static_cast<size_t>(count));
    Box* box = boxes.data();
    for (int k = 0; k < count; ++k) {
        const int u0 = x[k] - left;
        const int u1 = x[k + 1] - left;
        const int v0 = y[k] - top;
        const int v1 = y[k + 1] - top;
        const int uLow = u0 < u1 ? u0 : u1;
        const int uHigh = u0 < u1 ? u1 : u0;
        const int vLow = v0 < v1 ? v0 : v1;
        const int vHigh = v0 < v1 ? v1 : v0;
        const int outside = (uHigh < 0) | (uLow > lastX) | (vHigh < 0) | (vLow > lastY);
        const int tx0 = (uLow < 0 ? 0 : uLow > lastX ? lastX : uLow) >> shift;
        const int tx1 = ((uHigh < 0 ? 0 : uHigh > lastX ? lastX : uHigh) >> shift) + 1;
        const int ty0 = ((vLow < 0 ? 0 : vLow > lastY ? lastY : vLow) >> shift) * columns;
        const int ty1 = (((vHigh < 0 ? 0 : vHigh > lastY ? lastY : vHigh) >> shift) + 1) * columns;
        box[k] = { ty0 + tx0, ty0 + tx1, ty1 + tx0, ty1 + tx1, outside ? -1 : (tx1 - tx0) * ((ty1 - ty0) / columns) };
    }
    const int* sums = fullSums.data();
    for (int k = 0; k < count; ++k) {
        const Box& b = box[k];
        out[k] = sums[b.bottomRight] - sums[b.topRight] - sums[b.bottomLeft] + sums[b.topLeft] == b.tiles
            || b.tiles < 0;
    }
}

void CWTraceRaster::AddPoints(const int* x, const int* y, int count)
{
    if (clip.isEmpty() || count < 1)
        return;
    // Without tiles every segment is walked; with them, a first pass marks
    // the segments (from the point before each) that need no drawing.
    covered.assign(static_cast<size_t>(count), 0);
    if (tilesX) {
        RefreshSums(count);
        if (runCount > 0) {
            const int firstX[2] = { runX, x[0] };
            const int firstY[2] = { runLast, y[0] };
            MarkCovered(firstX, firstY, 1, covered.data());
        }
        MarkCovered(x, y, count - 1, covered.data() + 1);
    }
    for (int k = 0; k < count; ++k) {
        if (runCount > 0 && x[k] == runX) {
            ++runCount;
            runLow = std::min(runLow, y[k]);
            runHigh = std::max(runHigh, y[k]);
            runLast = y[k];
            continue;
        }
        if (runCount > 0) {
            EndRun();
            if (!covered[static_cast<size_t>(k)])
                Walk(runX, runLast, x[k], y[k]);
        }
        runCount = 1;
        runX = x[k];
        runLow = runHigh = runLast = y[k];
    }
}

void CWTraceRaster::EndRun()
{
    if (runCount > 1)
        DrawSegment(runX, runLow, runX, runHigh);
}

void CWTraceRaster::Finish()
{
    if (runCount > 0)
        EndRun();
    runCount = 0;
}

void CWTraceRaster::DrawSegment(int x0, int y0, int x1, int y1)
{
    if (clip.isEmpty())
        return;
    if (tilesX) {
        const int xs[2] = { x0, x1 };
        const int ys[2] = { y0, y1 };
        std::uint8_t done = 0;
        MarkCovered(xs, ys, 1, &done);
        if (done)
            return;
    }
    Walk(x0, y0, x1, y1);
}

void CWTraceRaster::Walk(int x0, int y0, int x1, int y1)
{
    if (!tilesX) {
        CWLineRule::ForEachPixel(x0, y0, x1, y1, clip, [this](int x, int y) { Put(x, y); });
        return;
    }
    x0 = CWLineRule::Limited(x0);
    y0 = CWLineRule::Limited(y0);
    x1 = CWLineRule::Limited(x1);
    y1 = CWLineRule::Limited(y1);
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
    const std::int64_t tileStep = s.step * tile;
    const std::int64_t tileQ = CWLineRule::FloorDiv(tileStep, s.denominator);
    const std::int64_t tileR = tileStep - tileQ * s.denominator;
    for (int m = first; m <= last;) {
        // The chunk up to the end of this tile along the longer axis.
        const int chunkEnd = std::min(last, mLo + ((m - mLo) | (tile - 1)));
        const CWLineRule::Stepper start = s;
        if (chunkEnd - m + 1 == tile) {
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
        bool allFull = true;
        for (int t = (low - nLo) >> tileShift; allFull && low <= high && t <= (high - nLo) >> tileShift; ++t)
            allFull = tileFull((m - mLo) >> tileShift, t);
        if (!allFull) {
            CWLineRule::Stepper d = start;
            for (int k = m; k <= chunkEnd; ++k) {
                const int n = d.Minor();
                if (n >= nLo && n <= nHi)
                    put(k, n);
                d.Next();
            }
        }
        m = chunkEnd + 1;
    }
}
