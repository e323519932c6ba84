#pragma once

#include <string>

#include "core/CKRect.h"

class CKError;
class QPainter;

// The one line a plot window shows at the top of its plot area while its
// settings are refused by its computation, over the last picture it could
// draw, so the user sees why the plot no longer follows the data.
class CWRefusalLine
{
public:
    CWRefusalLine() = delete;

    // "Settings refused: " and the first line of the error's message.
    static std::wstring TextOf(const CKError& error);
    // White text on a dark red band inside the top of plotArea, cut with an
    // ellipsis when the area is too narrow.
    static void Draw(QPainter& painter, const CKRect& plotArea, const std::wstring& text);
};
