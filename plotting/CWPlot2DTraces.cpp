// CWPlot2D: the data drawn as lines, symbols and bars, and the projection
// of values onto pixels it uses.

#include "plotting/CWPlot2D.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "plotting/CWColors.h"
#include "plotting/CWPlot2DInternal.h"
#include "plotting/CWPolylineDecimation.h"
#include "plotting/CWTraceColumns.h"
#include "plotting/CWTraceRaster.h"

using namespace CWPlot2DInternal;

void CWPlot2D::AllocTempArrays(int count)
{
    if (tempArraySize >= count && tempArraySize <= 2 * count)
        return;
    tempX.assign(static_cast<size_t>(count), 0.0);
    tempY.assign(static_cast<size_t>(count), 0.0);
    tempArraySize = count;
}

namespace {

// Rounds to the nearest integer, halves to even, for values well inside the
// int range (the clamped pixels are): adding and taking away 1.5 x 2^52
// leaves the rounded value, without a library call in the mapping loop.
inline int RoundToEven(double v)
{
    constexpr double kShift = 6755399441055744.0;
    return static_cast<int>((v + kShift) - kShift);
}

// The clamped mapping of one axis: the value limited to the axis limits (NaN
// to the lower one), its logarithm on a logarithmic axis, then the pixel,
// rounded to the nearest integer (halves to even, as the kit converts).
class AxisMap
{
public:
    explicit AxisMap(const Axis& a)
        : lo(std::min(a.min, a.max))
        , hi(std::max(a.min, a.max))
        , base(a.log ? std::log10(a.min) : a.min)
        , origin(a.origin)
        , pixelsPerUnit(a.pixelsPerUnit)
        , log(a.log)
    {
    }

    int Pixel(double v) const
    {
        v = Clamp(v, lo, hi);
        if (log)
            v = std::log10(v);
        return RoundToEven(origin + (v - base) * pixelsPerUnit);
    }

    // The pixels of count values; the linear loop has no branch, so the
    // compiler vectorises it.
    template <class T>
    void Pixels(const T* values, int* out, int count) const
    {
        if (log) {
            for (int i = 0; i < count; ++i)
                out[i] = Pixel(values[i]);
            return;
        }
        const double l = lo;
        const double h = hi;
        const double b = base;
        const double o = origin;
        const double p = pixelsPerUnit;
        for (int i = 0; i < count; ++i) {
            double v = values[i];
            v = v >= l ? v : l;
            v = v > h ? h : v;
            out[i] = RoundToEven(o + (v - b) * p);
        }
    }

private:
    double lo;
    double hi;
    double base;
    double origin;
    double pixelsPerUnit;
    bool log;
};

void ProjectAxis(const double* v, int* out, int count, const Axis& a)
{
    AxisMap(a).Pixels(v, out, count);
}

// The arrays a projection reads and writes, refused when missing or empty.
void CheckPointArrays(const void* x, const void* y, const int* xPixels, const int* yPixels, int count)
{
    if (!x || !y)
        throw CKError("Null pointer to input data.");
    if (!xPixels || !yPixels)
        throw CKError("Null pointer to output data.");
    if (count < 1)
        throw CKError("Invalid number of input points.");
}

} // namespace

void CWPlot2D::ProjectAPoint(double* x, double* y, int* xPixels, int* yPixels, int count) const
{
    Traced("CWPlot2D::ProjectAPoint", [&] {
        CheckPointArrays(x, y, xPixels, yPixels, count);
        ProjectAxis(x, xPixels, count, XAxisOf(*this));
        ProjectAxis(y, yPixels, count, YAxisOf(*this));
    });
}

namespace {

template <class X, class Y>
void MapArrays(CWPlot2D& plot, const X* x, const Y* y, int* xPixels, int* yPixels, int count,
    std::vector<double>& workX, std::vector<double>& workY)
{
    CheckPointArrays(x, y, xPixels, yPixels, count);
    plot.AllocTempArrays(count);
    CKArrayMath::CopyArray(x, workX.data(), count);
    CKArrayMath::CopyArray(y, workY.data(), count);
    plot.ProjectAPoint(workX.data(), workY.data(), xPixels, yPixels, count);
}

} // namespace

