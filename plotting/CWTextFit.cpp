#include "plotting/CWTextFit.h"

#include <QString>

#include <cstdlib>
#include <optional>

#include "plotting/CWTextMetrics.h"

#include <algorithm>

CWTextFit::CWTextFit(const CKRect& canvasRect, const CWTextMetrics& fitMetrics)
    : canvas(canvasRect.left, canvasRect.top, canvasRect.right - canvasRect.left, canvasRect.bottom - canvasRect.top)
    , metrics(fitMetrics)
    , space(std::max(fitMetrics.Advance(QStringLiteral(" ")), kClearance))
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

std::optional<std::pair<int, int>> CWTextFit::BlockedMoves(const Taken& box, const Taken& other) const
{
    const QRect& a = box.box;
    const QRect& b = other.box;
    if (a.isEmpty() || b.isEmpty())
        return std::nullopt;
    const auto within = [&](int reach) { return a.left() - reach <= b.right() && a.right() + reach >= b.left(); };
    // Within the clearance across: every move that brings the boxes within
    // it down the canvas too.
    if (within(kClearance))
        return std::pair(b.top() - a.bottom() - kClearance, b.bottom() - a.top() + kClearance);
    // Two texts running across, nearer than a space: every move that puts
    // them on a common row.
    if (box.across && other.across && within(space))
        return std::pair(b.top() - a.bottom(), b.bottom() - a.top());
    return std::nullopt;
}

// Moved by offset: inside the canvas and clear of every taken box, and
// clear of the group's own.
bool CWTextFit::IsFree(const std::vector<Taken>& group, QPoint offset) const
{
    const QRect inside = canvas.adjusted(kClearance, kClearance, -kClearance, -kClearance);
    for (size_t i = 0; i < group.size(); ++i) {
        const Taken moved { group[i].box.translated(offset), group[i].across };
        if (!inside.contains(moved.box))
            return false;
        for (const Taken& other : taken) {
            const auto blocked = BlockedMoves(moved, other);
            if (blocked && blocked->first <= 0 && blocked->second >= 0)
                return false;
        }
        for (size_t j = i + 1; j < group.size(); ++j)
            if (group[i].box.intersects(group[j].box))
                return false;
    }
    return true;
}

std::vector<CWPlotText> CWTextFit::Place(const CWTextGroup& group)
{
    const CWTextMetrics& m = group.metrics ? *group.metrics : metrics;
    std::vector<Taken> own;
    for (const CWPlotText& text : group.texts)
        own.push_back({ Box(text, m), !text.vertical });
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
            for (const Taken& box : own)
                taken.push_back({ box.box.translated(offset), box.across });
            placed.insert(placed.end(), shifted.begin(), shifted.end());
            return shifted;
        }
    }
    return {};
}

std::vector<CWPlotText> CWTextFit::PlaceAlongY(const CWPlotText& text)
{
    const Taken own { Box(text, metrics), !text.vertical };
    const QRect inside = canvas.adjusted(kClearance, kClearance, -kClearance, -kClearance);
    // The moves that keep the box on the canvas, and those that bring it
    // too near a box placed before (each a range of moves).
    const int lowest = inside.top() - own.box.top();
    const int highest = inside.bottom() - own.box.bottom();
    if (own.box.left() < inside.left() || own.box.right() > inside.right() || lowest > highest)
        return {};
    std::vector<std::pair<int, int>> blocked;
    for (const Taken& other : taken)
        if (const auto moves = BlockedMoves(own, other))
            blocked.push_back(*moves);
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
    taken.push_back({ own.box.translated(0, *best), own.across });
    placed.push_back(moved);
    return { moved };
}
