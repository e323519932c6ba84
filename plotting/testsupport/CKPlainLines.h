#pragma once

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

// For tests and benchmarks: a polyline drawn the plain way, segment by
// segment and pixel by pixel, each pixel computed on its own from the
// segment's end points by the screen's line rule: along the longer axis
// every pixel from one end to the other; across it the exact line's
// position rounded to the nearest pixel, halves towards +x or +y. Pixels
// outside the image are left out. Slow and obviously right.
namespace CKPlainLines {

// floor(n / d) for d > 0.
inline std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

inline void Put(QImage& image, std::int64_t x, std::int64_t y, QRgb color)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        image.setPixel(static_cast<int>(x), static_cast<int>(y), 0xFF000000u | color);
}

inline void Segment(QImage& image, QPoint a, QPoint b, QRgb color)
{
    const bool xLonger = std::abs(b.x() - a.x()) >= std::abs(b.y() - a.y());
    // Along the longer axis (u) from the end with the smaller u; v across.
    std::int64_t u0 = xLonger ? a.x() : a.y();
    std::int64_t v0 = xLonger ? a.y() : a.x();
    std::int64_t u1 = xLonger ? b.x() : b.y();
    std::int64_t v1 = xLonger ? b.y() : b.x();
    if (u1 < u0) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    for (std::int64_t u = u0; u <= u1; ++u) {
        // v = v0 + (v1 - v0)(u - u0) / (u1 - u0), plus one half, floored.
        const std::int64_t v
            = u1 == u0 ? v0 : v0 + FloorDiv(2 * (v1 - v0) * (u - u0) + (u1 - u0), 2 * (u1 - u0));
        if (xLonger)
            Put(image, u, v, color);
        else
            Put(image, v, u, color);
    }
}

// Every segment of the polyline through the points (one point: nothing).
inline void Polyline(QImage& image, const std::vector<QPoint>& points, QRgb color)
{
    for (size_t k = 1; k < points.size(); ++k)
        Segment(image, points[k - 1], points[k], color);
}

} // namespace CKPlainLines