void CWPlot2D::MapToPoints(const float* x, const float* y, int* xPixels, int* yPixels, int count)
{
    Traced("CWPlot2D::MapToPoints", [&] { MapArrays(*this, x, y, xPixels, yPixels, count, tempX, tempY); });
}

void CWPlot2D::MapToPoints(const double* x, const float* y, int* xPixels, int* yPixels, int count)
{
    Traced("CWPlot2D::MapToPoints", [&] { MapArrays(*this, x, y, xPixels, yPixels, count, tempX, tempY); });
}

void CWPlot2D::MapToPoints(const float* x, const double* y, int* xPixels, int* yPixels, int count)
{
    Traced("CWPlot2D::MapToPoints", [&] { MapArrays(*this, x, y, xPixels, yPixels, count, tempX, tempY); });
}

void CWPlot2D::MapToPoints(const double* x, const double* y, int* xPixels, int* yPixels, int count)
{
    Traced("CWPlot2D::MapToPoints", [&] { MapArrays(*this, x, y, xPixels, yPixels, count, tempX, tempY); });
}

namespace {

// Converts one array of either type into the work array.
void ArrayToWork(const std::vector<float>& f, const std::vector<double>& d, int type, double* work, int count)
{
    if (type == CWPlot2D::kDoubleData)
        CKArrayMath::CopyArray(d.data(), work, count);
    else
        CKArrayMath::CopyArray(f.data(), work, count);
}

} // namespace

bool CWPlot2D::ToWork(const SetArray& x, const SetArray& y, int count)
{
    if (!HasArray(x.f, x.d, x.type, count) || !HasArray(y.f, y.d, y.type, count))
        return false;
    AllocTempArrays(count);
    ArrayToWork(x.f, x.d, x.type, tempX.data(), count);
    ArrayToWork(y.f, y.d, y.type, tempY.data(), count);
    return true;
}

bool CWPlot2D::DatasetToWork(int index, int& count)
{
    count = numPoints[index];
    return ToWork({ xFloatData[index], xDoubleData[index], xDataType[index] },
        { yFloatData[index], yDoubleData[index], yDataType[index] }, count);
}

bool CWPlot2D::MemoryToWork(int index, int& count)
{
    count = memoryNumPoints[index];
    return ToWork({ memoryXFloatData[index], memoryXDoubleData[index], memoryXDataType[index] },
        { memoryYFloatData[index], memoryYDoubleData[index], memoryYDataType[index] }, count);
}

void CWPlot2D::PlotData(QPainter& painter, bool widePen)
{
    Traced("CWPlot2D::PlotData", [&] {
        PlotDataWithBars(painter);
        PlotDataWithLines(painter, widePen);
        PlotDataWithSymbols(painter);
    });
}

namespace {

// A data set that is to be drawn must have its arrays, points and a colour.
void CheckDrawnSet(const CWPlot2D& plot, int i)
{
    const int n = plot.numPoints[i];
    const bool xDouble = plot.xDataType[i] == CWPlot2D::kDoubleData;
    const bool yDouble = plot.yDataType[i] == CWPlot2D::kDoubleData;
    if ((xDouble ? plot.xDoubleData[i].empty() : plot.xFloatData[i].empty()))
        throw CKError("Null pointer to x data.");
    if ((yDouble ? plot.yDoubleData[i].empty() : plot.yFloatData[i].empty()))
        throw CKError("Null pointer to y data.");
    if (n < 1)
        throw CKError("Invalid number of input points.");
    if (plot.datasetColor[i] < 0 || plot.datasetColor[i] >= CWColors::kNumColors)
        throw CKError("Invalid color for plotting data.");
}

void CheckNumDatasets(int numDatasets)
{
    if (numDatasets < 1 || numDatasets > CWPlot2D::kMaxDatasets)
        throw CKError("Invalid number of data sets.");
}

} // namespace

