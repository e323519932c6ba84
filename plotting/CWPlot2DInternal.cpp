/*
 * Describes the plot's axes as mappings, builds Qt rectangles, colours and pens from palette
 * indices, and lists the decades a logarithmic axis shows. It also checks that data arrays hold
 * enough points and scans float arrays for their extremes and NaN. The functions share no state;
 * each reads only its arguments or the plot passed to it.
 */
#include "plotting/CWPlot2DInternal.h"

#include <cmath>

#include "core/CKVectorClones.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlot2D.h"

namespace CWPlot2DInternal {

Axis XAxisOf(const CWPlot2D& p)
{
    return {p.xMin, p.xMax, p.logX, p.plotRect.left, p.xPixelsPerUnit};
}

Axis YAxisOf(const CWPlot2D& p)
{
    return {p.yMin, p.yMax, p.logY, p.plotRect.bottom, -p.yPixelsPerUnit};
}

QRect BetweenCorners(int x1, int y1, int x2, int y2)
{
    // For example, the corners (10,5) and (4,9) give QRect(4,5,6,4).
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

QColor PaletteColor(int index)
{
    return QColor::fromRgb(CWColors::GetRGBColor(index));
}

QPen LinePen(int color, int width)
{
    QPen pen(PaletteColor(color));
    pen.setWidth(width);
    // A width of 0 makes a cosmetic pen, one device pixel wide at any scale. The flat cap stops
    // the line exactly at its end points.
    pen.setCosmetic(width == 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

std::vector<double> Decades(double min, double max)
{
    std::vector<double> decades;
    const double logMin = std::log10(min);
    // The ±0.001 nudge before truncating toward zero keeps a power a hair off a whole number in
    // its decade. For example, min 0.05 gives log10 -1.301, then -1.302, truncated to -1, so c is
    // 0.1.
    double c = std::pow(10.0, static_cast<int>(logMin < 0.0 ? logMin - 0.001 : logMin + 0.001));
    // Both loops are capped at 1000 steps. Decades within 10% below min or above max still count.
    // For example, min 0.05 and max 20 give {0.1, 1, 10}.
    for (int i = 0; i < 1000 && c / min < 0.9; ++i)
        c *= 10.0;
    for (int i = 0; i < 1000 && c / max < 1.1; ++i) {
        decades.push_back(c);
        c *= 10.0;
    }
    return decades;
}

bool HasArray(const std::vector<float>& f, const std::vector<double>& d, int type, int count)
{
    const size_t n = static_cast<size_t>(count);
    // A count of zero or below always fails, since n > 0 is required.
    return type == CWPlot2D::kDoubleData ? d.size() >= n && n > 0 : f.size() >= n && n > 0;
}

CK_VECTOR_CLONES FloatRange ScanFloats(const float* v, int count)
{
    constexpr int kLanes = 32;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    float lo[kLanes];
    float hi[kLanes];
    int nan[kLanes];
    for (int j = 0; j < kLanes; ++j) {
        lo[j] = kInf;
        hi[j] = -kInf;
        nan[j] = 0;
    }
    int k = 0;
    // The 32 lanes are updated independently with selects. A NaN loses every comparison, so it
    // leaves its lane unchanged and is flagged only through a != a.
    for (; k + kLanes <= count; k += kLanes) {
        for (int j = 0; j < kLanes; ++j) {
            const float a = v[k + j];
            lo[j] = a < lo[j] ? a : lo[j];
            hi[j] = a > hi[j] ? a : hi[j];
            nan[j] |= a != a;
        }
    }
    // The fewer than 32 leftover values go into lane 0.
    for (; k < count; ++k) {
        lo[0] = v[k] < lo[0] ? v[k] : lo[0];
        hi[0] = v[k] > hi[0] ? v[k] : hi[0];
        nan[0] |= v[k] != v[k];
    }
    // When count is 0, every lane keeps +inf and -inf, so the result is {+inf, -inf, false}.
    FloatRange range { kInf, -kInf, false };
    for (int j = 0; j < kLanes; ++j) {
        range.min = lo[j] < range.min ? lo[j] : range.min;
        range.max = hi[j] > range.max ? hi[j] : range.max;
        range.nan = range.nan || nan[j] != 0;
    }
    return range;
}

} // namespace CWPlot2DInternal
