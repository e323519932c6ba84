#pragma once

// A rectangle in window coordinates: left and top inside, right and bottom
// one past the last column and row (so the width is right - left).
struct CKRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const CKRect& other) const = default;
};
