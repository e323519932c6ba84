/*
 * Computes where a plot's value pop-up goes and what it says. ShowAt places a box beside a point
 * and keeps it within the parent's height. ValueLine pairs an axis caption with the value scaled
 * to that caption's unit.
 */
#include "plotting/CWPlot2DValueLayout.h"

#include <cmath>

#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "plotting/CKAxisScale.h"

CWPlot2DValueLayout::Position CWPlot2DValueLayout::ShowAt(int x, int y, int width, int height, int parentHeight)
{
    Position p;
    p.left = x - width - 12;
    if (p.left < 0)
        p.left = x + 13;
    // Integer centring: for y 100 and height 43 the top is 100 - 21 = 79.
    p.top = y - height / 2;
    if (p.top < 0)
        p.top = 1;
    // This test runs after the top clamp, so when the parent is shorter than the pop-up the bottom
    // rule wins.
    if (p.top + height > parentHeight)
        p.top = parentHeight - height - 1;
    return p;
}

std::wstring CWPlot2DValueLayout::ValueLine(int axisType, double value, bool isXLine)
{
    std::wstring caption;
    double scale = 1.0;
    CKAxisScale::MakeLabel(axisType, value, caption, scale);
    int decimals = 3;
    if (axisType == AXIS_TIME)
        decimals = 9;
    else if (axisType == AXIS_MAG_DBM)
        decimals = 2;
    else if (isXLine && axisType == AXIS_FREQ && std::fabs(value) > 1e9)
        decimals = 6;
    return CKCFormat::FormatShownW("%s = %.*f", CKUtf8::Encode(caption).c_str(), decimals, value / scale);
}
