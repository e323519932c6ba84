#include "plotting/CWTraceColumns.h"

#include <algorithm>
#include <climits>
#include <cstdint>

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
        CWLineRule::ForEachPixel(lastX, lastY, x, first, clip, [this](int px, int py) { Extend(px, py, py); });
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
    const qsizetype stride = image.bytesPerLine();
    for (int i = 0; i < clip.width(); ++i) {
        uchar* column = bits + sizeof(std::uint32_t) * static_cast<size_t>(clip.left() + i);
        for (int y = spanTop[static_cast<size_t>(i)]; y <= spanBottom[static_cast<size_t>(i)]; ++y)
            *reinterpret_cast<std::uint32_t*>(column + y * stride) = color;
    }
}
