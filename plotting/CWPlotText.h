#pragma once

#include <string>

#include <QRect>

class QPainter;
class QFont;
class CWTextMetrics;

// One text of a plot as it is laid out: the text, its reference point, how
// the text sits on that point and its palette colour. Painters build lists
// of these and then draw them, so the layout can be checked without pixels.
struct CWPlotText
{
    enum HAlign { kLeft, kCenter, kRight };
    enum VAlign { kTop, kBaseline, kBottom };

    std::wstring text;
    int x = 0;
    int y = 0;
    HAlign hAlign = kLeft;
    VAlign vAlign = kTop;
    int color = 0;
    // Runs upwards (the reference point then lies on the rotated box).
    bool vertical = false;

    bool operator==(const CWPlotText& other) const = default;

    // Draws the text in the painter's current pen, background mode and
    // background, with the given font, placed by the given metrics; in
    // opaque mode on its line's whole cell (Cell) filled with the background.
    void Draw(QPainter& painter, const QFont& font, const CWTextMetrics& metrics) const;
    // The text's line cell: its box (CWTextFit::Box) with the font's whole
    // ascent and descent across the text.
    QRect Cell(const CWTextMetrics& metrics) const;
};
