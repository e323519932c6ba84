#pragma once

#include <QPoint>
#include <QRect>

#include <optional>
#include <utility>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWPlotText.h"

class CWTextMetrics;

// Texts that are shown together or not at all, and how far they may move
// to find room: up to maxSlide steps of slide, either way.
struct CWTextGroup
{
    CWTextGroup(std::vector<CWPlotText> groupTexts = {}, QPoint groupSlide = {}, int groupMaxSlide = 0,
        const CWTextMetrics* groupMetrics = nullptr)
        : texts(std::move(groupTexts))
        , slide(groupSlide)
        , maxSlide(groupMaxSlide)
        , metrics(groupMetrics)
    {
    }

    std::vector<CWPlotText> texts;
    QPoint slide;
    int maxSlide;
    // The metrics of the group's font; the fit's own when null.
    const CWTextMetrics* metrics;
};

// Places the texts of a plot so that no text covers or touches another and
// none is cut by the edge of the canvas (where a toolbar may dock). Texts
// come in groups (the labels of an axis, the lines of a notation), offered in
// order of importance: a group is placed whole, at its own position or moved
// along the direction it may slide, or left out whole when it fits nowhere.
// A group's box keeps kClearance free pixels from the boxes of every other
// group and from the canvas edge, and a text running across keeps a space's
// width (of the fit's font) from every other such text on its rows, so that
// two texts never read as one; the lines of one group only never overlap.
class CWTextFit
{
public:
    static constexpr int kClearance = 1;

    CWTextFit(const CKRect& canvas, const CWTextMetrics& metrics);

    // The box a text covers when drawn with these metrics: its advance by
    // the font's ascent, and its descent when a glyph of the text reaches
    // below the baseline, turned for a text that runs upwards.
    static QRect Box(const CWPlotText& text, const CWTextMetrics& metrics);

    // Whether neighbouring texts of a list (labels along an axis) come
    // closer than a small gap across (alongX) or down the canvas.
    static bool Crowded(const std::vector<CWPlotText>& labels, const CWTextMetrics& metrics, bool alongX);

    // Places a group at the first free place among its own position and the
    // positions moved by 1, -1, 2, -2 ... up to maxSlide times its slide.
    // Returns the texts as placed, or nothing when the group fits nowhere.
    std::vector<CWPlotText> Place(const CWTextGroup& group);
    // Places one text at the free place nearest its own up or down the
    // canvas, however far; nothing when there is none.
    std::vector<CWPlotText> PlaceAlongY(const CWPlotText& text);
    // Keeps a box that is no text (a colour scale) free of the texts placed after.
    void Reserve(const QRect& box) { taken.push_back({ box, false }); }

    // The placed texts in placing order.
    const std::vector<CWPlotText>& Placed() const { return placed; }

private:
    // A box the texts placed after keep clear of; across: a text running
    // across, which keeps a space from the others on its rows.
    struct Taken
    {
        QRect box;
        bool across;
    };

    // The moves of a box up or down the canvas (a range, inclusive) that
    // bring it too near another; none when no move does.
    std::optional<std::pair<int, int>> BlockedMoves(const Taken& box, const Taken& other) const;
    bool IsFree(const std::vector<Taken>& group, QPoint offset) const;

    QRect canvas;
    const CWTextMetrics& metrics;
    // Free pixels between texts on one row.
    int space;
    std::vector<CWPlotText> placed;
    std::vector<Taken> taken;
};
