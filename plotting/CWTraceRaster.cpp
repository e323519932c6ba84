#include "plotting/CWTraceRaster.h"

#include <immintrin.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plotting/CWLineRule.h"

namespace {

// Areas above this many pixels get 16 x 16 tiles, those below the small
// area 4 x 4 tiles (a small picture fills more of its tiles whole).
constexpr std::int64_t kLargeArea = 500000;
constexpr std::int64_t kSmallArea = 100000;

__attribute__((target("avx2"))) inline __m256i Load8(const int* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The marks of MarkSegments for 8 segments at a time, from the first on,
// while 8 remain; returns how many segments it marked.
__attribute__((target("avx2"))) int MarkSegmentsAvx2(const int* tileX, const int* tileY,
    const int* outcode, const int* sums, int columns, int count, std::uint8_t* out)
{
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i width = _mm256_set1_epi32(columns);
    int k = 0;
    for (; k + 8 <= count; k += 8) {
        const __m256i xa = Load8(tileX + k);
        const __m256i xb = Load8(tileX + k + 1);
        const __m256i ya = Load8(tileY + k);
        const __m256i yb = Load8(tileY + k + 1);
        const __m256i tx0 = _mm256_min_epi32(xa, xb);
        const __m256i tx1 = _mm256_add_epi32(_mm256_max_epi32(xa, xb), one);
        const __m256i ty0 = _mm256_min_epi32(ya, yb);
        const __m256i ty1 = _mm256_add_epi32(_mm256_max_epi32(ya, yb), one);
        const __m256i row0 = _mm256_mullo_epi32(ty0, width);
        const __m256i row1 = _mm256_mullo_epi32(ty1, width);
        const __m256i s00 = _mm256_i32gather_epi32(sums, _mm256_add_epi32(row0, tx0), 4);
        const __m256i s01 = _mm256_i32gather_epi32(sums, _mm256_add_epi32(row0, tx1), 4);
        const __m256i s10 = _mm256_i32gather_epi32(sums, _mm256_add_epi32(row1, tx0), 4);
        const __m256i s11 = _mm256_i32gather_epi32(sums, _mm256_add_epi32(row1, tx1), 4);
        const __m256i full = _mm256_add_epi32(_mm256_sub_epi32(_mm256_sub_epi32(s11, s01), s10), s00);
        const __m256i tiles = _mm256_mullo_epi32(_mm256_sub_epi32(tx1, tx0), _mm256_sub_epi32(ty1, ty0));
        const __m256i allFull = _mm256_cmpeq_epi32(full, tiles);
        const __m256i meets = _mm256_cmpeq_epi32(_mm256_and_si256(Load8(outcode + k), Load8(outcode + k + 1)), zero);
        const int mayChange = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_andnot_si256(allFull, meets)));
        for (int j = 0; j < 8; ++j)
            out[k + j] = static_cast<std::uint8_t>((mayChange >> j) & 1);
    }
    return k;
}

