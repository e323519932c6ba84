#include "plotting/CWImagePlotAxes.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/CKFormatUtils.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CKTickLabels.h"

namespace {

const wchar_t* const kScaleCaption = L"Magnitude (dBm)";
// The least height of a colour scale between the notations; a shorter one
// goes beside them.
constexpr int kLeastScaleHeight = 20;
// Between the scale's labels and the scale.
constexpr int kScaleLabelGap = 4;

std::wstring FrequencyText(double hz)
{
    wchar_t text[CKFormatUtils::kFrequencyTextSize] = {};
    CKFormatUtils::FormatFrequency(hz, text);
    return text;
}

} // namespace

CWImagePlotAxes::CWImagePlotAxes()
{
    autoScaleX = false;
    autoScaleY = false;
    hasData = true;
    xAxisType = AXIS_FREQ;
    xDataType[0] = kDoubleData;
}

void CWImagePlotAxes::SetFreqLimits(double start, double stop)
{
    xMin = start;
    xMax = stop;
}

void CWImagePlotAxes::SetYAxis(int type, double min, double max, bool doublePrecision)
{
    yAxisType = type;
    yMin = min;
    yMax = max;
    yDataType[0] = doublePrecision ? kDoubleData : kFloatData;
}

void CWImagePlotAxes::SetNotations(double rbw, double span)
{
    SetTopLeftNotation((L"RBW|" + FrequencyText(rbw)).c_str());
    SetBottomLeftNotation((L"Span|" + FrequencyText(span)).c_str());
    topLeftNotationOn = true;
    bottomLeftNotationOn = true;
}

void CWImagePlotAxes::ClearNotations()
{
    topLeftNotationOn = false;
    bottomLeftNotationOn = false;
}

void CWImagePlotAxes::SetColorScale(const QImage& image, double min, double max)
{
    scaleImage = image;
    scaleMin = min;
    scaleMax = max;
}

CWImagePlotAxes::LayoutInputs CWImagePlotAxes::Inputs(QSize canvas) const
{
    return { canvas, xMin, xMax, yMin, yMax, yAxisType, yDataType[0], topLeftNotationOn, bottomLeftNotationOn,
        topLeftNotation, bottomLeftNotation, scaleImage.cacheKey(), scaleMin, scaleMax, axesLabelColor, notationColor,
        backgroundColor, gridColor, gridOn };
}

CKRect CWImagePlotAxes::LayOut(QSize canvas)
{
    LayoutInputs inputs = Inputs(canvas);
    if (laidOut == inputs)
        return plotRect;
    drawRect = { 0, 0, canvas.width(), canvas.height() };
    scales.fill(std::nullopt);
    placedTexts.reset();
    // Kept only once the layout is done: one that failed is made again.
    laidOut.reset();
    ComputeAxes();
    laidOut = std::move(inputs);
    ++layoutCount;
    return plotRect;
}

std::vector<CWPlotText> CWImagePlotAxes::Draw(QPainter& painter)
{
    DrawGrid(painter);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    const QRect bar = ColorScaleRect();
    if (!bar.isEmpty()) {
        painter.drawImage(bar, scaleImage);
        // The frame, one pixel outside the scale all round.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(bar.adjusted(-1, -1, 0, 0));
    }
    painter.restore();
    if (!placedTexts)
        placedTexts = PlacedTexts();
    PaintPlacedTexts(painter, *placedTexts);
    return *placedTexts;
}

void CWImagePlotAxes::DrawGrid(QPainter& painter)
{
    if (!gridOn)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    PaintGrid(painter);
    painter.restore();
}

bool CWImagePlotAxes::ClearOf(const QRect& area) const
{
    if (!placedTexts)
        return false;
    // A smoothed glyph may reach a pixel past its cell.
    constexpr int kGlyphOverhang = 1;
    const QRect bar = ColorScaleRect();
    if (!bar.isEmpty() && bar.adjusted(-1, -1, 1, 1).intersects(area)) // with its frame
        return false;
    const CWTextMetrics& metrics = HorzFontMetrics();
    return std::none_of(placedTexts->begin(), placedTexts->end(), [&](const CWPlotText& text) {
        return text.Cell(metrics)
            .adjusted(-kGlyphOverhang, -kGlyphOverhang, kGlyphOverhang, kGlyphOverhang)
            .intersects(area);
    });
}

QRect CWImagePlotAxes::ColorScaleRect() const
{
    return ScaleAt(LeftLevel()).bar;
}

CWPlot2D::SideBlockParts CWImagePlotAxes::SideBlock(int level) const
{
    const Scale& scale = ScaleAt(level);
    SideBlockParts parts;
    if (scale.bar.isEmpty())
        return parts;
    parts.right = scale.right;
    // Each label on its own, as the axes' labels: one that finds no room
    // goes without its neighbours.
    for (const CWPlotText& label : scale.labels)
        parts.labels.push_back({ { label } });
    parts.captions.push_back({ scale.caption, QPoint(0, 1), drawRect.bottom - drawRect.top });
    parts.boxes.push_back(scale.bar.adjusted(-1, -1, 1, 1)); // with its frame
    return parts;
}

