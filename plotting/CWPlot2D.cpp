#include "plotting/CWPlot2D.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "core/CKUtf8.h"
#include "core/CKVectorClones.h"
#include "iqfiles/CKOutputFile.h"
#include "plotting/CKTickLabels.h"
#include "plotting/CWColors.h"
#include "plotting/CWPolylineDecimation.h"
#include "plotting/CWTextFit.h"
#include "plotting/CWTraceColumns.h"
#include "plotting/CWTraceRaster.h"

namespace {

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

Axis XAxisOf(const CWPlot2D& p)
{
    return {p.xMin, p.xMax, p.logX, p.plotRect.left, p.xPixelsPerUnit};
}

Axis YAxisOf(const CWPlot2D& p)
{
    return {p.yMin, p.yMax, p.logY, p.plotRect.bottom, -p.yPixelsPerUnit};
}

// Limits are kept inside this range so that a span always stays finite.
constexpr double kLargestLimit = 1e300;
// Spans below this count as zero: the pixels per unit must stay finite.
constexpr double kSmallestSpan = 1e-290;
// Pixel values beyond this are outside any image; the unclamped mapping
// stops there instead of overflowing an int.
constexpr double kFarPixel = 1e8;

QRect ToQRect(const CKRect& r)
{
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// A filled rectangle between two corners, in any order, right and bottom
// excluded.
QRect BetweenCorners(int x1, int y1, int x2, int y2)
{
    return QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

QColor PaletteColor(int index)
{
    return QColor::fromRgb(CWColors::GetRGBColor(index));
}

// The thinnest line, leaving out its last pixel like a GDI line.
QPen LinePen(int color, int width = 0)
{
    QPen pen(PaletteColor(color));
    pen.setWidth(width);
    pen.setCosmetic(width == 0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

int RoundHalfAway(double v)
{
    return static_cast<int>(std::round(v));
}

// An unclamped pixel as an int, whatever the value (NaN goes far outside).
int SafePixel(double v)
{
    if (!(v >= -kFarPixel))
        return static_cast<int>(-kFarPixel);
    return static_cast<int>(std::min(v, kFarPixel));
}

// Limits v to [lo, hi], NaN to lo.
double Clamp(double v, double lo, double hi)
{
    return v > hi ? hi : (v >= lo ? v : lo);
}

// A zero, tiny or non-finite span is widened around its value, so the
// mapping never divides by zero: by 1 % of the value, or by 1 at zero.
void WidenSpan(double& lo, double& hi)
{
    if (!std::isfinite(lo) && !std::isfinite(hi)) {
        lo = 0.0;
        hi = 1.0;
        return;
    }
    if (!std::isfinite(lo))
        lo = hi;
    if (!std::isfinite(hi))
        hi = lo;
    lo = std::clamp(lo, -kLargestLimit, kLargestLimit);
    hi = std::clamp(hi, -kLargestLimit, kLargestLimit);
    if (std::fabs(hi - lo) >= kSmallestSpan)
        return;
    const double centre = lo;
    double delta = 0.01 * std::fabs(centre);
    if (delta < kSmallestSpan)
        delta = 1.0;
    lo = centre - delta;
    hi = centre + delta;
}

// Limits a logarithmic axis can map: positive, with a non-zero span in decades.
void SanitizeLogLimits(double& lo, double& hi)
{
    if (!(std::isfinite(hi) && hi > 0.0)) {
        lo = 1.0;
        hi = 10.0;
    } else if (!(std::isfinite(lo) && lo > 0.0)) {
        lo = hi * 1e-6;
    }
    double logLo = std::log10(lo);
    double logHi = std::log10(hi);
    WidenSpan(logLo, logHi);
    lo = std::pow(10.0, logLo);
    hi = std::pow(10.0, logHi);
}

// A span of at least ten units around the data, so that the automatic steps
// are never finer than the data can show.
void WidenToSteps(double& lo, double& hi, double unit)
{
    if (!(hi - lo < 10.0 * unit))
        return;
    const double centre = lo / 2.0 + hi / 2.0;
    lo = centre - 5.0 * unit;
    hi = centre + 5.0 * unit;
}

// The data's own limits: a zero span widened around its value, then no
// narrower than ten units of what the data can show.
void KeepDataLimits(double& lo, double& hi, double unit)
{
    WidenSpan(lo, hi);
    WidenToSteps(lo, hi, unit);
}

// The decades a logarithmic axis from min to max shows (min, max > 0).
std::vector<double> Decades(double min, double max)
{
    std::vector<double> decades;
    const double logMin = std::log10(min);
    double c = std::pow(10.0, static_cast<int>(logMin < 0.0 ? logMin - 0.001 : logMin + 0.001));
    for (int i = 0; i < 1000 && c / min < 0.9; ++i)
        c *= 10.0;
    for (int i = 0; i < 1000 && c / max < 1.1; ++i) {
        decades.push_back(c);
        c *= 10.0;
    }
    return decades;
}

// Fraction of a logarithmic axis at which v lies.
double LogFraction(double v, double min, double max)
{
    return (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
}

// Splits a notation into its lines at '|'.
std::vector<std::wstring> SplitLines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find(L'|', start);
        lines.push_back(text.substr(start, bar == std::wstring::npos ? std::wstring::npos : bar - start));
        if (bar == std::wstring::npos)
            return lines;
        start = bar + 1;
    }
}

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

template <class T>
void StoreArray(const T* source, int count, std::vector<T>& target)
{
    target.resize(static_cast<size_t>(count));
    CKArrayMath::CopyArray(source, target.data(), count);
}

template <class T>
constexpr int DataTypeOf()
{
    return std::is_same_v<T, double> ? CWPlot2D::kDoubleData : CWPlot2D::kFloatData;
}

// Converts one array of either type into the work array.
void ToWork(const std::vector<float>& f, const std::vector<double>& d, int type, double* work, int count)
{
    if (type == CWPlot2D::kDoubleData)
        CKArrayMath::CopyArray(d.data(), work, count);
    else
        CKArrayMath::CopyArray(f.data(), work, count);
}

bool HasArray(const std::vector<float>& f, const std::vector<double>& d, int type, int count)
{
    const size_t n = static_cast<size_t>(count);
    return type == CWPlot2D::kDoubleData ? d.size() >= n && n > 0 : f.size() >= n && n > 0;
}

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
    for (; k + kLanes <= count; k += kLanes) {
        for (int j = 0; j < kLanes; ++j) {
            const float a = v[k + j];
            lo[j] = a < lo[j] ? a : lo[j];
            hi[j] = a > hi[j] ? a : hi[j];
            nan[j] |= a != a;
        }
    }
    for (; k < count; ++k) {
        lo[0] = v[k] < lo[0] ? v[k] : lo[0];
        hi[0] = v[k] > hi[0] ? v[k] : hi[0];
        nan[0] |= v[k] != v[k];
    }
    FloatRange range { kInf, -kInf, false };
    for (int j = 0; j < kLanes; ++j) {
        range.min = lo[j] < range.min ? lo[j] : range.min;
        range.max = hi[j] > range.max ? hi[j] : range.max;
        range.nan = range.nan || nan[j] != 0;
    }
    return range;
}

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

} // namespace

// ---- construction ----

CWPlot2D::CWPlot2D()
    : horzFont(QStringLiteral("DejaVu Sans"))
    , vertFont(QStringLiteral("DejaVu Sans"))
    , horzMetrics(horzFont)
{
    // "DejaVu Sans" at 12 pixels has the 14-pixel cell of the plots' font.
    for (QFont* font : {&horzFont, &vertFont}) {
        font->setPixelSize(12);
        font->setWeight(QFont::Normal);
        font->setStyleStrategy(QFont::NoAntialias);
    }
    horzMetrics = CWTextMetrics(horzFont);
    std::fill(std::begin(linesOn), std::end(linesOn), true);
    std::fill(std::begin(symbolsOn), std::end(symbolsOn), false);
    std::fill(std::begin(barsOn), std::end(barsOn), false);
    std::fill(std::begin(memoryOn), std::end(memoryOn), false);
    std::fill(std::begin(numPoints), std::end(numPoints), 0);
    std::fill(std::begin(memoryNumPoints), std::end(memoryNumPoints), 0);
    std::fill(std::begin(datasetColor), std::end(datasetColor), 9);
    memoryColor[0] = 16;
    memoryColor[1] = 8;
    std::fill(std::begin(xDataType), std::end(xDataType), kFloatData);
    std::fill(std::begin(yDataType), std::end(yDataType), kFloatData);
    std::fill(std::begin(xAscending), std::end(xAscending), false);
    std::fill(std::begin(memoryXDataType), std::end(memoryXDataType), kFloatData);
    std::fill(std::begin(memoryYDataType), std::end(memoryYDataType), kFloatData);
}

CWPlot2D::~CWPlot2D() = default;

// ---- data ----

void CWPlot2D::SetNumDatasets(int count)
{
    if (count < 1 || count > kMaxDatasets)
        throw CKError("Invalid number of data sets.", "CWPlot2D::SetNumDatasets");
    numDatasets = count;
}

void CWPlot2D::CheckDatasetNumber(int set) const
{
    if (set < 1 || set > numDatasets || set > kMaxDatasets)
        throw CKError("Invalid data set number.");
}

void CWPlot2D::CheckMemoryNumber(int memory) const
{
    if (memory < 1 || memory > kMaxMemories)
        throw CKError("Invalid data set number.");
}

namespace {

template <class X, class Y>
void CheckArrays(const X* x, const Y* y, int count)
{
    if (!x || !y)
        throw CKError("Null pointer to input data.");
    if (count < 1)
        throw CKError("Invalid number of input points.");
}

// Frees a set's arrays, then stores copies of the new ones; a failure leaves
// the set empty.
template <class X, class Y>
void StoreSet(const X* x, const Y* y, int count, std::vector<float>& xf, std::vector<float>& yf,
    std::vector<double>& xd, std::vector<double>& yd, int& points, int& xType, int& yType)
{
    points = 0;
    xf = {};
    yf = {};
    xd = {};
    yd = {};
    if constexpr (std::is_same_v<X, double>)
        StoreArray(x, count, xd);
    else
        StoreArray(x, count, xf);
    if constexpr (std::is_same_v<Y, double>)
        StoreArray(y, count, yd);
    else
        StoreArray(y, count, yf);
    points = count;
    xType = DataTypeOf<X>();
    yType = DataTypeOf<Y>();
}

} // namespace

void CWPlot2D::SetDatasetData(const float* x, const float* y, int count, int set)
{
    Traced("CWPlot2D::SetDatasetData", [&] {
        CheckArrays(x, y, count);
        CheckDatasetNumber(set);
        const int i = set - 1;
        xAscending[i] = false;
        StoreSet(x, y, count, xFloatData[i], yFloatData[i], xDoubleData[i], yDoubleData[i], numPoints[i],
            xDataType[i], yDataType[i]);
        hasData = true;
    });
}

void CWPlot2D::SetDatasetData(const double* x, const float* y, int count, int set)
{
    Traced("CWPlot2D::SetDatasetData", [&] {
        CheckArrays(x, y, count);
        CheckDatasetNumber(set);
        const int i = set - 1;
        xAscending[i] = false;
        StoreSet(x, y, count, xFloatData[i], yFloatData[i], xDoubleData[i], yDoubleData[i], numPoints[i],
            xDataType[i], yDataType[i]);
        hasData = true;
    });
}

namespace {

template <class X, class Y>
void StoreMemory(CWPlot2D& plot, const X* x, const Y* y, int count, int memory)
{
    CheckArrays(x, y, count);
    if (memory < 1 || memory > CWPlot2D::kMaxMemories)
        throw CKError("Invalid data set number.");
    const int m = memory - 1;
    StoreSet(x, y, count, plot.memoryXFloatData[m], plot.memoryYFloatData[m], plot.memoryXDoubleData[m],
        plot.memoryYDoubleData[m], plot.memoryNumPoints[m], plot.memoryXDataType[m], plot.memoryYDataType[m]);
    plot.hasData = true;
}

} // namespace

void CWPlot2D::SetMemoryDatasetData(const float* x, const float* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const double* x, const float* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const float* x, const double* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SetMemoryDatasetData(const double* x, const double* y, int count, int memory)
{
    Traced("CWPlot2D::SetMemoryDatasetData", [&] { StoreMemory(*this, x, y, count, memory); });
}

void CWPlot2D::SaveDatasetToMemory(int set, int memory)
{
    Traced("CWPlot2D::SaveDatasetToMemory", [&] {
        CheckDatasetNumber(set);
        CheckMemoryNumber(memory);
        const int i = set - 1;
        const int n = numPoints[i];
        if (!HasArray(xFloatData[i], xDoubleData[i], xDataType[i], n)
            || !HasArray(yFloatData[i], yDoubleData[i], yDataType[i], n))
            return;
        const bool xDouble = xDataType[i] == kDoubleData;
        const bool yDouble = yDataType[i] == kDoubleData;
        if (xDouble && yDouble)
            SetMemoryDatasetData(xDoubleData[i].data(), yDoubleData[i].data(), n, memory);
        else if (xDouble)
            SetMemoryDatasetData(xDoubleData[i].data(), yFloatData[i].data(), n, memory);
        else if (yDouble)
            SetMemoryDatasetData(xFloatData[i].data(), yDoubleData[i].data(), n, memory);
        else
            SetMemoryDatasetData(xFloatData[i].data(), yFloatData[i].data(), n, memory);
    });
}

void CWPlot2D::SetDatasetLabel(const wchar_t* label, int set)
{
    Traced("CWPlot2D::SetDatasetLabel", [&] {
        if (!label)
            throw CKError("Null pointer to data set label.");
        if (set < 1 || set > kMaxDatasets)
            throw CKError("Invalid data set number.");
        datasetLabel[set - 1] = label;
    });
}

void CWPlot2D::SetTopLeftNotation(const wchar_t* text)
{
    if (!text)
        throw CKError("Null pointer to notation text.", "CWPlot2D::SetTopLeftNotation");
    topLeftNotation = text;
}

void CWPlot2D::SetBottomLeftNotation(const wchar_t* text)
{
    if (!text)
        throw CKError("Null pointer to notation text.", "CWPlot2D::SetBottomLeftNotation");
    bottomLeftNotation = text;
}

void CWPlot2D::SetColors(int axesLabel, int notation, int background)
{
    const char* where = "CWPlot2D::SetColors";
    const auto valid = [](int c) { return c >= 0 && c < CWColors::kNumColors; };
    if (!valid(axesLabel))
        throw CKError("Invalid axes label color.", where);
    axesLabelColor = axesLabel;
    if (!valid(notation))
        throw CKError("Invalid notation color.", where);
    notationColor = notation;
    if (!valid(background))
        throw CKError("Invalid background color.", where);
    backgroundColor = background;
    gridColor = 2;
}

// ---- axes ----

void CWPlot2D::FindDataLimits(bool isX, double& min, double& max) const
{
    min = INFINITY;
    max = -INFINITY;
    const auto scan = [&](const auto& values, int count) {
        double lo = 0.0;
        double hi = 0.0;
        FiniteExtremes(values.data(), count, lo, hi);
        min = std::min(min, lo);
        max = std::max(max, hi);
    };
    for (int i = 0; i < numDatasets && i < kMaxDatasets; ++i) {
        const int type = isX ? xDataType[i] : yDataType[i];
        const auto& f = isX ? xFloatData[i] : yFloatData[i];
        const auto& d = isX ? xDoubleData[i] : yDoubleData[i];
        if (!HasArray(f, d, type, numPoints[i]))
            continue;
        const int n = numPoints[i];
        const double first = type == kDoubleData ? d[0] : f[0];
        const double last = type == kDoubleData ? d[n - 1] : f[n - 1];
        if (isX && xAscending[i] && std::isfinite(first) && std::isfinite(last)) {
            min = std::min(min, first);
            max = std::max(max, last);
        } else if (!isX && columnRuns[i].found) {
            min = std::min(min, columnRuns[i].yLow);
            max = std::max(max, columnRuns[i].yHigh);
        } else if (type == kDoubleData) {
            scan(d, n);
        } else {
            scan(f, n);
        }
    }
    // Nothing finite to show.
    if (min > max) {
        min = 0.0;
        max = 1.0;
    }
}

void CWPlot2D::AutoLimits(bool isX)
{
    double& min = isX ? xMin : yMin;
    double& max = isX ? xMax : yMax;
    FindDataLimits(isX, min, max);
    if (isX ? logX : logY) {
        if (!(max > 0.0))
            return; // left to the logarithmic sanitising
        const double dataMin = min;
        max = std::pow(10.0, static_cast<int>(std::log10(max) + 0.5));
        min = max * 1e-6 > dataMin ? max * 1e-6 : std::pow(10.0, static_cast<int>(std::log10(dataMin)));
        return;
    }
    // The finest step the labels can show for the data.
    const double unit = CKTickLabels::Digit(AxisResolution(isX));
    const int type = isX ? xAxisType : yAxisType;
    switch (type) {
    case AXIS_I:
    case AXIS_Q:
    case AXIS_REAL:
    case AXIS_IMAG:
    case AXIS_AMPLITUDE:
        WidenToSteps(min, max, unit);
        MakeNiceLimits(min, max, -1.0);
        break;
    case AXIS_MAG_DB:
    case AXIS_MAG_DBM:
        WidenToSteps(min, max, unit);
        MakeNiceLimits(min, max, std::fabs(max - min) > 45.0 ? 10.0 : -1.0);
        break;
    case AXIS_PHASE:
    case AXIS_PHASE_2:
        SnapPhaseLimits(min, max);
        break;
    case AXIS_SUBCARRIER:
        if (isX)
            min = 0.0;
        KeepDataLimits(min, max, unit);
        break;
    case AXIS_EVM:
        if (isX) {
            KeepDataLimits(min, max, unit);
            break;
        }
        if (max - min <= 5.0)
            MakeNiceLimits(min, max, 0.5);
        else if (max - min <= 10.0)
            MakeNiceLimits(min, max, 1.0);
        else
            MakeNiceLimits(min, max, -1.0);
        if (min < 0.0) {
            max = max - min;
            min = 0.0;
        }
        break;
    default:
        // The data's own limits (time, frequency, magnitude), no narrower
        // than the data can show.
        KeepDataLimits(min, max, unit);
        break;
    }
}

double CWPlot2D::AxisResolution(bool isX) const
{
    const double min = isX ? xMin : yMin;
    const double max = isX ? xMax : yMax;
    const bool doubleData = (isX ? xDataType[0] : yDataType[0]) == kDoubleData;
    return CKAxisScale::LabelResolution(std::max(std::fabs(min), std::fabs(max)), doubleData);
}

void CWPlot2D::ComputeAxes()
{
    Traced("CWPlot2D::ComputeAxes", [&] {
        if (leftMargin == -1)
            leftMargin = kDefaultLeftMargin;
        if (topMargin == -1)
            topMargin = kDefaultTopMargin;
        if (rightMargin == -1)
            rightMargin = kDefaultRightMargin;
        if (bottomMargin == -1)
            bottomMargin = kDefaultBottomMargin;
        const int previousLeft = plotRect.left;
        // A bottom margin widened for read-outs gives way on a short drawing,
        // so that the x axis stays on it: the plot keeps at least the height
        // the widening takes, or the margin is the default one.
        int bottom = bottomMargin;
        if (bottom > kDefaultBottomMargin
            && drawRect.bottom - drawRect.top - topMargin - bottom < bottom - kDefaultBottomMargin)
            bottom = kDefaultBottomMargin;
        plotRect = {drawRect.left + leftMargin, drawRect.top + topMargin, drawRect.right - rightMargin,
            drawRect.bottom - bottom};
        for (ColumnRunSet& runs : columnRuns)
            runs.found = false;
        if (autoScaleX && hasData)
            AutoLimits(true);
        if (logX)
            SanitizeLogLimits(xMin, xMax);
        else
            WidenSpan(xMin, xMax);
        if (autoScaleY && hasData) {
            // The y extremes and the column runs in one pass, the runs for
            // the plot area of the frame before; the area usually stays.
            if (findingColumnRuns && !logY)
                FindColumnRuns(previousLeft);
            AutoLimits(false);
        }
        if (logY)
            SanitizeLogLimits(yMin, yMax);
        else
            WidenSpan(yMin, yMax);

        if (logX)
            CKAxisScale::MakeAxisLabel(xAxisType, 1.0, 1.0, xCaption, xScale);
        else
            CKAxisScale::MakeAxisLabel(xAxisType, xMin, xMax, xCaption, xScale);
        if (logY)
            CKAxisScale::MakeAxisLabel(yAxisType, 1.0, 1.0, yCaption, yScale);
        else
            CKAxisScale::MakeAxisLabel(yAxisType, yMin, yMax, yCaption, yScale);
        // More room for wide labels, while the plot keeps at least half the drawing.
        const int room = LeftRoomNeeded();
        if (room <= (drawRect.right - drawRect.left) / 2)
            plotRect.left = std::max(plotRect.left, drawRect.left + room);
        const double height = plotRect.bottom - plotRect.top;
        xPixelsPerUnit = XPixelsPerUnit(plotRect.left);
        yPixelsPerUnit = height / (logY ? std::log10(yMax) - std::log10(yMin) : yMax - yMin);
    });
}

double CWPlot2D::XPixelsPerUnit(int left) const
{
    const double width = plotRect.right - left;
    return width / (logX ? std::log10(xMax) - std::log10(xMin) : xMax - xMin);
}

int CWPlot2D::WidestYLabel() const
{
    int widest = 0;
    for (const CWPlotText& label : YTickLabels())
        widest = std::max(widest, horzMetrics.Advance(QString::fromStdWString(label.text)));
    return widest;
}

int CWPlot2D::NotationsBesideLabels(bool& captionBetween) const
{
    const int labelsTop = plotRect.top - horzMetrics.ascent();
    const int labelsBottom = plotRect.bottom + horzMetrics.ascent();
    int notations = 0;
    // The notation lines' vertical extents, for the widest gap between them.
    std::vector<std::pair<int, int>> lines{{drawRect.top, drawRect.top}, {drawRect.bottom, drawRect.bottom}};
    for (const CWTextGroup& group : NotationGroups()) {
        for (const CWPlotText& line : group.texts) {
            if (line.hAlign != CWPlotText::kLeft)
                continue;
            lines.emplace_back(line.y, line.y + kNotationLineHeight);
            if (line.y < labelsBottom && line.y + kNotationLineHeight > labelsTop)
                notations = std::max(notations, line.x + horzMetrics.Advance(QString::fromStdWString(line.text)));
        }
    }
    std::sort(lines.begin(), lines.end());
    int widestGap = 0;
    int reached = drawRect.top;
    for (const auto& [top, bottom] : lines) {
        widestGap = std::max(widestGap, top - reached - 2 * CWTextFit::kClearance);
        reached = std::max(reached, bottom);
    }
    captionBetween = yCaption.empty() || horzMetrics.Advance(QString::fromStdWString(yCaption)) <= widestGap;
    return notations;
}

int CWPlot2D::LeftRoomNeeded() const
{
    // Beside the labels: the y caption, and the notation lines level with
    // the labels, beside the caption where it cannot run between them.
    bool captionBetween = true;
    const int notations = NotationsBesideLabels(captionBetween);
    const int caption = CWTextFit::kClearance + horzMetrics.ascent() + horzMetrics.descent();
    const int beside = captionBetween ? std::max(caption, notations) : notations + kTextGap + caption;
    return beside + kTextGap + WidestYLabel() + kYLabelGap;
}

namespace {

// The ten-step window of step s for max (and min): false when the step is
// too fine to be told apart at these values.
bool FitTenSteps(double& min, double& max, double s)
{
    double c = std::round(max / s) * s;
    if (!std::isfinite(c) || c + s == c)
        return false;
    for (int i = 0; i < 4 && max > c; ++i)
        c += s;
    double e = c - 10.0 * s;
    if (min > e) {
        // Centre the data: the free room below and above differs by at most one step.
        for (int i = 0; i < 12 && std::floor(std::fabs(e - min) / s) - std::floor(std::fabs(c - max) / s) > 1.0;
             ++i) {
            c += s;
            e = c - 10.0 * s;
        }
    }
    min = e;
    max = c;
    return true;
}

} // namespace

void CWPlot2D::MakeNiceLimits(double& min, double& max, double step)
{
    if (!std::isfinite(min) || !std::isfinite(max))
        return;
    if (step > 0.0 && std::isfinite(step)) {
        FitTenSteps(min, max, step);
        return;
    }
    const double span = std::fabs(max - min);
    if (!std::isfinite(span))
        return;
    static constexpr double kMultiples[] = {1, 2, 3, 4, 5, 6, 8};
    // From 1e-6 on, or from just below the span's own tenth for smaller data.
    const int firstDecade = span > 0.0 ? std::min(-6, static_cast<int>(std::floor(std::log10(span))) - 2) : -6;
    for (int decade = firstDecade; decade <= 300; ++decade) {
        const double power = std::pow(10.0, decade);
        for (double m : kMultiples) {
            const double f = m * power;
            if (span > 10.0 * f)
                continue;
            double lo = min;
            double hi = max;
            if (FitTenSteps(lo, hi, f) && lo <= min && max <= hi) {
                min = lo;
                max = hi;
                return;
            }
        }
    }
}

void CWPlot2D::SnapPhaseLimits(double& min, double& max)
{
    if (max <= 180.0 && min >= -180.0 && std::fabs(max - min) > 180.0) {
        min = -180.0;
        max = 180.0;
        return;
    }
    // Outwards to multiples of 180, so that the data stay inside the axis.
    min = std::floor(min / 180.0) * 180.0;
    max = std::ceil(max / 180.0) * 180.0;
    MakeNiceLimits(min, max, -1.0);
}

// ---- mapping ----

void CWPlot2D::PixelToValue(int x, int y, double& xValue, double& yValue) const
{
    const double width = std::max(plotRect.right - plotRect.left, 1);
    const double height = std::max(plotRect.bottom - plotRect.top, 1);
    const double fx = (x - plotRect.left) / width;
    const double fy = (y - plotRect.top) / height;
    xValue = logX ? std::pow(10.0, std::log10(xMin) + fx * (std::log10(xMax) - std::log10(xMin)))
                  : xMin + fx * (xMax - xMin);
    yValue = logY ? std::pow(10.0, std::log10(yMax) - fy * (std::log10(yMax) - std::log10(yMin)))
                  : yMax - fy * (yMax - yMin);
}

bool CWPlot2D::ValueToPixel(double x, double y, int& xPixel, int& yPixel) const
{
    const double width = plotRect.right - plotRect.left;
    const double height = plotRect.bottom - plotRect.top;
    double px;
    double py;
    if (logX)
        px = plotRect.left + std::round(width * LogFraction(x, xMin, xMax));
    else
        px = plotRect.left + std::trunc(width * (x - xMin) / (xMax - xMin) + 0.5);
    if (logY)
        py = plotRect.bottom - std::round(height * LogFraction(y, yMin, yMax));
    else
        py = plotRect.top + std::trunc(height * (yMax - y) / (yMax - yMin) + 0.5);
    xPixel = SafePixel(px);
    yPixel = SafePixel(py);
    return plotRect.left <= px && px <= plotRect.right && plotRect.top <= py && py <= plotRect.bottom;
}

void CWPlot2D::ValueToPixelClamped(double x, double y, int& xPixel, int& yPixel) const
{
    const auto map = [](double v, const Axis& a) {
        v = Clamp(v, std::min(a.min, a.max), std::max(a.min, a.max));
        const double offset = a.log ? std::log10(v) - std::log10(a.min) : v - a.min;
        return RoundHalfAway(a.origin + offset * a.pixelsPerUnit);
    };
    xPixel = map(x, XAxisOf(*this));
    yPixel = map(y, YAxisOf(*this));
}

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

} // namespace

void CWPlot2D::ProjectAPoint(double* x, double* y, int* xPixels, int* yPixels, int count) const
{
    Traced("CWPlot2D::ProjectAPoint", [&] {
        if (!x || !y)
            throw CKError("Null pointer to input data.");
        if (!xPixels || !yPixels)
            throw CKError("Null pointer to output data.");
        if (count < 1)
            throw CKError("Invalid number of input points.");
        ProjectAxis(x, xPixels, count, XAxisOf(*this));
        ProjectAxis(y, yPixels, count, YAxisOf(*this));
    });
}

namespace {

template <class X, class Y>
void MapArrays(CWPlot2D& plot, const X* x, const Y* y, int* xPixels, int* yPixels, int count,
    std::vector<double>& workX, std::vector<double>& workY)
{
    if (!x || !y)
        throw CKError("Null pointer to input data.");
    if (!xPixels || !yPixels)
        throw CKError("Null pointer to output data.");
    if (count < 1)
        throw CKError("Invalid number of input points.");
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

bool CWPlot2D::DatasetToWork(int index, int& count)
{
    count = numPoints[index];
    if (!HasArray(xFloatData[index], xDoubleData[index], xDataType[index], count)
        || !HasArray(yFloatData[index], yDoubleData[index], yDataType[index], count))
        return false;
    AllocTempArrays(count);
    ToWork(xFloatData[index], xDoubleData[index], xDataType[index], tempX.data(), count);
    ToWork(yFloatData[index], yDoubleData[index], yDataType[index], tempY.data(), count);
    return true;
}

bool CWPlot2D::MemoryToWork(int index, int& count)
{
    count = memoryNumPoints[index];
    if (!HasArray(memoryXFloatData[index], memoryXDoubleData[index], memoryXDataType[index], count)
        || !HasArray(memoryYFloatData[index], memoryYDoubleData[index], memoryYDataType[index], count))
        return false;
    AllocTempArrays(count);
    ToWork(memoryXFloatData[index], memoryXDoubleData[index], memoryXDataType[index], tempX.data(), count);
    ToWork(memoryYFloatData[index], memoryYDoubleData[index], memoryYDataType[index], tempY.data(), count);
    return true;
}

// ---- export ----

void CWPlot2D::SaveDataToFile(const std::string& fileName)
{
    if (!hasData)
        return;
    Traced("CWPlot2D::SaveDataToFile", [&] {
        if (fileName.empty())
            throw CKError("Null pointer to file name.");
        if (numDatasets < 1 || numDatasets > kMaxDatasets)
            throw CKError("Invalid number of data sets.");
        for (int i = 0; i < numDatasets; ++i) {
            const size_t n = static_cast<size_t>(std::max(numPoints[i], 0));
            if ((xDataType[i] == kDoubleData ? xDoubleData[i].size() : xFloatData[i].size()) < std::max<size_t>(n, 1))
                throw CKError("Null pointer to x data.");
            if ((yDataType[i] == kDoubleData ? yDoubleData[i].size() : yFloatData[i].size()) < std::max<size_t>(n, 1))
                throw CKError("Null pointer to y data.");
            if (numPoints[i] < 1)
                throw CKError("Invalid number of input points.");
            if (numPoints[i] != numPoints[0])
                throw CKError("Attempt to write a file with differing number of points in the data sets.");
        }
        CKOutputFile file;
        if (!file.Create(fileName))
            throw CKError("Error creating output file.");
        WriteData(file);
        if (!file.Commit())
            throw CKError("Error writing output file.", CKERR_FILE_WRITE);
    });
}

void CWPlot2D::WriteData(CKOutputFile& file) const
{
    const std::wstring yName = CKAxisScale::StripUnitsFromText(yCaption);
    std::wstring header = CKAxisScale::StripUnitsFromText(xCaption);
    for (int i = 0; i < numDatasets; ++i) {
        header += L'\t';
        if (!datasetLabel[i].empty())
            header += datasetLabel[i] + L' ';
        header += yName;
    }
    std::string text = CKUtf8::Encode(header) + "\r\n";
    const auto append = [&text](bool isDouble, double v) {
        text += isDouble ? CKCFormat::Format("%.12E", v) : CKCFormat::Format("%f", v);
    };
    for (int k = 0; k < numPoints[0]; ++k) {
        const bool xDouble = xDataType[0] == kDoubleData;
        append(xDouble, xDouble ? xDoubleData[0][k] : xFloatData[0][k]);
        for (int i = 0; i < numDatasets; ++i) {
            const bool yDouble = yDataType[i] == kDoubleData;
            text += '\t';
            append(yDouble, yDouble ? yDoubleData[i][k] : yFloatData[i][k]);
        }
        text += "\r\n";
        if (text.size() > (1u << 20)) {
            file.Write(text);
            text.clear();
        }
    }
    file.Write(text);
}

// ---- drawing ----

void CWPlot2D::DrawAll(QPainter& painter, bool widePen)
{
    // Column runs found while computing the axes serve this frame only.
    struct FrameRuns {
        CWPlot2D& plot;
        explicit FrameRuns(CWPlot2D& p)
            : plot(p)
        {
            plot.findingColumnRuns = true;
        }
        ~FrameRuns()
        {
            plot.findingColumnRuns = false;
            for (ColumnRunSet& runs : plot.columnRuns)
                runs.found = false;
        }
        FrameRuns(const FrameRuns&) = delete;
        FrameRuns& operator=(const FrameRuns&) = delete;
    };
    Traced("CWPlot2D::DrawAll", [&] {
        const FrameRuns frameRuns(*this);
        PainterState state(painter);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        ComputeAxes();
        placedTexts = FitTexts();
        PaintBackground(painter);
        if (!hasData) {
            PaintEmptyFrame(painter);
            return;
        }
        PaintBackgroundBlocks(painter);
        if (gridOn)
            PaintGrid(painter);
        PaintTickLabels(painter);
        PaintLegend(painter);
        PaintNotations(painter);
        PlotData(painter, widePen);
        if (gridOn)
            PaintFrame(painter);
        PaintMarker(painter);
        PaintMeasurements(painter);
    });
}

// A plot without data still shows where its data will go: its axes at the
// current limits, with their captions, under the grid and frame.
void CWPlot2D::PaintEmptyFrame(QPainter& painter)
{
    if (gridOn)
        PaintGrid(painter);
    PaintTickLabels(painter);
    if (gridOn)
        PaintFrame(painter);
}

void CWPlot2D::PlotData(QPainter& painter, bool widePen)
{
    Traced("CWPlot2D::PlotData", [&] {
        PlotDataWithBars(painter);
        PlotDataWithLines(painter, widePen);
        PlotDataWithSymbols(painter);
    });
}

void CWPlot2D::PaintMarker(QPainter&) {}

void CWPlot2D::PaintMeasurements(QPainter&) {}

void CWPlot2D::PaintBackground(QPainter& painter)
{
    Traced("CWPlot2D::PaintBackground",
        [&] { painter.fillRect(ToQRect(drawRect), PaletteColor(backgroundColor)); });
}

void CWPlot2D::PaintBackgroundBlocks(QPainter& painter)
{
    static constexpr Qt::BrushStyle kHatches[] = {
        Qt::DiagCrossPattern, Qt::BDiagPattern, Qt::FDiagPattern, Qt::HorPattern};
    Traced("CWPlot2D::PaintBackgroundBlocks", [&] {
        PainterState state(painter);
        painter.setBackgroundMode(Qt::TransparentMode);
        painter.setBackground(PaletteColor(backgroundColor));
        for (int i = 0; i < backgroundBlocks.numItems; ++i) {
            const CWBackgroundBlock& block = *backgroundBlocks.GetItem(i);
            if (!block.on || block.hatch < 0 || block.hatch > 3)
                continue;
            int x1, yBottom, x2, yTop;
            ValueToPixelClamped(block.start, yMin, x1, yBottom);
            ValueToPixelClamped(block.stop, yMax, x2, yTop);
            painter.fillRect(BetweenCorners(x1, yBottom, x2, yTop), QBrush(PaletteColor(block.color), kHatches[block.hatch]));
            painter.setPen(LinePen(block.color));
            painter.drawLine(x1, yBottom, x1, yTop);
            painter.drawLine(x2, yBottom, x2, yTop);
        }
    });
}

std::vector<int> CWPlot2D::VertGridLinePositions() const
{
    std::vector<int> positions;
    const int width = plotRect.right - plotRect.left;
    if (logX) {
        for (double c : Decades(xMin, xMax))
            positions.push_back(plotRect.left + RoundHalfAway(LogFraction(c, xMin, xMax) * (width - 1)));
        return positions;
    }
    for (int i = 1; i <= numVertGridLines; ++i)
        positions.push_back(static_cast<int>(plotRect.left + static_cast<double>(i) * width / (numVertGridLines + 1) + 0.5));
    return positions;
}

std::vector<int> CWPlot2D::HorzGridLinePositions() const
{
    std::vector<int> positions;
    const int height = plotRect.bottom - plotRect.top;
    if (logY) {
        for (double c : Decades(yMin, yMax))
            positions.push_back(plotRect.bottom - 1 - RoundHalfAway(LogFraction(c, yMin, yMax) * (height - 1)));
        return positions;
    }
    for (int i = 1; i <= numHorzGridLines; ++i)
        positions.push_back(static_cast<int>(plotRect.bottom - static_cast<double>(i) * height / (numHorzGridLines + 1) + 0.5));
    return positions;
}

void CWPlot2D::PaintGrid(QPainter& painter)
{
    Traced("CWPlot2D::PaintGrid", [&] {
        PainterState state(painter);
        // Straight onto pixels the grid lines are rectangles one pixel wide,
        // the same pixels as the thinnest pen's lines (which leave out the
        // bottom and right ends) at a fraction of their cost. A picture for
        // the printer or the clipboard keeps lines, which stay thin at any
        // scale.
        if (painter.device()->devType() == QInternal::Image && painter.deviceTransform().isIdentity()) {
            const QColor color = PaletteColor(gridColor);
            for (int x : VertGridLinePositions())
                painter.fillRect(QRect(x, plotRect.top, 1, plotRect.bottom - plotRect.top), color);
            for (int y : HorzGridLinePositions())
                painter.fillRect(QRect(plotRect.left, y, plotRect.right - plotRect.left, 1), color);
            return;
        }
        painter.setPen(LinePen(gridColor));
        for (int x : VertGridLinePositions())
            painter.drawLine(x, plotRect.bottom, x, plotRect.top);
        for (int y : HorzGridLinePositions())
            painter.drawLine(plotRect.left, y, plotRect.right, y);
    });
}

void CWPlot2D::PaintFrame(QPainter& painter)
{
    Traced("CWPlot2D::PaintFrame", [&] {
        PainterState state(painter);
        painter.setPen(LinePen(gridColor));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(plotRect.left, plotRect.top, plotRect.right - plotRect.left - 1,
            plotRect.bottom - plotRect.top - 1));
    });
}

std::vector<CWPlotText> CWPlot2D::LinearTickLabels(bool isX, int step) const
{
    std::vector<CWPlotText> labels;
    const double min = isX ? xMin : yMin;
    const double max = isX ? xMax : yMax;
    const double scale = isX ? xScale : yScale;
    const int minDecimals = isX && xAxisType == AXIS_POWER_ABOVE_AVG ? 2 : 0;
    const std::vector<std::wstring> texts
        = CKTickLabels::Texts(min / scale, max / scale, step, AxisResolution(isX) / scale, minDecimals);
    const int width = plotRect.right - plotRect.left;
    const int height = plotRect.bottom - plotRect.top;
    const int halfAscent = horzMetrics.ascent() / 2;
    for (size_t i = 0; i < texts.size(); ++i) {
        const int k = static_cast<int>(i) * step;
        const std::wstring& text = texts[i];
        if (isX) {
            const float x = static_cast<float>(plotRect.left) + static_cast<float>(k) * static_cast<float>(width - 1) / 10.0f;
            // An end label is moved in so that it stays inside the drawing.
            const int advance = horzMetrics.Advance(QString::fromStdWString(text));
            const int first = drawRect.left + CWTextFit::kClearance + advance / 2;
            const int centre = std::clamp(static_cast<int>(std::round(x)), first,
                std::max(first, drawRect.right - CWTextFit::kClearance - advance + advance / 2));
            labels.push_back({text, centre, plotRect.bottom + 6, CWPlotText::kCenter, CWPlotText::kTop, axesLabelColor, false});
        } else {
            const int y = RoundHalfAway(plotRect.bottom - k * (height - 1) / 10.0) + halfAscent;
            labels.push_back({text, plotRect.left - kYLabelGap, y, CWPlotText::kRight, CWPlotText::kBaseline, axesLabelColor, false});
        }
    }
    return labels;
}

std::vector<CWPlotText> CWPlot2D::YTickLabels() const
{
    std::vector<CWPlotText> labels;
    if (logY) {
        const std::vector<int> ys = HorzGridLinePositions();
        const std::vector<double> decades = Decades(yMin, yMax);
        for (size_t i = 0; i < decades.size(); ++i) {
            const int exponent = static_cast<int>(std::lround(std::log10(decades[i])));
            labels.push_back({exponent < 0 ? CKCFormat::FormatShownW("1e%d", exponent)
                                           : CKCFormat::FormatShownW("%.0f", decades[i]),
                plotRect.left - kYLabelGap, ys[i] + horzMetrics.ascent() / 2, CWPlotText::kRight, CWPlotText::kBaseline,
                axesLabelColor, false});
        }
        return labels;
    }
    // The label step in tenths by the plot's height, made coarser while
    // neighbouring labels would touch.
    const int height = plotRect.bottom - plotRect.top;
    int step = height <= 80 ? 10 : height <= 130 ? 5 : height <= 230 ? 2 : 1;
    labels = LinearTickLabels(false, step);
    while (step < 10 && CWTextFit::Crowded(labels, horzMetrics, false)) {
        step = CKAxisScale::CoarserStep(step);
        labels = LinearTickLabels(false, step);
    }
    return labels;
}

std::vector<CWTextGroup> CWPlot2D::TickLabelGroups() const
{
    const int width = plotRect.right - plotRect.left;
    const int height = plotRect.bottom - plotRect.top;
    const auto label = [&](std::wstring text, int x, int y, CWPlotText::HAlign h, CWPlotText::VAlign v) {
        return CWPlotText{std::move(text), x, y, h, v, axesLabelColor, false};
    };

    // x labels, centred below the plot area.
    CWTextGroup xLabels;
    const int xTop = plotRect.bottom + 6;
    if (logX) {
        const std::vector<int> xs = VertGridLinePositions();
        const std::vector<double> decades = Decades(xMin, xMax);
        for (size_t i = 0; i < decades.size(); ++i)
            xLabels.texts.push_back(label(CKCFormat::FormatShownW("1e%d", static_cast<int>(std::lround(std::log10(decades[i])))),
                xs[i], xTop, CWPlotText::kCenter, CWPlotText::kTop));
    } else {
        // The label step in tenths by the plot's width, made coarser while
        // neighbouring labels would touch.
        int step = width <= 100 ? 10 : width <= 300 ? 5 : width <= 500 ? 2 : 1;
        xLabels.texts = LinearTickLabels(true, step);
        while (step < 10 && CWTextFit::Crowded(xLabels.texts, horzMetrics, true)) {
            step = CKAxisScale::CoarserStep(step);
            xLabels.texts = LinearTickLabels(true, step);
        }
    }
    // The x caption, which may move sideways to find room.
    CWTextGroup xCaptionGroup{{}, QPoint(1, 0), std::max(width / 2, 0)};
    if (!xCaption.empty())
        xCaptionGroup.texts.push_back(
            label(xCaption, (plotRect.left + plotRect.right) / 2, plotRect.bottom + 20, CWPlotText::kCenter, CWPlotText::kTop));

    // y labels, right-aligned left of the plot area.
    const CWTextGroup yLabels{YTickLabels()};
    // The y caption, running upwards, which may move along the axis.
    CWTextGroup yCaptionGroup{{}, QPoint(0, 1), std::max(height / 2, 0)};
    // Its box ends at x (the caption reaches below its baseline): clear of
    // the widest label.
    int widest = 0;
    for (const CWPlotText& text : yLabels.texts)
        widest = std::max(widest, horzMetrics.Advance(QString::fromStdWString(text.text)));
    // Right of the notations level with the labels when it cannot run
    // between them.
    bool captionBetween = true;
    const int notations = NotationsBesideLabels(captionBetween);
    int captionX = std::min(plotRect.left - 44, plotRect.left - kYLabelGap - widest - kTextGap);
    if (!captionBetween)
        captionX = std::max(captionX, notations + kTextGap + horzMetrics.ascent() + horzMetrics.descent());
    if (!yCaption.empty())
        yCaptionGroup.texts.push_back({yCaption, captionX, (plotRect.top + plotRect.bottom) / 2, CWPlotText::kCenter,
            CWPlotText::kBottom, axesLabelColor, true});
    return {xLabels, xCaptionGroup, yLabels, yCaptionGroup};
}

std::vector<CWPlotText> CWPlot2D::LayoutTickLabels() const
{
    std::vector<CWPlotText> texts;
    for (const CWTextGroup& group : TickLabelGroups())
        texts.insert(texts.end(), group.texts.begin(), group.texts.end());
    return texts;
}

void CWPlot2D::DrawPlotText(QPainter& painter, const CWPlotText& text) const
{
    painter.setPen(PaletteColor(text.color));
    text.Draw(painter, text.vertical ? vertFont : horzFont, horzMetrics);
}

void CWPlot2D::PaintTickLabels(QPainter& painter)
{
    Traced("CWPlot2D::PaintTickLabels", [&] {
        PainterState state(painter);
        painter.setBackgroundMode(Qt::TransparentMode);
        if (logX) {
            painter.setPen(LinePen(axesLabelColor));
            for (int x : VertGridLinePositions())
                painter.drawLine(x, plotRect.bottom, x, plotRect.bottom + 3);
        }
        for (const CWPlotText& text : placedTexts.tickLabels)
            DrawPlotText(painter, text);
    });
}

std::vector<CWPlotText> CWPlot2D::LayoutLegend() const
{
    std::vector<CWPlotText> texts;
    if (!legendOn)
        return texts;
    if (numDatasets < 1 || numDatasets > kMaxDatasets)
        throw CKError("Invalid number of data sets.");
    int x = plotRect.right - 1;
    const int y = plotRect.top + 10;
    for (int i = numDatasets - 1; i >= 0; --i) {
        if (datasetLabel[i].empty())
            continue;
        texts.push_back({datasetLabel[i], x, y, CWPlotText::kRight, CWPlotText::kBaseline, datasetColor[i], false});
        x -= horzMetrics.Advance(QString::fromStdWString(datasetLabel[i])) + 5;
    }
    return texts;
}

void CWPlot2D::PaintLegend(QPainter& painter)
{
    Traced("CWPlot2D::PaintLegend", [&] {
        PainterState state(painter);
        painter.setBackgroundMode(Qt::TransparentMode);
        for (const CWPlotText& text : placedTexts.legend)
            DrawPlotText(painter, text);
    });
}

std::vector<CWTextGroup> CWPlot2D::NotationGroups() const
{
    const auto lines = [&](const std::wstring& notation, int firstTop) {
        CWTextGroup group;
        const std::vector<std::wstring> split = SplitLines(notation);
        for (size_t j = 0; j < split.size(); ++j)
            if (!split[j].empty())
                group.texts.push_back({split[j], 2, firstTop + kNotationLineHeight * static_cast<int>(j),
                    CWPlotText::kLeft, CWPlotText::kTop, notationColor, false});
        return group;
    };
    std::vector<CWTextGroup> groups;
    if (topLeftNotationOn && !topLeftNotation.empty())
        groups.push_back(lines(topLeftNotation, 2));
    if (bottomLeftNotationOn && !bottomLeftNotation.empty()) {
        const int n = 1 + static_cast<int>(std::count(bottomLeftNotation.begin(), bottomLeftNotation.end(), L'|'));
        groups.push_back(lines(bottomLeftNotation, drawRect.bottom - kNotationLineHeight * n - 2));
    }
    CWTextGroup marks;
    int y = plotRect.top;
    for (int m = 0; m < kMaxMemories; ++m) {
        if (!memoryOn[m])
            continue;
        marks.texts.push_back({CKCFormat::FormatW("M%d", m + 1), drawRect.right - 2, y, CWPlotText::kRight,
            CWPlotText::kTop, memoryColor[m], false});
        y += kNotationLineHeight;
    }
    groups.push_back(marks);
    return groups;
}

std::vector<CWPlotText> CWPlot2D::LayoutNotations() const
{
    std::vector<CWPlotText> texts;
    for (const CWTextGroup& group : NotationGroups())
        texts.insert(texts.end(), group.texts.begin(), group.texts.end());
    return texts;
}

void CWPlot2D::AddWindowTexts(std::vector<CWTextGroup>&) const {}

CWPlot2D::PlacedTextSet CWPlot2D::FitTexts() const
{
    PlacedTextSet set;
    CWTextFit fit(drawRect, horzMetrics);
    const auto place = [&](const CWTextGroup& group, std::vector<CWPlotText>& into) {
        const std::vector<CWPlotText> placed = fit.Place(group);
        into.insert(into.end(), placed.begin(), placed.end());
    };
    // In order of importance: the axes' labels, what the window shows of
    // its own, the notations, the captions, the legend, the memory marks.
    // Each tick label on its own: one that meets a label of the other axis
    // at the corner, or the edge, is left out without its neighbours.
    const std::vector<CWTextGroup> ticks = TickLabelGroups();
    for (const CWTextGroup* labels : {&ticks[0], &ticks[2]})
        for (const CWPlotText& label : labels->texts)
            place({{label}}, set.tickLabels);
    std::vector<CWTextGroup> window;
    AddWindowTexts(window);
    for (const CWTextGroup& group : window)
        place(group, set.window);
    const std::vector<CWTextGroup> notations = NotationGroups();
    for (size_t i = 0; i + 1 < notations.size(); ++i)
        place(notations[i], set.notations);
    place(ticks[1], set.tickLabels);
    place(ticks[3], set.tickLabels);
    place({LayoutLegend()}, set.legend);
    place(notations.back(), set.notations);
    return set;
}

std::vector<CWPlotText> CWPlot2D::PlacedTexts() const
{
    const PlacedTextSet set = FitTexts();
    std::vector<CWPlotText> texts;
    for (const auto* part : {&set.tickLabels, &set.window, &set.notations, &set.legend})
        texts.insert(texts.end(), part->begin(), part->end());
    return texts;
}

bool CWPlot2D::IsPlacedWindowText(const CWPlotText& text) const
{
    return std::find(placedTexts.window.begin(), placedTexts.window.end(), text) != placedTexts.window.end();
}

void CWPlot2D::PaintNotations(QPainter& painter)
{
    Traced("CWPlot2D::PaintNotations", [&] {
        PainterState state(painter);
        painter.setBackgroundMode(Qt::TransparentMode);
        for (const CWPlotText& text : placedTexts.notations)
            DrawPlotText(painter, text);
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

// The runs of points in each pixel column of a set whose x values ascend
// (so that each column's points lie together), and the finite extremes of
// its y values (+inf and -inf when there are none): each run ends where
// bisection finds the next column, so only the x values near a column's
// edges are mapped, and every y value is read once.
template <class X, class Y>
void FindRuns(const AxisMap& mapX, const X* x, const Y* y, int count, std::vector<CWPlot2D::ColumnRun>& runs,
    double& min, double& max)
{
    runs.clear();
    min = INFINITY;
    max = -INFINITY;
    int runLength = 1;
    for (int k = 0; k < count;) {
        const int pixel = mapX.Pixel(x[k]);
        const int end = RunEnd(k, count, runLength, [&](int index) { return mapX.Pixel(x[index]) == pixel; });
        runLength = end - k;
        runs.push_back(SummariseRun(pixel, y + k, end - k, min, max));
        k = end;
    }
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
    int runLength = 1;
    for (int k = 0; k < count;) {
        const int pixel = mapX.Pixel(x[k]);
        const int end = RunEnd(k, count, runLength, [&](int index) { return mapX.Pixel(x[index]) == pixel; });
        runLength = end - k;
        for (int start = k; start < end; start += kBlock) {
            const int n = std::min(kBlock, end - start);
            mapY.Pixels(y + start, blockY, n);
            column(pixel, CWPolylineDecimation::Summarise(blockY, n));
        }
        k = end;
    }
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