void CWPlot2D::MapWork(int count)
{
    pixelX.resize(static_cast<size_t>(count));
    pixelY.resize(static_cast<size_t>(count));
    ProjectAPoint(tempX.data(), tempY.data(), pixelX.data(), pixelY.data(), count);
}

namespace {

// Calls fn with the typed x and y arrays of a set; false when the set lacks
// an array or points.
template <class Fn>
bool WithArrays(const std::vector<float>& xf, const std::vector<double>& xd, int xType, const std::vector<float>& yf,
    const std::vector<double>& yd, int yType, int count, Fn&& fn)
{
    if (!HasArray(xf, xd, xType, count) || !HasArray(yf, yd, yType, count))
        return false;
    const auto withY = [&](const auto* x) {
        if (yType == CWPlot2D::kDoubleData)
            fn(x, yd.data());
        else
            fn(x, yf.data());
    };
    if (xType == CWPlot2D::kDoubleData)
        withY(xd.data());
    else
        withY(xf.data());
    return true;
}

} // namespace

namespace {

// The end of the run that starts at `start` of points inRun accepts, in a
// sequence where those points lie together: the first index after start
// that inRun refuses, or count. The search starts at start + guess (the
// length of the run before, usually within a point of this one), gallops
// outwards from there and bisects, so its probes stay close together.
template <class InRun>
int RunEnd(int start, int count, int guess, InRun&& inRun)
{
    std::int64_t inside = start;
    std::int64_t outside = count;
    const std::int64_t last = std::min<std::int64_t>(start + std::max(guess, 1), count) - 1;
    std::int64_t step = 1;
    if (inRun(static_cast<int>(last))) {
        inside = last;
        for (std::int64_t probe = last + 1; probe < count; probe = inside + step) {
            if (!inRun(static_cast<int>(probe))) {
                outside = probe;
                break;
            }
            inside = probe;
            step *= 2;
        }
    } else {
        outside = last;
        for (std::int64_t probe = last - 1; probe > start; probe = outside - step) {
            if (inRun(static_cast<int>(probe))) {
                inside = probe;
                break;
            }
            outside = probe;
            step *= 2;
        }
    }
    while (outside - inside > 1) {
        const std::int64_t middle = inside + (outside - inside) / 2;
        if (inRun(static_cast<int>(middle)))
            inside = middle;
        else
            outside = middle;
    }
    return static_cast<int>(outside);
}

// The run of count (at least 1) values of one pixel column, and the finite
// extremes among them merged into min and max. The run's own extremes pass
// over NaN, which it keeps as -inf (the clamped mapping takes both to the
// lower limit); only a run whose extremes are not finite is scanned again
// for its finite ones.
template <class T>
CWPlot2D::ColumnRun SummariseRun(int pixel, const T* values, int count, double& min, double& max)
{
    constexpr T kInf = std::numeric_limits<T>::infinity();
    double lowest = 0.0;
    double highest = 0.0;
    double finiteLow = 0.0;
    double finiteHigh = 0.0;
    if constexpr (std::is_same_v<T, float>) {
        const FloatRange range = ScanFloats(values, count);
        lowest = range.nan ? -kInf : range.min;
        highest = range.max;
        finiteLow = range.min;
        finiteHigh = range.max;
    } else {
        const auto asMapped = [](T v) { return v == v ? v : -kInf; };
        LaneExtremes(values, count, asMapped, asMapped, lowest, highest);
        finiteLow = lowest;
        finiteHigh = highest;
    }
    if (!(finiteLow > -kInf && finiteHigh < kInf))
        FiniteExtremes(values, count, finiteLow, finiteHigh);
    min = std::min(min, finiteLow);
    max = std::max(max, finiteHigh);
    return { pixel, count, static_cast<double>(values[0]), lowest, highest, static_cast<double>(values[count - 1]) };
}

// Calls run(pixel, start, end) for each run of points [start, end) in one
// pixel column of a set whose x values ascend; the ends are found by
// bisection, so only the x values near a column's edges are mapped.
template <class X, class Run>
void ForEachColumnRun(const AxisMap& mapX, const X* x, int count, Run&& run)
{
    int runLength = 1;
    for (int k = 0; k < count;) {
        CKThreadEnding::Check();
        const int pixel = mapX.Pixel(x[k]);
        const int end = RunEnd(k, count, runLength, [&](int index) { return mapX.Pixel(x[index]) == pixel; });
        runLength = end - k;
        run(pixel, k, end);
        k = end;
    }
}

// The runs of points in each pixel column of a set whose x values ascend
// (so that each column's points lie together), and the finite extremes of
// its y values (+inf and -inf when there are none); every y value is read
// once.
template <class X, class Y>
void FindRuns(const AxisMap& mapX, const X* x, const Y* y, int count, std::vector<CWPlot2D::ColumnRun>& runs,
    double& min, double& max)
{
    runs.clear();
    min = INFINITY;
    max = -INFINITY;
    ForEachColumnRun(mapX, x, count,
        [&](int pixel, int start, int end) { runs.push_back(SummariseRun(pixel, y + start, end - start, min, max)); });
}

// The column summary of a run on a linear y axis, as mapping every value
// would give it: mapping is monotonic, so the pixel extremes are the pixels
// of the value extremes. The order of the extremes within the run is not
// kept: by the line rule the run covers the span between them either way.
CWPolylineDecimation::Column MapRun(const AxisMap& mapY, const CWPlot2D::ColumnRun& run)
{
    const int a = mapY.Pixel(run.low);
    const int b = mapY.Pixel(run.high);
    return { run.count, mapY.Pixel(run.first), std::min(a, b), 0, std::max(a, b), run.count - 1,
        mapY.Pixel(run.last) };
}

// Calls column(x, summary) for each run of points in one pixel column of a
// set whose x values ascend, on a logarithmic y axis: every y value mapped.
template <class X, class Y, class Column>
void ForEachLogColumn(const AxisMap& mapX, const AxisMap& mapY, const X* x, const Y* y, int count, Column&& column)
{
    constexpr int kBlock = 2048;
    int blockY[kBlock];
    ForEachColumnRun(mapX, x, count, [&](int pixel, int runStart, int end) {
        for (int start = runStart; start < end; start += kBlock) {
            const int n = std::min(kBlock, end - start);
            mapY.Pixels(y + start, blockY, n);
            column(pixel, CWPolylineDecimation::Summarise(blockY, n));
        }
    });
}

// Calls points(xPixels, yPixels, n) for the mapped points of a set, block
// by block (the pixels stay in the cache).
template <class X, class Y, class Points>
void ForEachPointBlock(const AxisMap& mapX, const AxisMap& mapY, const X* x, const Y* y, int count, Points&& points)
{
    constexpr int kBlock = 2048;
    int blockX[kBlock];
    int blockY[kBlock];
    for (int start = 0; start < count; start += kBlock) {
        if (start % CKThreadEnding::kPiece == 0)
            CKThreadEnding::Check();
        const int n = std::min(kBlock, count - start);
        mapX.Pixels(x + start, blockX, n);
        mapY.Pixels(y + start, blockY, n);
        points(blockX, blockY, n);
    }
}

// The image a painter draws into when data lines may be written straight
// into its pixels: a 32-bit image, no transformation, no clipping, plain
// opaque painting. Null otherwise (pictures, printers, SVG).
QImage* DirectTarget(const QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    const QImage::Format format = image->format();
    const bool direct = (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
                            || format == QImage::Format_ARGB32_Premultiplied)
        && image->devicePixelRatio() == 1.0 && painter.deviceTransform().isIdentity() && !painter.hasClipping()
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0;
    return direct ? image : nullptr;
}

} // namespace

