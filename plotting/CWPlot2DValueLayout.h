#pragma once

#include <string>

// Where the value pop-up of a plot window goes and what it says: the pure
// arithmetic of the pop-up, without the widget.
class CWPlot2DValueLayout
{
public:
    CWPlot2DValueLayout() = delete;

    // The pop-up's size and its text positions (the y line at (10, 4), the x
    // line at (10, text ascent + 7)).
    static constexpr int kWidth = 185;
    static constexpr int kHeight = 43;
    static constexpr int kTextLeft = 10;
    static constexpr int kFirstLineTop = 4;
    static constexpr int kSecondLineGap = 7;

    struct Position
    {
        int left = 0;
        int top = 0;
        bool operator==(const Position& other) const = default;
    };

    // The top-left corner of a pop-up of the given size shown for the point
    // (x, y) of a parent whose client area is parentHeight high: to the left
    // of the point with a 12-pixel gap (to the right at x + 13 when that
    // would leave the parent), centred on y but not above 1, and moved up to
    // end one pixel above the parent's bottom.
    static Position ShowAt(int x, int y, int width, int height, int parentHeight);

    // One line of the pop-up: the value caption of the axis type and the
    // value in its unit ("Time (msec) = 1.500000000").
    static std::wstring ValueLine(int axisType, double value, bool isXLine);
};
