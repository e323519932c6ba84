#pragma once

// Readings of screen grabs that the real-window scenarios share.

#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <set>

#include "core/CKRect.h"
#include "plotting/gui/CWPlotCanvas.h"

namespace CKScreenPixels {

// Calls visit with every pixel of the image inside rect.
template <class Visit>
void ForEachPixel(const QImage& image, const QRect& rect, Visit visit)
{
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            visit(image.pixel(x, y));
}

// How many different colours the image holds inside rect.
inline int Colours(const QImage& image, const QRect& rect)
{
    std::set<QRgb> seen;
    ForEachPixel(image, rect, [&](QRgb p) { seen.insert(p); });
    return static_cast<int>(seen.size());
}

// Pixels of rect darker than mid-grey: text drawn on a light background.
inline int DarkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    ForEachPixel(image, rect, [&](QRgb p) { dark += qGray(p) < 96 ? 1 : 0; });
    return dark;
}

// A colour, not a grey: the plots draw their background, grid, axes and text
// in greys, their traces and colour maps in colours.
inline bool IsColoured(QRgb p)
{
    return std::max({ qRed(p), qGreen(p), qBlue(p) }) - std::min({ qRed(p), qGreen(p), qBlue(p) }) > 64;
}

inline int ColouredPixels(const QImage& image, const QRect& rect)
{
    int coloured = 0;
    ForEachPixel(image, rect, [&](QRgb p) { coloured += IsColoured(p) ? 1 : 0; });
    return coloured;
}

// A rectangle of a plot's canvas (such as its plot area) in the pixels of a
// grab of window.
inline QRect OnWindow(const CWPlotCanvas& canvas, const QWidget& window, const CKRect& r)
{
    const QPoint topLeft = canvas.mapTo(&window, QPoint(r.left, r.top));
    const qreal ratio = window.devicePixelRatio();
    return QRect(topLeft * ratio, QSize(r.right - r.left, r.bottom - r.top) * ratio);
}

} // namespace CKScreenPixels