void CWPlot2D::FindColumnRuns(int left)
{
    Axis x = XAxisOf(*this);
    x.origin = left;
    x.pixelsPerUnit = XPixelsPerUnit(left);
    const AxisMap mapX(x);
    for (int i = 0; i < numDatasets && i < kMaxDatasets; ++i) {
        if (!xAscending[i] || !linesOn[i])
            continue;
        ColumnRunSet& set = columnRuns[i];
        const auto find = [&](const auto* xs, const auto* ys) {
            FindRuns(mapX, xs, ys, numPoints[i], set.runs, set.yLow, set.yHigh);
        };
        set.found = WithArrays(xFloatData[i], xDoubleData[i], xDataType[i], yFloatData[i], yDoubleData[i],
            yDataType[i], numPoints[i], find);
        set.xMin = x.min;
        set.xMax = x.max;
        set.left = left;
        set.xPixelsPerUnit = x.pixelsPerUnit;
    }
}

template <class X, class Y>
const std::vector<CWPlot2D::ColumnRun>& CWPlot2D::RunsOfSet(int index, const X* x, const Y* y, int count)
{
    ColumnRunSet& set = columnRuns[index];
    const bool fits = set.found && set.xMin == xMin && set.xMax == xMax && set.left == plotRect.left
        && set.xPixelsPerUnit == xPixelsPerUnit;
    if (!fits) {
        FindRuns(AxisMap(XAxisOf(*this)), x, y, count, set.runs, set.yLow, set.yHigh);
        set.found = false;
    }
    return set.runs;
}

