// CWPlot2D: the axis limits, the plot area, the mapping between values and
// pixels, the grid lines' positions and the tick labels' texts.

#include "plotting/CWPlot2D.h"

#include <algorithm>
#include <cmath>

#include "core/CKCFormat.h"
#include "plotting/CKTickLabels.h"
#include "plotting/CWPlot2DInternal.h"
#include "plotting/CWTextFit.h"

using namespace CWPlot2DInternal;

namespace {

// Limits are kept inside this range so that a span always stays finite.
constexpr double kLargestLimit = 1e300;
// Spans below this count as zero: the pixels per unit must stay finite.
constexpr double kSmallestSpan = 1e-290;
// Pixel values beyond this are outside any image; the unclamped mapping
// stops there instead of overflowing an int.
constexpr double kFarPixel = 1e8;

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

// Fraction of a logarithmic axis at which v lies.
double LogFraction(double v, double min, double max)
{
    return (std::log10(v) - std::log10(min)) / (std::log10(max) - std::log10(min));
}

} // namespace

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
        MakeRoomForYLabels();
        const double height = plotRect.bottom - plotRect.top;
        xPixelsPerUnit = XPixelsPerUnit(plotRect.left);
        yPixelsPerUnit = height / (logY ? std::log10(yMax) - std::log10(yMin) : yMax - yMin);
    });
}

void CWPlot2D::MakeRoomForYLabels()
{
    const int width = drawRect.right - drawRect.left;
    const int labelsRoom = CWTextFit::kClearance + kYLabelGap;
    const bool sideBlock = SideBlock(kLeftWhole).right > 0;
    // The labels alone, right of the side block's box when there is one.
    const auto labelsAlone = [&] {
        const int box = SideBlock(leftLevel).right;
        return (box > 0 ? box - drawRect.left + kTextGap : 0) + labelsRoom + WidestYLabel();
    };
    // In order: the labels and the caption as they are, then fewer labels
    // and the narrower form with the caption, then without it; a side block
    // gives up its caption before the y caption goes, its labels after.
    for (int level = kLeftWhole; level < kLeftLevels; ++level) {
        if (!sideBlock && (level == kLeftNoSideCaption || level == kLeftSideBoxOnly))
            continue;
        leftLevel = level;
        for (const bool narrowest : {false, true}) {
            for (int step = 1;; step = CKAxisScale::CoarserStep(step)) {
                yLabelsLeastStep = step;
                yLabelsNarrowest = narrowest;
                const int room = level < kLeftNoYCaption ? LeftRoomNeeded() : labelsAlone();
                if (room <= width / 2) {
                    plotRect.left = std::max(plotRect.left, drawRect.left + room);
                    return;
                }
                if (step == 10)
                    break;
            }
        }
    }
    // Even the two end labels in their narrower form need more than half:
    // they take it while the plot keeps a quarter of the drawing.
    plotRect.left = std::max(plotRect.left, drawRect.left + std::min(labelsAlone(), width * 3 / 4));
}

double CWPlot2D::XPixelsPerUnit(int left) const
{
    const double width = plotRect.right - left;
    return width / (logX ? std::log10(xMax) - std::log10(xMin) : xMax - xMin);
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

const std::vector<std::wstring>& CWPlot2D::TickTexts(
    double min, double max, int& step, double resolution, int minDecimals, bool narrowest) const
{
    for (const KeptTickTexts& kept : tickTexts) {
        if (kept.min == min && kept.max == max && kept.askedStep == step && kept.resolution == resolution
            && kept.minDecimals == minDecimals && kept.narrowest == narrowest) {
            step = kept.step;
            return kept.texts;
        }
    }
    if (tickTexts.size() >= kMaxKeptTickTexts)
        tickTexts.clear();
    const int askedStep = step;
    std::vector<std::wstring> texts = CKTickLabels::Texts(min, max, step, resolution, minDecimals, narrowest);
    tickTexts.push_back({min, max, askedStep, resolution, minDecimals, narrowest, step, std::move(texts)});
    return tickTexts.back().texts;
}

std::vector<CWPlotText> CWPlot2D::LinearTickLabels(bool isX, int step) const
{
    std::vector<CWPlotText> labels;
    const double min = isX ? xMin : yMin;
    const double max = isX ? xMax : yMax;
    const double scale = isX ? xScale : yScale;
    const int minDecimals = isX && xAxisType == AXIS_POWER_ABOVE_AVG ? 2 : 0;
    const std::vector<std::wstring>& texts
        = TickTexts(min / scale, max / scale, step, AxisResolution(isX) / scale, minDecimals, !isX && yLabelsNarrowest);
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
    int step = std::max(height <= 80 ? 10 : height <= 130 ? 5 : height <= 230 ? 2 : 1, yLabelsLeastStep);
    labels = LinearTickLabels(false, step);
    while (step < 10 && CWTextFit::Crowded(labels, horzMetrics, false)) {
        step = CKAxisScale::CoarserStep(step);
        labels = LinearTickLabels(false, step);
    }
    return labels;
}