void CWImagePlotAxes::NotationRoom(int& top, int& bottom, int& right) const
{
    top = drawRect.top;
    bottom = drawRect.bottom;
    right = drawRect.left;
    const bool topLeft = topLeftNotationOn && !topLeftNotation.empty();
    const bool bottomLeft = bottomLeftNotationOn && !bottomLeftNotation.empty();
    const std::vector<CWTextGroup> groups = NotationGroups();
    for (size_t i = 0; i < groups.size() && i < (topLeft ? 1u : 0u) + (bottomLeft ? 1u : 0u); ++i) {
        const bool isTop = topLeft && i == 0;
        for (const CWPlotText& line : groups[i].texts) {
            if (isTop)
                top = std::max(top, line.y + kNotationLineHeight);
            else
                bottom = std::min(bottom, line.y);
            right = std::max(right, line.x + HorzFontMetrics().Advance(QString::fromStdWString(line.text)));
        }
    }
}

std::vector<CWPlotText> CWImagePlotAxes::ScaleLabels(int top, int bottom, int x) const
{
    const CWTextMetrics& metrics = HorzFontMetrics();
    const double resolution = CKAxisScale::LabelResolution(std::max(std::fabs(scaleMin), std::fabs(scaleMax)), false);
    std::vector<CWPlotText> labels;
    for (int step = 2;; step = CKAxisScale::CoarserStep(step)) {
        const std::vector<std::wstring> texts = CKTickLabels::Texts(scaleMin, scaleMax, step, resolution, 0);
        labels.clear();
        for (size_t i = 0; i < texts.size(); ++i) {
            const double k = static_cast<double>(i) * step;
            const int y = static_cast<int>(std::floor(bottom - k * (bottom - top) / 10.0 + 0.5)) + metrics.ascent() / 2;
            labels.push_back({ texts[i], x, y, CWPlotText::kRight, CWPlotText::kBaseline, axesLabelColor, false });
        }
        if (step == 10 || !CWTextFit::Crowded(labels, metrics, false))
            return labels;
    }
}

const CWImagePlotAxes::Scale& CWImagePlotAxes::ScaleAt(int level) const
{
    std::optional<Scale>& scale = scales[static_cast<size_t>(std::clamp(level, 0, kLeftLevels - 1))];
    if (!scale)
        scale = MakeScale(level);
    return *scale;
}

CWImagePlotAxes::Scale CWImagePlotAxes::MakeScale(int level) const
{
    Scale scale;
    if (scaleImage.isNull())
        return scale;
    const CWTextMetrics& metrics = HorzFontMetrics();
    const int captionLength = metrics.Advance(QString::fromStdWString(kScaleCaption));
    // Room for the caption at the first level, unless it is longer than the
    // canvas is high and shows nowhere.
    const bool withCaption
        = level == kLeftWhole && captionLength + 2 * CWTextFit::kClearance <= drawRect.bottom - drawRect.top;
    const bool withLabels = level <= kLeftNoYCaption;
    int freeTop = 0;
    int freeBottom = 0;
    int notations = 0;
    NotationRoom(freeTop, freeBottom, notations);
    // What the scale's ends need above and below it: half a label, or the frame.
    const int above = withLabels ? metrics.ascent() - metrics.ascent() / 2 : 1;
    const int below = withLabels ? metrics.ascent() / 2 : 1;
    const int clear = CWTextFit::kClearance + 1;
    const int captionWidth = metrics.ascent() + metrics.descent();
    // In the notations' column between them where the scale keeps its least
    // height there and its caption fits; otherwise beside them, until the
    // y caption has given way: then the notations give way to it too.
    const int band = freeBottom - freeTop - 2 * clear;
    const bool between = band - above - below >= kLeastScaleHeight && (!withCaption || captionLength <= band);
    int left = drawRect.left + CWTextFit::kClearance + 1;
    int top = drawRect.top;
    int bottom = drawRect.bottom;
    if (between) {
        top = freeTop + clear;
        bottom = freeBottom - clear;
    } else if (notations > drawRect.left && level < kLeftNoYCaption) {
        left = notations + kTextGap;
    }
    const int barTop = std::max(plotRect.top, top + above);
    const int barBottom = std::max(barTop + 1, std::min({ barTop + kScaleHeight, plotRect.bottom, bottom - below }));
    // The caption has its room left of the labels only at the first level;
    // at the others it still stands where it finds room in the column.
    scale.caption.push_back({ kScaleCaption, left + captionWidth, (barTop + barBottom) / 2, CWPlotText::kCenter,
        CWPlotText::kBottom, axesLabelColor, true });
    int x = left;
    if (withCaption)
        x += captionWidth + kTextGap;
    if (withLabels) {
        scale.labels = ScaleLabels(barTop, barBottom, x);
        int widest = 0;
        for (const CWPlotText& label : scale.labels)
            widest = std::max(widest, metrics.Advance(QString::fromStdWString(label.text)));
        for (CWPlotText& label : scale.labels)
            label.x = x + widest;
        x += widest + kScaleLabelGap;
    } else {
        x += 1; // the frame
    }
    scale.bar = QRect(x, barTop, kScaleWidth, barBottom - barTop);
    scale.right = x + kScaleWidth + 1;
    return scale;
}