QRect CWPlot2D::TraceClip() const
{
    return QRect(QPoint(std::min(plotRect.left, plotRect.right), std::min(plotRect.top, plotRect.bottom)),
        QPoint(std::max(plotRect.left, plotRect.right), std::max(plotRect.top, plotRect.bottom)));
}

void CWPlot2D::PlotSetLines(QPainter& painter, int set, bool memory, int color, bool widePen)
{
    CKThreadEnding::Check();
    const AxisMap mapX(XAxisOf(*this));
    const AxisMap mapY(YAxisOf(*this));
    QImage* target = widePen ? nullptr : DirectTarget(painter);
    const int count = memory ? memoryNumPoints[set] : numPoints[set];
    const bool ascending = !memory && xAscending[set];
    const QRgb rgb = CWColors::GetRGBColor(color);
    const auto draw = [&](const auto* x, const auto* y) {
        // The column summaries of a set whose x values ascend.
        const auto forEachColumn = [&](auto&& column) {
            if (logY) {
                ForEachLogColumn(mapX, mapY, x, y, count, column);
                return;
            }
            for (const ColumnRun& run : RunsOfSet(set, x, y, count))
                column(run.pixel, MapRun(mapY, run));
        };
        // On screen: straight into the image, by the line rule.
        if (target != nullptr && ascending) {
            CWTraceColumns columns(*target, TraceClip(), rgb);
            forEachColumn([&](int pixel, const CWPolylineDecimation::Column& c) {
                columns.AddColumn(pixel, c.count, c.first, c.low, c.high, c.last);
            });
            columns.Finish();
            return;
        }
        if (target != nullptr) {
            CWTraceRaster raster(*target, TraceClip(), rgb, count);
            ForEachPointBlock(
                mapX, mapY, x, y, count, [&](const int* px, const int* py, int n) { raster.AddPoints(px, py, n); });
            raster.Finish();
            return;
        }
        // Elsewhere (print, copy) the painter draws a thinned polyline.
        CWPolylineDecimation thin(linePoints);
        if (ascending) {
            forEachColumn([&](int pixel, const CWPolylineDecimation::Column& c) { thin.AddColumn(pixel, c); });
        } else {
            ForEachPointBlock(
                mapX, mapY, x, y, count, [&](const int* px, const int* py, int n) { thin.AddPoints(px, py, n); });
        }
        thin.Finish();
        if (linePoints.size() < 2)
            return;
        painter.setPen(LinePen(color, widePen ? 1 : 0));
        painter.drawPolyline(linePoints.data(), static_cast<int>(linePoints.size()));
    };
    if (memory) {
        WithArrays(memoryXFloatData[set], memoryXDoubleData[set], memoryXDataType[set], memoryYFloatData[set],
            memoryYDoubleData[set], memoryYDataType[set], count, draw);
    } else {
        WithArrays(xFloatData[set], xDoubleData[set], xDataType[set], yFloatData[set], yDoubleData[set],
            yDataType[set], count, draw);
    }
}

