#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>
#include <algorithm>
#include <limits>
#include <new>
#include <type_traits>
#include <vector>

#include "core/CKError.h"

class CWPlot2D;

// Helpers that the source files of CWPlot2D share.
namespace CWPlot2DInternal {

// One axis of the plot as the mapping sees it: limits, logarithmic flag,
// the pixel of the lower limit (left for x, bottom for y) and the signed
// pixels per unit (negative for y, which grows downwards).
struct Axis
{
    double min;
    double max;
    bool log;
    int origin;
    double pixelsPerUnit;
};

Axis XAxisOf(const CWPlot2D& p);
Axis YAxisOf(const CWPlot2D& p);

// A filled rectangle between two corners, in any order, right and bottom
// excluded.
QRect BetweenCorners(int x1, int y1, int x2, int y2);

QColor PaletteColor(int index);

// The thinnest line, leaving out its last pixel like a GDI line.
QPen LinePen(int color, int width = 0);

// Limits v to [lo, hi], NaN to lo.
inline double Clamp(double v, double lo, double hi)
{
    return v > hi ? hi : (v >= lo ? v : lo);
}

// The decades a logarithmic axis from min to max shows (min, max > 0).
std::vector<double> Decades(double min, double max);

// Restores the painter's pen, brush, font and modes when a painter returns
// or fails.
class PainterState
{
public:
    explicit PainterState(QPainter& p)
        : painter(p)
    {
        painter.save();
    }
    ~PainterState() { painter.restore(); }
    PainterState(const PainterState&) = delete;
    PainterState& operator=(const PainterState&) = delete;

private:
    QPainter& painter;
};

// Runs a painter body and adds the painter's name to an error passing through.
template <class Body>
void Traced(const char* where, Body&& body)
{
    try {
        body();
    } catch (CKError& e) {
        e.AddTrace(where);
        throw;
    } catch (const std::bad_alloc&) {
        throw CKError(CKERR_ALLOC_MEMORY, where);
    }
}

bool HasArray(const std::vector<float>& f, const std::vector<double>& d, int type, int count);

// The smallest of low(v) and the largest of high(v) over count values v
// (+inf and -inf when count is 0). Lane by lane without branches, so that
// the compiler vectorises the pass over a large block. A NaN from low or
// high is passed over (no comparison with it holds).
template <class T, class Low, class High>
void LaneExtremes(const T* values, int count, Low low, High high, double& min, double& max)
{
    constexpr int kLanes = 64 / sizeof(T);
    constexpr T kInf = std::numeric_limits<T>::infinity();
    T lo[kLanes];
    T hi[kLanes];
    std::fill(lo, lo + kLanes, kInf);
    std::fill(hi, hi + kLanes, -kInf);
    int k = 0;
    for (; k + kLanes <= count; k += kLanes) {
        for (int j = 0; j < kLanes; ++j) {
            const T v = values[k + j];
            const T l = low(v);
            const T h = high(v);
            lo[j] = l < lo[j] ? l : lo[j];
            hi[j] = h > hi[j] ? h : hi[j];
        }
    }
    for (; k < count; ++k) {
        lo[0] = std::min(lo[0], low(values[k]));
        hi[0] = std::max(hi[0], high(values[k]));
    }
    min = *std::min_element(lo, lo + kLanes);
    max = *std::max_element(hi, hi + kLanes);
}

// The smallest and largest of count floats, NaN passed over (+inf and -inf
// when there are none), and whether there was a NaN among them. Lane by
// lane, with lanes enough to keep several vector registers busy (a run of
// one pixel column is a few hundred values, read right after they were
// written), and built for the widest vectors the processor has.
struct FloatRange {
    float min;
    float max;
    bool nan;
};

FloatRange ScanFloats(const float* v, int count);

// The smallest and largest finite values of count values (+inf and -inf
// when there are none).
template <class T>
void FiniteExtremes(const T* values, int count, double& min, double& max)
{
    constexpr T kInf = std::numeric_limits<T>::infinity();
    // First the plain extremes, which pass over NaN; only when an infinity
    // turns up, again without infinities: v - v is 0 for finite values, NaN
    // for infinities and NaN.
    if constexpr (std::is_same_v<T, float>) {
        const FloatRange range = ScanFloats(values, count);
        min = range.min;
        max = range.max;
    } else {
        const auto same = [](T v) { return v; };
        LaneExtremes(values, count, same, same, min, max);
    }
    if (min > -kInf && max < kInf)
        return;
    LaneExtremes(
        values, count, [](T v) { return v - v == 0 ? v : kInf; }, [](T v) { return v - v == 0 ? v : -kInf; }, min,
        max);
}

} // namespace CWPlot2DInternal
