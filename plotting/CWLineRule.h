#pragma once

#include <QRect>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <type_traits>
#include <utility>

// Which pixels a one-pixel data line covers on screen.
//
// A segment between the pixels A = (xa, ya) and B = (xb, yb) covers:
// - when |xb - xa| >= |yb - ya|, for every column x from xa to xb (both
//   ends included) the one pixel (x, floor(yL(x) + 1/2)), where yL is the
//   straight line through A and B;
// - otherwise, for every row y from ya to yb the pixel (floor(xL(y) + 1/2), y).
// A half always rounds towards +y (or +x), whichever end the segment starts
// from, so a segment's pixels depend only on its two end pixels, both end
// pixels belong to it, and A = B covers that one pixel. A polyline covers
// the union of its segments' pixels (one point alone covers nothing).
//
// Because of that, the pixels of a polyline do not change when a run of
// consecutive points in one pixel column is thinned to its first, lowest,
// highest and last point: what the run's inner segments cover is the
// column's span from the lowest to the highest point, and the segments
// leaving and entering the run start and end at its first and last point.
//
// Coordinates are limited to +-2^29 (far beyond any image), which keeps
// the arithmetic below exact in 64 bits.
class CWLineRule
{
public:
    static constexpr int kLimit = 1 << 29;

    // Calls pixel(x, y) once for each pixel of the segment from (x0, y0) to
    // (x1, y1) that lies inside clip, in the order of the segment's longer
    // axis, ascending.
    template <class Pixel>
    static void ForEachPixel(int x0, int y0, int x1, int y1, const QRect& clip, Pixel&& pixel)
    {
        Orient(x0, y0, x1, y1, [&](auto xMajor, int m0, int n0, int m1, int n1) {
            if constexpr (decltype(xMajor)::value)
                Walk(m0, n0, m1, n1, clip.left(), clip.right(), clip.top(), clip.bottom(),
                    [&](int m, int n) { pixel(m, n); });
            else
                Walk(m0, n0, m1, n1, clip.top(), clip.bottom(), clip.left(), clip.right(),
                    [&](int m, int n) { pixel(n, m); });
        });
    }

    // The pixels of ForEachPixel a column at a time: calls
    // span(x, top, bottom) once for each column x of the segment from
    // (x0, y0) to (x1, y1) that has pixels inside clip, with the rows
    // top <= bottom it covers there. A steep segment's rows in a column are
    // found from the rule's rounding without stepping through them.
    template <class Span>
    static void ForEachColumnSpan(int x0, int y0, int x1, int y1, const QRect& clip, Span&& span)
    {
        Orient(x0, y0, x1, y1, [&](auto xMajor, int m0, int n0, int m1, int n1) {
            if constexpr (decltype(xMajor)::value)
                Walk(m0, n0, m1, n1, clip.left(), clip.right(), clip.top(), clip.bottom(),
                    [&](int m, int n) { span(m, n, n); });
            else
                SteepColumns(m0, n0, m1, n1, clip, span);
        });
    }

    // The segment from (x0, y0) to (x1, y1), its coordinates limited, along
    // its longer axis from its lower end: calls
    // walk(std::bool_constant<xMajor>, m0, n0, m1, n1) with m the longer
    // axis (x when xMajor, ties included), m0 <= m1 and |n1 - n0| <= m1 - m0.
    template <class Walker>
    static void Orient(int x0, int y0, int x1, int y1, Walker&& walk)
    {
        x0 = Limited(x0);
        y0 = Limited(y0);
        x1 = Limited(x1);
        y1 = Limited(y1);
        if (std::abs(x1 - x0) >= std::abs(y1 - y0)) {
            if (x1 < x0) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            walk(std::true_type {}, x0, y0, x1, y1);
        } else {
            if (y1 < y0) {
                std::swap(x0, x1);
                std::swap(y0, y1);
            }
            walk(std::false_type {}, y0, x0, y1, x1);
        }
    }

    static int Limited(int v) { return std::clamp(v, -kLimit, kLimit); }

    // floor(n / d) for d > 0.
    static std::int64_t FloorDiv(std::int64_t n, std::int64_t d)
    {
        const std::int64_t q = n / d;
        return n % d < 0 ? q - 1 : q;
    }

