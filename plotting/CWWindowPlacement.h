#pragma once

#include <optional>

#include "core/CKRect.h"

// Where a plot window's owner puts its window, whatever the order in which
// rectangles, bounds and the view's reports reach it.
//
// It keeps the rectangle last asked for (Arrange Windows, a recalled
// "Window rect", where the user left the window) apart from the bounds, and
// places the window at that rectangle kept inside the bounds: left and top
// at or beyond the bounds', width and height at most theirs. A rectangle
// that comes before the bounds of the area it was made for is placed again
// when they come; bounds never cut down a rectangle asked for after them.
// So the window ends where the last rectangle asked for puts it within the
// last bounds.
//
// Each placement has a number, one more than the one before. The view
// applies placements in order and reports a change of the user's with the
// number of the placement it had applied last. A report made before the view
// applied the latest placement is stale (that placement will override it)
// and is dropped, and so is a report of the placement itself (its echo).
//
// A placement of the rectangle asked for brings a maximised window back to
// normal there: it is what was asked for last. A placement the bounds make
// leaves a maximised window maximised (it fills the area whatever its size)
// and is where the window goes when restored.
class CWWindowPlacement
{
public:
    // A geometry for the view, in the coordinates of the rectangles.
    struct Placement {
        CKRect rect;
        unsigned number = 0;
        bool asked = false;  // the rectangle asked for, not moved by the bounds

        bool operator==(const Placement& other) const = default;
    };

    // A rectangle asked for: a new placement, also when the window is there
    // already (it overrides a change of the user's not yet reported).
    Placement Ask(const CKRect& rect);
    // New bounds: a placement when they move the window.
    std::optional<Placement> Bound(const CKRect& newBounds);
    // The view reports the window at rect, changed by the user after the
    // view applied placement number: a placement when the bounds move it on.
    std::optional<Placement> UserPlaced(const CKRect& rect, unsigned number);

    // Where the window is, or goes with the last placement.
    const CKRect& Shown() const { return shown; }

    // rect with its left and top edges at or beyond the bounds' and its
    // width and height at most theirs; empty bounds keep it as it is.
    static CKRect Clamp(const CKRect& rect, const CKRect& bounds);

private:
    Placement Place(bool askedFor);

    CKRect asked;
    CKRect bounds;
    CKRect shown;
    unsigned number = 0;
};
