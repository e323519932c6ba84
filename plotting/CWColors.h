#pragma once

#include <QRgb>

// The fixed palette of the plots: every colour of a plot is an index 0-17
// into it.
class CWColors
{
public:
    CWColors() = delete;

    static constexpr int kNumColors = 18;

    // The colour of a palette index as an opaque QRgb; an index outside 0-17
    // throws "Invalid color.".
    static QRgb GetRGBColor(int index);
};