    // The position along a segment's shorter axis, stepped one pixel at a
    // time along the longer one: from (m0, n0) to (m1, n1) with m0 < m1 and
    // |n1 - n0| <= m1 - m0, the shorter coordinate at m is
    // n0 + floor((2 (n1 - n0) (m - m0) + (m1 - m0)) / (2 (m1 - m0))), kept as
    // the quotient q (offset from n0) and the remainder r in [0, 2 (m1 - m0)).
    // A segment of one pixel (m0 = m1) stays at n0.
    struct Stepper {
        std::int64_t n0;
        std::int64_t step;  // 2 (n1 - n0)
        std::int64_t denominator;  // 2 (m1 - m0), at least 1
        std::int64_t q = 0;
        std::int64_t r = 0;

        Stepper(int m0, int n0, int m1, int n1)
            : n0(n0)
            , step(2 * (static_cast<std::int64_t>(n1) - n0))
            , denominator(std::max<std::int64_t>(2 * (static_cast<std::int64_t>(m1) - m0), 1))
        {
        }

        // Places the stepper k pixels from (m0, n0) along the longer axis.
        void Seek(std::int64_t k)
        {
            if (k == 0) {
                q = 0;
                r = denominator / 2;
                return;
            }
            const std::int64_t numerator = step * k + denominator / 2;
            q = FloorDiv(numerator, denominator);
            r = numerator - q * denominator;
        }

        int Minor() const { return static_cast<int>(n0 + q); }

        // Without branches: whether the minor coordinate moves is as good
        // as random along a steep segment.
        void Next()
        {
            r += step;
            const std::int64_t up = r >= denominator;
            const std::int64_t down = r < 0;
            q += up - down;
            r -= (up - down) * denominator;
        }
    };

    // The part of a segment from (m0, n0) to (m1, n1), as Orient gives it,
    // that lies between mLo and mHi along its longer axis: from first to
    // last (none when first > last), with a stepper placed at first.
    struct Stretch {
        int first;
        int last;
        Stepper at;
    };
    static Stretch Within(int m0, int n0, int m1, int n1, int mLo, int mHi)
    {
        Stretch stretch { std::max(m0, mLo), std::min(m1, mHi), Stepper(m0, n0, m1, n1) };
        if (stretch.first <= stretch.last)
            stretch.at.Seek(stretch.first - m0);
        return stretch;
    }

private:
    // The columns of a steep segment from row y0 to row y1 > y0 (x0 to x1,
    // |x1 - x0| < y1 - y0), as ForEachColumnSpan gives them. With
    // D = 2 (y1 - y0) and s = 2 |x1 - x0|, the segment is j columns away
    // from x0 at step k (row y0 + k) when floor((+-s k + D / 2) / D) is
    // +-j; it first gets there at step ceil((j D - D / 2) / s) when x
    // ascends and at floor((j D - D / 2) / s) + 1 when it descends (a half
    // rounds towards +x).
    template <class Span>
    static void SteepColumns(int y0, int x0, int y1, int x1, const QRect& clip, Span&& span)
    {
        const std::int64_t d = 2 * (static_cast<std::int64_t>(y1) - y0);
        const std::int64_t s = 2 * std::abs(static_cast<std::int64_t>(x1) - x0);
        const int direction = x1 >= x0 ? 1 : -1;
        const int columns = std::abs(x1 - x0);
        const auto firstStep = [&](std::int64_t j) -> std::int64_t {
            if (j == 0)
                return 0;
            const std::int64_t numerator = j * d - d / 2;
            return direction > 0 ? (numerator + s - 1) / s : numerator / s + 1;
        };
        // Only the columns inside the clip.
        const int jLo = std::max(0, direction > 0 ? clip.left() - x0 : x0 - clip.right());
        const int jHi = std::min(columns, direction > 0 ? clip.right() - x0 : x0 - clip.left());
        for (int j = jLo; j <= jHi; ++j) {
            const std::int64_t top = std::max<std::int64_t>(y0 + firstStep(j), clip.top());
            const std::int64_t last = j == columns ? y1 : y0 + firstStep(j + 1) - 1;
            const std::int64_t bottom = std::min<std::int64_t>(last, clip.bottom());
            if (top <= bottom)
                span(x0 + direction * j, static_cast<int>(top), static_cast<int>(bottom));
        }
    }

    // The segment from (m0, n0) to (m1, n1), as Orient gives it, inside
    // [mLo, mHi] x [nLo, nHi]; pixel(m, n).
    template <class Pixel>
    static void Walk(int m0, int n0, int m1, int n1, int mLo, int mHi, int nLo, int nHi, Pixel&& pixel)
    {
        Stretch s = Within(m0, n0, m1, n1, mLo, mHi);
        for (int m = s.first; m <= s.last; ++m) {
            const int n = s.at.Minor();
            if (n >= nLo && n <= nHi)
                pixel(m, n);
            s.at.Next();
        }
    }
};
