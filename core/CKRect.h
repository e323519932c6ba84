#pragma once

// A rectangle in window form: left and top inclusive, right and bottom
// exclusive (the width is right - left). Convert to a QRect, whose right and
// bottom are inclusive, only where it is drawn.
struct CKRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }

    bool operator==(const CKRect& other) const = default;
};
