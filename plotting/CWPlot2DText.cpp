// CWPlot2D: the texts around the plot (room beside the y labels, tick label
// groups, captions, legend, notations, the window's read-outs), placed so
// that none meets another, and drawn.

#include "plotting/CWPlot2D.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "plotting/CWPlot2DInternal.h"
#include "plotting/CWTextFit.h"

using namespace CWPlot2DInternal;

namespace {

// The step across the column of the search for room for a caption that
// has none at its place.
constexpr int kColumnStep = 2;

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

} // namespace

int CWPlot2D::WidestYLabel() const
{
    int widest = 0;
    for (const CWPlotText& label : YTickLabels())
        widest = std::max(widest, horzMetrics.Advance(QString::fromStdWString(label.text)));
    return widest;
}

int CWPlot2D::FirstXLabelHalfWidth() const
{
    std::wstring first;
    if (logX) {
        const std::vector<double> decades = Decades(xMin, xMax);
        if (!decades.empty())
            first = CKCFormat::FormatShownW("1e%d", static_cast<int>(std::lround(std::log10(decades.front()))));
    } else {
        const std::vector<CWPlotText> labels = LinearTickLabels(true, 1);
        if (!labels.empty())
            first = labels.front().text;
    }
    return horzMetrics.Advance(QString::fromStdWString(first)) / 2;
}

bool CWPlot2D::CaptionReachesXLabels() const
{
    const int above = plotRect.bottom + 6 - drawRect.top - 2 * CWTextFit::kClearance - 1;
    return horzMetrics.Advance(QString::fromStdWString(yCaption)) > above;
}

int CWPlot2D::NotationsBesideLabels(bool& captionBetween) const
{
    // Level with the labels, or with the rows a caption too long to dodge
    // a line covers wherever it slides.
    const int length = horzMetrics.Advance(QString::fromStdWString(yCaption)) + 2 * CWTextFit::kClearance;
    const int labelsTop = std::min(plotRect.top - horzMetrics.ascent(), drawRect.bottom - length);
    const int labelsBottom = std::max(plotRect.bottom + horzMetrics.ascent(), drawRect.top + length);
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
    // No room for a caption longer than the drawing is high: it shows nowhere.
    const bool captionShows = horzMetrics.Advance(QString::fromStdWString(yCaption)) + 2 * CWTextFit::kClearance
        <= drawRect.bottom - drawRect.top;
    const int caption = captionShows ? CWTextFit::kClearance + horzMetrics.ascent() + horzMetrics.descent() : 0;
    int beside = captionBetween ? std::max(caption, notations) : notations + kTextGap + caption;
    // A side block stands in the notations' column, the caption right of both.
    const int block = SideBlock(leftLevel).right;
    if (block > 0)
        beside = std::max(notations, block - drawRect.left) + (captionShows ? kTextGap + caption : 0);
    // A caption too long to stand above the x labels also clears the x
    // axis's first label, which reaches left of the plot area.
    const int firstXLabel = CaptionReachesXLabels() ? FirstXLabelHalfWidth() + CWTextFit::kClearance : 0;
    return beside + std::max(kTextGap + WidestYLabel() + kYLabelGap, firstXLabel);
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
    const int block = SideBlock(leftLevel).right;
    if (block > 0)
        captionX = std::max(captionX, block + kTextGap + horzMetrics.ascent() + horzMetrics.descent());
    else if (!captionBetween)
        captionX = std::max(captionX, notations + kTextGap + horzMetrics.ascent() + horzMetrics.descent());
    if (!xLabels.texts.empty() && CaptionReachesXLabels())
        captionX = std::min(captionX, CWTextFit::Box(xLabels.texts.front(), horzMetrics).left() - CWTextFit::kClearance);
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
    Traced("CWPlot2D::PaintLegend", [&] { PaintPlacedTexts(painter, placedTexts.legend); });
}

// Draws texts the fit placed, each in its colour, with no background.
void CWPlot2D::PaintPlacedTexts(QPainter& painter, const std::vector<CWPlotText>& texts)
{
    PainterState state(painter);
    painter.setBackgroundMode(Qt::TransparentMode);
    for (const CWPlotText& text : texts)
        DrawPlotText(painter, text);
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

CWPlot2D::SideBlockParts CWPlot2D::SideBlock(int) const
{
    return {};
}

CWPlot2D::PlacedTextSet CWPlot2D::FitTexts() const
{
    PlacedTextSet set;
    CWTextFit fit(drawRect, horzMetrics);
    const auto place = [&](const CWTextGroup& group, std::vector<CWPlotText>& into) {
        const std::vector<CWPlotText> placed = fit.Place(group);
        into.insert(into.end(), placed.begin(), placed.end());
        return !placed.empty();
    };
    const SideBlockParts side = SideBlock(leftLevel);
    for (const QRect& box : side.boxes)
        fit.Reserve(box);
    // In order of importance: the axes' labels, what the window shows of
    // its own (and a side block's labels), the notations, the captions, the
    // legend, the memory marks; nothing on a side block's boxes.
    // Each tick label on its own: one that meets a label of the other axis
    // at the corner, or the edge, is left out without its neighbours.
    const std::vector<CWTextGroup> ticks = TickLabelGroups();
    for (const CWTextGroup* labels : {&ticks[0], &ticks[2]})
        for (const CWPlotText& label : labels->texts)
            place({{label}}, set.tickLabels);
    std::vector<CWTextGroup> window;
    AddWindowTexts(window);
    window.insert(window.end(), side.labels.begin(), side.labels.end());
    for (const CWTextGroup& group : window)
        place(group, set.window);
    const std::vector<CWTextGroup> notations = NotationGroups();
    for (size_t i = 0; i + 1 < notations.size(); ++i)
        place(notations[i], set.notations);
    place(ticks[1], set.tickLabels);
    // A vertical caption with no room at its own place stands where it
    // finds room in the column left of the plot area (searched in steps).
    const auto placeInColumn = [&](const CWTextGroup& caption, std::vector<CWPlotText>& into) {
        if (caption.texts.empty() || place(caption, into))
            return;
        CWPlotText moved = caption.texts.front();
        const int width = CWTextFit::Box(moved, horzMetrics).width();
        for (int x = drawRect.left + CWTextFit::kClearance + 1 + width; x <= plotRect.left; x += kColumnStep) {
            moved.x = x;
            const std::vector<CWPlotText> placed = fit.PlaceAlongY(moved);
            if (!placed.empty()) {
                into.insert(into.end(), placed.begin(), placed.end());
                return;
            }
        }
    };
    placeInColumn(ticks[3], set.tickLabels);
    for (const CWTextGroup& caption : side.captions)
        placeInColumn(caption, set.window);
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
    Traced("CWPlot2D::PaintNotations", [&] { PaintPlacedTexts(painter, placedTexts.notations); });
}
