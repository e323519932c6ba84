#include "plotting/CWTraceColumns.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/CKVectorClones.h"
#include "plotting/CWLineRule.h"

CWTraceColumns::CWTraceColumns(QImage& target, const QRect& area, QRgb rgb)
    : image(target)
    , clip(area & target.rect())
    , color(0xFF000000u | rgb)
{
    if (clip.isEmpty())
        return;
    spanTop.assign(static_cast<size_t>(clip.width()), INT_MAX);
    spanBottom.assign(static_cast<size_t>(clip.width()), INT_MIN);
}

namespace {

// Gives the count pixels of row y the colour where the column's span holds
// the row, without a branch.
CK_VECTOR_CLONES void FillRow(
    std::uint32_t* pixels, const int* tops, const int* bottoms, int count, int y, std::uint32_t rgb)
{
    for (int i = 0; i < count; ++i) {
        const std::uint32_t old = pixels[i];
        pixels[i] = (tops[i] <= y) & (y <= bottoms[i]) ? rgb : old;
    }
}

} // namespace

void CWTraceColumns::Extend(int x, int low, int high)
{
    const size_t i = static_cast<size_t>(x - clip.left());
    spanTop[i] = std::min(spanTop[i], low);
    spanBottom[i] = std::max(spanBottom[i], high);
}

void CWTraceColumns::AddColumn(int x, int count, int first, int low, int high, int last)
{
    if (clip.isEmpty())
        return;
    x = CWLineRule::Limited(x);
    if (started) {
        CWLineRule::ForEachColumnSpan(
            lastX, lastY, x, first, clip, [this](int px, int top, int bottom) { Extend(px, top, bottom); });
    }
    // The run's inner segments; a lone point belongs to the segments joining it.
    const int top = std::max(low, clip.top());
    const int bottom = std::min(high, clip.bottom());
    if (count > 1 && x >= clip.left() && x <= clip.right() && top <= bottom)
        Extend(x, top, bottom);
    started = true;
    lastX = x;
    lastY = CWLineRule::Limited(last);
}

void CWTraceColumns::Finish()
{
    if (clip.isEmpty())
        return;
    uchar* bits = image.bits();
    const int width = clip.width();
    for (int start = 0; start < width; start += kStrip)
        FillStrip(bits, start, std::min(kStrip, width - start));
}

void CWTraceColumns::FillStrip(uchar* bits, int start, int count) const
{
    const int* tops = spanTop.data() + start;
    const int* bottoms = spanBottom.data() + start;
    std::int64_t covered = 0;
    int top = INT_MAX;
    int bottom = INT_MIN;
    // The rows every column's span holds.
    int commonTop = INT_MIN;
    int commonBottom = INT_MAX;
    for (int i = 0; i < count; ++i) {
        commonTop = std::max(commonTop, tops[i]);
        commonBottom = std::min(commonBottom, bottoms[i]);
        if (tops[i] > bottoms[i])
            continue;
        covered += bottoms[i] - tops[i] + 1;
        top = std::min(top, tops[i]);
        bottom = std::max(bottom, bottoms[i]);
    }
    if (covered == 0)
        return;
    const qsizetype stride = image.bytesPerLine();
    const int left = clip.left() + start;
    const std::uint32_t rgb = color;
    const auto row = [&](int y) { return reinterpret_cast<std::uint32_t*>(bits + y * stride) + left; };
    // Long spans row by row: each row of the strip one stretch of memory, the
    // rows all spans hold filled, the others written whole by a select the
    // compiler vectorises. A few short spans column by column.
    if (covered * 4 > static_cast<std::int64_t>(count) * (bottom - top + 1)) {
        for (int y = top; y <= bottom; ++y) {
            std::uint32_t* pixels = row(y);
            if (y >= commonTop && y <= commonBottom) {
                std::fill_n(pixels, count, rgb);
                continue;
            }
            FillRow(pixels, tops, bottoms, count, y, rgb);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        for (int y = tops[i]; y <= bottoms[i]; ++y)
            row(y)[i] = rgb;
    }
}
