/*
 * Keeps the asked rectangle, the bounds and the shown rectangle apart. It issues a numbered
 * placement when a rectangle is asked for, or when clamping to the bounds changes the shown
 * rectangle.
 */
#include "plotting/CWWindowPlacement.h"

#include <algorithm>

CWWindowPlacement::Placement CWWindowPlacement::Ask(const CKRect& rect)
{
    asked = rect;
    return Place(true);
}

std::optional<CWWindowPlacement::Placement> CWWindowPlacement::Bound(const CKRect& newBounds)
{
    bounds = newBounds;
    if (Clamp(asked, bounds) == shown)
        return std::nullopt;
    return Place(false);
}

std::optional<CWWindowPlacement::Placement> CWWindowPlacement::UserPlaced(const CKRect& rect, unsigned reported)
{
    if (reported != number || rect == shown)
        return std::nullopt;
    asked = rect;
    shown = rect;
    if (Clamp(asked, bounds) == shown)
        return std::nullopt;
    return Place(false);
}

CWWindowPlacement::Placement CWWindowPlacement::Place(bool askedFor)
{
    shown = Clamp(asked, bounds);
    // The number is incremented before use, so the first placement is number 1.
    return { shown, ++number, askedFor };
}

CKRect CWWindowPlacement::Clamp(const CKRect& rect, const CKRect& bounds)
{
    // Degenerate bounds, such as a zero or negative width, leave rect as it is.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        return rect;
    const int left = std::max(rect.left, bounds.left);
    const int top = std::max(rect.top, bounds.top);
    // For example, rect (50,0,850,300) in bounds (0,0,600,400) gives left 50 and width
    // min(800,600)=600, so the result is (50,0,650,300).
    const int width = std::min(rect.right - rect.left, bounds.right - bounds.left);
    const int height = std::min(rect.bottom - rect.top, bounds.bottom - bounds.top);
    return { left, top, left + width, top + height };
}