void CWPlot2D::PlotDataWithLines(QPainter& painter, bool widePen)
{
    if (!hasData)
        return;
    Traced("CWPlot2D::PlotDataWithLines", [&] {
        CheckNumDatasets(numDatasets);
        PainterState state(painter);
        for (int m = 0; m < kMaxMemories; ++m)
            if (memoryOn[m] && linesOn[m])
                PlotSetLines(painter, m, true, memoryColor[m], widePen);
        for (int i = 0; i < numDatasets; ++i) {
            if (!linesOn[i])
                continue;
            CheckDrawnSet(*this, i);
            PlotSetLines(painter, i, false, datasetColor[i], widePen);
        }
    });
}

void CWPlot2D::DrawSymbols(QPainter& painter, const int* xPixels, const int* yPixels, int count)
{
    const int s = symbolSize;
    for (int k = 0; k < count; ++k) {
        const int x = xPixels[k];
        const int y = yPixels[k];
        painter.drawLine(x - s, y, x + s, y);
        painter.drawLine(x, y - s, x, y + s);
    }
}

void CWPlot2D::PlotDataWithSymbols(QPainter& painter)
{
    if (!hasData)
        return;
    Traced("CWPlot2D::PlotDataWithSymbols", [&] {
        CheckNumDatasets(numDatasets);
        PainterState state(painter);
        int count = 0;
        for (int m = 0; m < kMaxMemories; ++m) {
            if (!memoryOn[m] || !symbolsOn[m] || !MemoryToWork(m, count))
                continue;
            MapWork(count);
            painter.setPen(LinePen(memoryColor[m]));
            DrawSymbols(painter, pixelX.data(), pixelY.data(), count);
        }
        for (int i = 0; i < numDatasets; ++i) {
            if (!symbolsOn[i])
                continue;
            CheckDrawnSet(*this, i);
            if (!DatasetToWork(i, count))
                continue;
            MapWork(count);
            painter.setPen(LinePen(datasetColor[i]));
            DrawSymbols(painter, pixelX.data(), pixelY.data(), count);
        }
    });
}

void CWPlot2D::DrawBars(QPainter& painter, const QColor& color, const double* x, const double* y, int count)
{
    const double span = yMax - yMin;
    const auto bar = [&](double left, double right, double value) {
        int x1, y1, x2, y2;
        ValueToPixelClamped(left, value, x1, y1);
        ValueToPixelClamped(right, yMin, x2, y2);
        painter.fillRect(BetweenCorners(x1, y1, x2, y2), color);
    };
    const auto visible = [&](double value) { return std::fabs(value / span) > 0.001; };
    if (!logX) {
        for (int k = 0; k < count; ++k)
            if (visible(y[k]))
                bar(x[k] - barWidth / 2.0, x[k] + barWidth / 2.0, y[k]);
        return;
    }
    // On a logarithmic axis each bar reaches halfway to its neighbours; the
    // outer two are always drawn. A single point has no neighbour: no bar.
    if (count < 2)
        return;
    bar(x[0], (x[0] + x[1]) / 2.0, y[0]);
    for (int k = 1; k < count - 1; ++k)
        if (visible(y[k]))
            bar((x[k - 1] + x[k]) / 2.0, (x[k] + x[k + 1]) / 2.0, y[k]);
    bar((x[count - 2] + x[count - 1]) / 2.0, x[count - 1], y[count - 1]);
}

void CWPlot2D::PlotDataWithBars(QPainter& painter)
{
    if (!hasData)
        return;
    Traced("CWPlot2D::PlotDataWithBars", [&] {
        CheckNumDatasets(numDatasets);
        int count = 0;
        for (int i = 0; i < numDatasets; ++i) {
            if (!barsOn[i])
                continue;
            CheckDrawnSet(*this, i);
            if (!DatasetToWork(i, count))
                continue;
            DrawBars(painter, PaletteColor(datasetColor[i]), tempX.data(), tempY.data(), count);
        }
    });
}
