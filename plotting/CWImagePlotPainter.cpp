/*
 * Builds the grid lines and ranked text groups of an image plot's frequency axis, vertical axis,
 * colour-scale labels and RBW and span notations into a CWImagePlotLayout, then fits and paints
 * them. Each layout function only appends to the layout; Fit then hands the groups to CWTextFit
 * rank by rank, so tick labels claim room before notations, and notations before captions. Draw
 * paints the grid lines first and the fitted texts over them. The painter's font and metrics are
 * used both to measure texts while laying out and to draw them.
 */
#include "plotting/CWImagePlotPainter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFormatUtils.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CKTickLabels.h"
#include "plotting/CWColors.h"

namespace {

// Rounds halves towards +infinity: 2.5 gives 3 and -2.5 gives -2, unlike std::round, which rounds
// them away from zero.
int Round(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

std::wstring FrequencyText(double hz)
{
    wchar_t text[CKFormatUtils::kFrequencyTextSize] = {};
    CKFormatUtils::FormatFrequency(hz, text);
    return text;
}

} // namespace

CWImagePlotPainter::CWImagePlotPainter()
    : font(QStringLiteral("DejaVu Sans"))
    , metrics(font)
{
    // "DejaVu Sans" at 12 pixels has the 14-pixel cell of the windows' font.
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoAntialias);
    // Measured again because the member initialiser measured the font before its pixel size,
    // weight and style strategy were set.
    metrics = CWTextMetrics(font);
}

std::vector<CWPlotText> CWImagePlotLayout::Texts() const
{
    std::vector<CWPlotText> texts;
    // The groups are walked in the order they were added, not by rank.
    for (const auto& [rank, group] : groups)
        texts.insert(texts.end(), group.texts.begin(), group.texts.end());
    return texts;
}

CWImagePlotPainter::Ticks CWImagePlotPainter::MakeTicks(const AxisValues& values, int& step)
{
    const double span = values.max - values.min;
    const double resolution
        = CKAxisScale::LabelResolution(std::max(std::fabs(values.min), std::fabs(values.max)), values.doublePrecision);
    Ticks ticks;
    // step is read here; with step 2 and six labels the fractions are 0, 0.2, 0.4, 0.6, 0.8 and 1.
    if (!values.roundTicks) {
        // At tenths of the axis, in the labels the x-y axes print.
        ticks.labels = CKTickLabels::Texts(
            values.min / values.divisor, values.max / values.divisor, step, resolution / values.divisor, 0);
        for (size_t i = 0; i < ticks.labels.size(); ++i)
            ticks.fractions.push_back(static_cast<double>(i) * step / 10.0);
        return ticks;
    }
    // Asks for 10 / step + 1 ticks: step 2 asks for 6, step 10 for 2.
    const std::vector<double> at = CKAxisScale::NiceTicks(values.min, values.max, 10 / step + 1, resolution);
    if (at.empty())
        return ticks;
    // The spacing of the first two ticks sets the decimals; a single tick falls back to the whole
    // span.
    const double tickStep = at.size() > 1 ? at[1] - at[0] : span;
    const int decimals
        = CKAxisScale::GetTickDecimals(at[0] / values.divisor, tickStep / values.divisor, resolution / values.divisor);
    for (double value : at) {
        ticks.labels.push_back(CKCFormat::FormatShownW("%.*f", decimals, value / values.divisor));
        // A zero span puts every tick at the axis's start instead of dividing by zero.
        ticks.fractions.push_back(span != 0.0 ? (value - values.min) / span : 0.0);
    }
    return ticks;
}

void CWImagePlotPainter::FreqAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
    double start, double stop, bool grid, int color) const
{
    std::wstring caption;
    double divisor = 1.0;
    try {
        CKAxisScale::MakeAxisLabel(AXIS_FREQ, start, stop, caption, divisor);
    } catch (CKError&) {
        return; // a failing axis is left out
    }
    const int width = plot.right - plot.left;
    // The caption is added before the 1e12 Hz check below, so a far-off axis still keeps its
    // caption.
    layout.groups.push_back({ CWImagePlotLayout::kCaptionRank,
        { { { caption, (axisRect.left + axisRect.right) / 2, axisRect.bottom - metrics.height() - metrics.descent(),
              CWPlotText::kCenter, CWPlotText::kTop, color } },
            QPoint(1, 0), std::max(width / 2, 0) } });
    if (std::fabs(start) > 1e12 || std::fabs(stop) > 1e12)
        return;
    const AxisValues values { start, stop, divisor, true, false };
    // A 400-pixel-wide plot starts at step 2 (a label every fifth of the width); the loop below
    // coarsens the step while labels crowd, and step 10 is accepted even when crowded.
    int step = width <= 100 ? 10 : width <= 300 ? 5 : width <= 500 ? 2 : 1;
    std::vector<CWPlotText> labels;
    std::vector<int> xs;
    for (;; step = CKAxisScale::CoarserStep(step)) {
        const Ticks ticks = MakeTicks(values, step);
        labels.clear();
        xs.clear();
        for (size_t i = 0; i < ticks.labels.size(); ++i) {
            // Each tick is rounded from the plot's left edge, so fraction 1 lands on plot.right.
            xs.push_back(Round(plot.left + ticks.fractions[i] * width));
            labels.push_back({ ticks.labels[i], xs.back(), axisRect.top + 5, CWPlotText::kCenter, CWPlotText::kTop, color });
        }
        if (step == 10 || !CWTextFit::Crowded(labels, metrics, true))
            break;
    }
    // Grid lines go only at the ticks the loop settled on; each label is its own group, so one
    // that finds no room is dropped without its neighbours.
    for (size_t i = 0; i < labels.size(); ++i) {
        if (grid)
            layout.gridLines.emplace_back(xs[i], plot.bottom, xs[i], plot.top);
        layout.groups.push_back({ CWImagePlotLayout::kLabelRank, { { labels[i] } } });
    }
}

