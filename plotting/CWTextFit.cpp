#include "plotting/CWTextFit.h"

#include <QString>

#include <cstdlib>
#include <optional>

#include "plotting/CWTextMetrics.h"

#include <algorithm>

CWTextFit::CWTextFit(const CKRect& canvasRect, const CWTextMetrics& fitMetrics)
    : canvas(canvasRect.left, canvasRect.top, canvasRect.right - canvasRect.left, canvasRect.bottom - canvasRect.top)
    , metrics(fitMetrics)
{
}

namespace {

// Whether a text has a glyph that reaches below the baseline in the plots'
// fonts; figures, capitals and most letters do not, so a label of figures
// needs no room under its baseline.
bool Descends(const std::wstring& text)
{
    return text.find_first_of(L"gjpqy$@JQ[]{}|_(),;\u00B5") != std::wstring::npos;
}

} // namespace

QRect CWTextFit::Box(const CWPlotText& text, const CWTextMetrics& metrics)
{
    const int advance = metrics.Advance(QString::fromStdWString(text.text));
    // Along the text: where it starts from the reference point; across it:
    // where its baseline lies (CWPlotText::Draw places it the same way).
    int along = 0;
    if (text.hAlign == CWPlotText::kCenter)
        along = -advance / 2;
    else if (text.hAlign == CWPlotText::kRight)
        along = -advance;
    int baseline = 0;
    if (text.vAlign == CWPlotText::kTop)
        baseline = metrics.ascent();
    else if (text.vAlign == CWPlotText::kBottom)
        baseline = -metrics.descent();
    const int height = metrics.ascent() + (Descends(text.text) ? metrics.descent() : 0);
    if (!text.vertical)
        return QRect(text.x + along, text.y + baseline - metrics.ascent(), advance, height);
    // Turned a quarter to the left: "along" runs up the screen and the
    // glyphs' top faces left.
    return QRect(text.x + baseline - metrics.ascent(), text.y - along - advance, height, advance);
}

bool CWTextFit::Crowded(const std::vector<CWPlotText>& labels, const CWTextMetrics& metrics, bool alongX)
{
    constexpr int kGap = 6;
    for (size_t i = 1; i < labels.size(); ++i) {
        const QRect a = Box(labels[i - 1], metrics);
        const QRect b = Box(labels[i], metrics);
        if (alongX ? a.right() + kGap >= b.left() && b.right() + kGap >= a.left()
                   : a.bottom() + kGap >= b.top() && b.bottom() + kGap >= a.top())
            return true;
    }
    return false;
}

// Moved by offset: inside the canvas and clear of every placed box, each by
// the clearance, and clear of the group's own.
bool CWTextFit::IsFree(const std::vector<QRect>& group, QPoint offset) const
{
    const QRect inside = canvas.adjusted(kClearance, kClearance, -kClearance, -kClearance);
    for (size_t i = 0; i < group.size(); ++i) {
        const QRect box = group[i].translated(offset);
        if (!inside.contains(box))
            return false;
        const QRect reach = box.adjusted(-kClearance, -kClearance, kClearance, kClearance);
        for (const QRect& taken : boxes)
            if (reach.intersects(taken))
                return false;
        for (size_t j = i + 1; j < group.size(); ++j)
            if (group[i].intersects(group[j]))
                return false;
    }
    return true;
}

std::vector<CWPlotText> CWTextFit::Place(const CWTextGroup& group)
{
    const CWTextMetrics& m = group.metrics ? *group.metrics : metrics;
    std::vector<QRect> own;
    for (const CWPlotText& text : group.texts)
        own.push_back(Box(text, m));
    for (int n = 0; n <= group.maxSlide; ++n) {
        for (int sign : {1, -1}) {
            if (n == 0 && sign < 0)
                continue;
            const QPoint offset = group.slide * (n * sign);
            if (!IsFree(own, offset))
                continue;
            std::vector<CWPlotText> shifted = group.texts;
            for (CWPlotText& text : shifted) {
                text.x += offset.x();
                text.y += offset.y();
            }
            for (const QRect& box : own)
                boxes.push_back(box.translated(offset));
            placed.insert(placed.end(), shifted.begin(), shifted.end());
            return shifted;
        }
    }
    return {};
}

std::vector<CWPlotText> CWTextFit::PlaceAlongY(const CWPlotText& text)
{
    const QRect own = Box(text, metrics);
    const QRect inside = canvas.adjusted(kClearance, kClearance, -kClearance, -kClearance);
    // The moves that keep the box on the canvas, and those that bring it
    // within the clearance of a box placed before (each a range of moves).
    const int lowest = inside.top() - own.top();
    const int highest = inside.bottom() - own.bottom();
    if (own.left() < inside.left() || own.right() > inside.right() || lowest > highest)
        return {};
    std::vector<std::pair<int, int>> blocked;
    for (const QRect& taken : boxes)
        if (!taken.isEmpty() && own.left() - kClearance <= taken.right() && own.right() + kClearance >= taken.left())
            blocked.emplace_back(taken.top() - own.bottom() - kClearance, taken.bottom() - own.top() + kClearance);
    const auto isFree = [&](int move) {
        return move >= lowest && move <= highest
            && std::none_of(blocked.begin(), blocked.end(), [&](const auto& b) { return move >= b.first && move <= b.second; });
    };
    // The nearest free move is no move, an end of the canvas's range, or
    // just beyond a blocked range.
    std::vector<int> candidates { 0, lowest, highest };
    for (const auto& [low, high] : blocked) {
        candidates.push_back(low - 1);
        candidates.push_back(high + 1);
    }
    std::optional<int> best;
    for (const int move : candidates)
        if (isFree(move) && (!best || std::abs(move) < std::abs(*best)))
            best = move;
    if (!best)
        return {};
    CWPlotText moved = text;
    moved.y += *best;
    boxes.push_back(own.translated(0, *best));
    placed.push_back(moved);
    return { moved };
}