// The first index from `from` on whose mark is not 0, or count; eight marks
// at a time while they are all 0.
int NextMarked(const std::uint8_t* marks, int from, int count)
{
    int k = from;
    for (; k + 8 <= count; k += 8) {
        std::uint64_t eight = 0;
        std::memcpy(&eight, marks + k, sizeof eight);
        if (eight != 0)
            return k + std::countr_zero(eight) / 8;
    }
    while (k < count && marks[k] == 0)
        ++k;
    return k;
}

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
    } else if (pixels < kSmallArea) {
        tileShift = 2;
        tile = 4;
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

void CWTraceRaster::MarkSegments(const int* x, const int* y, int count, std::uint8_t* out)
{
    // Without branches (coordinates are random in a constellation), in two
    // passes. First per point, a loop the compiler vectorises: its tile
    // column and row, clamped into the clip area, and its outcode (the
    // sides of the clip area it lies beyond). A segment's box then holds
    // the tiles between its ends' tiles, and it misses the clip area when
    // both ends lie beyond one side.
    const int left = clip.left();
    const int top = clip.top();
    const int lastX = clip.width() - 1;
    const int lastY = clip.height() - 1;
    const int shift = tileShift;
    const size_t points = static_cast<size_t>(count) + 1;
    pointTileX.resize(points);
    pointTileY.resize(points);
    pointOutcode.resize(points);
    int* tileX = pointTileX.data();
    int* tileY = pointTileY.data();
    int* outcode = pointOutcode.data();
    for (int k = 0; k <= count; ++k) {
        const int u = x[k] - left;
        const int v = y[k] - top;
        tileX[k] = (u < 0 ? 0 : u > lastX ? lastX : u) >> shift;
        tileY[k] = (v < 0 ? 0 : v > lastY ? lastY : v) >> shift;
        outcode[k] = (u < 0) | (u > lastX) << 1 | (v < 0) << 2 | (v > lastY) << 3;
    }
    // Then per segment: the full tiles in its box, from the sums at the
    // box's corners.
    const int columns = tilesX + 1;
    const int* sums = fullSums.data();
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const int done = avx2 ? MarkSegmentsAvx2(tileX, tileY, outcode, sums, columns, count, out) : 0;
    for (int k = done; k < count; ++k) {
        const int tx0 = std::min(tileX[k], tileX[k + 1]);
        const int tx1 = std::max(tileX[k], tileX[k + 1]) + 1;
        const int ty0 = std::min(tileY[k], tileY[k + 1]);
        const int ty1 = std::max(tileY[k], tileY[k + 1]) + 1;
        const int row0 = ty0 * columns;
        const int row1 = ty1 * columns;
        const int full = sums[row1 + tx1] - sums[row0 + tx1] - sums[row1 + tx0] + sums[row0 + tx0];
        out[k] = full != (tx1 - tx0) * (ty1 - ty0) && (outcode[k] & outcode[k + 1]) == 0;
    }
}

void CWTraceRaster::AddPoints(const int* x, const int* y, int count)
{
    if (clip.isEmpty() || count < 1)
        return;
    // mark[k]: whether the segment to point k from the point before it (the
    // last point of the call before, for k = 0) may change a pixel. Without
    // tiles every segment may.
    marks.resize(static_cast<size_t>(count));
    std::uint8_t* mark = marks.data();
    if (!tilesX) {
        std::fill_n(mark, count, 1);
    } else {
        RefreshSums(count);
        mark[0] = 1;
        if (runCount > 0) {
            const int firstX[2] = { runX, x[0] };
            const int firstY[2] = { runLast, y[0] };
            MarkSegments(firstX, firstY, 1, mark);
        }
        MarkSegments(x, y, count - 1, mark + 1);
    }
    // A segment that changes nothing need not be drawn, nor joined to a
    // run (a run covers exactly the pixels of its segments): of a stretch
    // of points without a mark only the last one counts, as the start of a
    // run.
    int next = 0;
    for (int k = NextMarked(mark, 0, count); k < count; k = NextMarked(mark, k + 1, count)) {
        if (k > next)
            StartRun(x[k - 1], y[k - 1]);
        AddPoint(x[k], y[k]);
        next = k + 1;
    }
    if (next < count)
        StartRun(x[count - 1], y[count - 1]);
}

void CWTraceRaster::AddPoint(int x, int y)
{
    if (runCount > 0 && x == runX) {
        ++runCount;
        runLow = std::min(runLow, y);
        runHigh = std::max(runHigh, y);
        runLast = y;
        return;
    }
    const bool joined = runCount > 0;
    const int fromX = runX;
    const int fromY = runLast;
    StartRun(x, y);
    if (joined)
        Walk(fromX, fromY, x, y);
}

void CWTraceRaster::StartRun(int x, int y)
{
    EndRun();
    runCount = 1;
    runX = x;
    runLow = runHigh = runLast = y;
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
        std::uint8_t mayChange = 0;
        MarkSegments(xs, ys, 1, &mayChange);
        if (!mayChange)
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
    CWLineRule::Orient(x0, y0, x1, y1, [this](auto xMajor, int m0, int n0, int m1, int n1) {
        WalkTiles<decltype(xMajor)::value>(m0, n0, m1, n1);
    });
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
    const CWLineRule::Stretch stretch = CWLineRule::Within(m0, n0, m1, n1, mLo, mHi);
    const int first = stretch.first;
    const int last = stretch.last;
    CWLineRule::Stepper s = stretch.at;
    // One whole tile along the longer axis, as quotient and remainder, for
    // a stretch that may hold a whole tile's chunk: one of tile pixels
    // (last - first + 1 of them) is one when it starts on a tile's edge.
    std::int64_t tileQ = 0;
    std::int64_t tileR = 0;
    if (last - first + 1 >= tile) {
        const std::int64_t tileStep = s.step * tile;
        tileQ = CWLineRule::FloorDiv(tileStep, s.denominator);
        tileR = tileStep - tileQ * s.denominator;
    }
    for (int m = first; m <= last;) {
        // The chunk up to the end of this tile along the longer axis: a
        // whole tile in one step, a part of one pixel by pixel.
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
            for (int k = m; k <= chunkEnd; ++k)
                s.Next();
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