void CWImagePlotPainter::VerticalAxis(CWImagePlotLayout& layout, const CKRect& plot, const CKRect& axisRect,
    const std::wstring& caption, const AxisValues& values, bool grid, int color) const
{
    const int height = plot.bottom - plot.top;
    if (!caption.empty())
        layout.groups.push_back({ CWImagePlotLayout::kCaptionRank,
            { { { caption, axisRect.left, (axisRect.top + axisRect.bottom) / 2, CWPlotText::kCenter, CWPlotText::kTop,
                  color, true } },
                QPoint(0, 1), std::max(height / 2, 0) } });
    // A 200-pixel-high plot uses step 2; there is no crowding loop here, so the step chosen by
    // height is the one used.
    int step = height <= 80 ? 10 : height <= 130 ? 5 : height <= 230 ? 2 : 1;
    const Ticks ticks = MakeTicks(values, step);
    for (size_t i = 0; i < ticks.labels.size(); ++i) {
        // y grows downwards, so the axis minimum lies at plot.bottom; the baseline half an ascent
        // below centres the label on its tick.
        const int y = Round(plot.bottom - ticks.fractions[i] * height);
        if (grid)
            layout.gridLines.emplace_back(plot.left, y, plot.right, y);
        layout.groups.push_back({ CWImagePlotLayout::kLabelRank,
            { { { ticks.labels[i], axisRect.right - 3, y + metrics.ascent() / 2, CWPlotText::kRight,
                CWPlotText::kBaseline, color } } } });
    }
}

void CWImagePlotPainter::ScaleLabels(
    CWImagePlotLayout& layout, const CKRect& scale, int x, double min, double max, int color) const
{
    const int height = scale.bottom - scale.top;
    const AxisValues values { min, max, 1.0, false, false };
    std::vector<CWPlotText> labels;
    // Starts at fifths and coarsens while any label reaches left of the clearance margin or labels
    // crowd; step 10 is kept regardless.
    for (int step = 2;; step = CKAxisScale::CoarserStep(step)) {
        const Ticks ticks = MakeTicks(values, step);
        labels.clear();
        bool inside = true;
        for (size_t i = 0; i < ticks.labels.size(); ++i) {
            const int y = Round(scale.bottom - ticks.fractions[i] * height) + metrics.ascent() / 2;
            labels.push_back({ ticks.labels[i], x, y, CWPlotText::kRight, CWPlotText::kBaseline, color });
            inside = inside && CWTextFit::Box(labels.back(), metrics).left() >= CWTextFit::kClearance;
        }
        if (step == 10 || (inside && !CWTextFit::Crowded(labels, metrics, false)))
            break;
    }
    for (const CWPlotText& label : labels)
        layout.groups.push_back({ CWImagePlotLayout::kLabelRank, { { label } } });
}

void CWImagePlotPainter::Notations(CWImagePlotLayout& layout, const CKRect& rbwRect, const CKRect& spanRect,
    double rbw, double span, int color) const
{
    // The frequency goes one text height below its name, so each notation takes two lines.
    const int line = metrics.height();
    // Where a short canvas has no room at its own place, a notation moves
    // up or down its column to the nearest free place.
    const auto notation = [&](const wchar_t* name, double hz, const CKRect& rect) {
        layout.groups.push_back({ CWImagePlotLayout::kNotationRank,
            { { { name, rect.left, rect.top, CWPlotText::kLeft, CWPlotText::kTop, color },
                  { FrequencyText(hz), rect.left, rect.top + line, CWPlotText::kLeft, CWPlotText::kTop, color } },
                QPoint(0, 1), rect.top } });
    };
    notation(L"RBW", rbw, rbwRect);
    notation(L"Span", span, spanRect);
}

std::vector<CWPlotText> CWImagePlotPainter::Fit(const CWImagePlotLayout& layout, const CKRect& canvas) const
{
    // Pointers into the layout avoid copying the groups; stable_sort keeps groups of equal rank in
    // the order they were added, so earlier ones get first claim on room.
    std::vector<const std::pair<int, CWTextGroup>*> ranked;
    for (const auto& group : layout.groups)
        ranked.push_back(&group);
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    CWTextFit fit(canvas, metrics);
    for (const auto* group : ranked)
        fit.Place(group->second);
    return fit.Placed();
}

std::vector<CWPlotText> CWImagePlotPainter::Draw(QPainter& painter, const CWImagePlotLayout& layout,
    const CKRect& canvas, bool widePen) const
{
    // With widePen the line is one logical unit wide and scales with the painter's transform;
    // otherwise a cosmetic zero-width pen draws one device pixel whatever the transform.
    QPen gridPen(QColor::fromRgb(gridColor), widePen ? 1 : 0);
    gridPen.setCosmetic(!widePen);
    // Flat caps stop each line at its end points, so a grid line does not reach past plot.top or
    // plot.right.
    gridPen.setCapStyle(Qt::FlatCap);
    painter.setPen(gridPen);
    for (const QLine& line : layout.gridLines)
        painter.drawLine(line);
    // Transparent mode keeps the texts from painting a background box over the image and grid.
    painter.setBackgroundMode(Qt::TransparentMode);
    std::vector<CWPlotText> texts = Fit(layout, canvas);
    for (const CWPlotText& text : texts) {
        painter.setPen(QColor::fromRgb(CWColors::GetRGBColor(text.color)));
        text.Draw(painter, font, metrics);
    }
    return texts;
}
