#include "plotting/CWWindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Placement = CWWindowPlacement::Placement;

// What reaches a window's owner: a rectangle asked for, bounds, or the
// view's report of where the window is with the number of the placement the
// view had applied last.
struct Step {
    enum class Kind { Ask, Bound, Report } kind;
    CKRect rect;
    unsigned placement = 0;
};

Step Ask(CKRect rect) { return { Step::Kind::Ask, rect }; }
Step Bound(CKRect rect) { return { Step::Kind::Bound, rect }; }
Step Report(CKRect rect, unsigned placement) { return { Step::Kind::Report, rect, placement }; }

std::string Text(const CKRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x"
        + std::to_string(r.bottom - r.top);
}

const CKRect kOldArea { 0, 39, 640, 397 };
const CKRect kNewArea { 0, 39, 700, 417 };
const CKRect kSmallArea { 0, 39, 400, 300 };
const CKRect kArranged { 1, 95, 699, 187 };       // 698 x 92, made for the new area
const CKRect kInOldArea { 1, 95, 641, 187 };      // cut to the old area's width
const CKRect kInSmallArea { 1, 95, 401, 187 };
const CKRect kElsewhere { 10, 60, 410, 360 };
const CKRect kUserSpot { 30, 70, 330, 270 };      // where the user drags the window

// Rectangles, bounds and the view's reports in every order they can reach
// the owner: the view, applying each placement as it comes, ends where the
// last rectangle asked for lies within the last bounds (or where the user
// left it since), and the owner knows it.
TEST(CWWindowPlacementTest, TheLastRectangleAskedForWinsWhateverTheOrder)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        CKRect shown;
    } cases[] = {
        { "bounds before the rectangle", { Bound(kOldArea), Bound(kNewArea), Ask(kArranged) }, kArranged },
        { "the rectangle before the bounds of its area", { Bound(kOldArea), Ask(kArranged), Bound(kNewArea) },
            kArranged },
        { "the echo of the cut placement before the bounds come",
            { Bound(kOldArea), Ask(kArranged), Report(kInOldArea, 1), Bound(kNewArea) }, kArranged },
        { "the echo after the bounds came (stale)",
            { Bound(kOldArea), Ask(kArranged), Bound(kNewArea), Report(kInOldArea, 1) }, kArranged },
        { "smaller bounds after the rectangle", { Bound(kNewArea), Ask(kArranged), Bound(kSmallArea) }, kInSmallArea },
        { "the bounds grow back", { Bound(kNewArea), Ask(kArranged), Bound(kSmallArea), Bound(kNewArea) }, kArranged },
        { "a report of an earlier placement after a later one",
            { Ask(kElsewhere), Ask(kArranged), Report(kElsewhere, 1) }, kArranged },
        { "the user's move before the view had the last rectangle",
            { Ask(kElsewhere), Ask(kArranged), Report(kUserSpot, 1) }, kArranged },
        { "the same rectangle asked for again after an unreported move of the user's",
            { Ask(kArranged), Ask(kArranged), Report(kUserSpot, 1) }, kArranged },
        { "the user's move after the last rectangle", { Ask(kArranged), Report(kUserSpot, 1) }, kUserSpot },
        { "the user's move, then new bounds", { Ask(kElsewhere), Report(kUserSpot, 1), Bound(kOldArea) },
            { 30, 70, 330, 270 } },
        { "the user's move in bounds the owner has replaced",
            { Ask(kArranged), Bound(kNewArea), Report({ 400, 100, 1000, 400 }, 1), Bound(kSmallArea) },
            { 400, 100, 800, 361 } },
        { "a recalled rectangle after the arrangement", { Bound(kNewArea), Ask(kArranged), Ask(kElsewhere) },
            kElsewhere },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CWWindowPlacement placement;
        CKRect view;  // where the view has the window in the end
        unsigned lastNumber = 0;
        for (const Step& step : c.steps) {
            std::optional<Placement> placed;
            if (step.kind == Step::Kind::Ask) {
                placed = placement.Ask(step.rect);
            } else if (step.kind == Step::Kind::Bound) {
                placed = placement.Bound(step.rect);
            } else {
                // A report with the last number tells where the view is; an
                // older one was made before the view applied the last placement.
                if (step.placement == lastNumber)
                    view = step.rect;
                placed = placement.UserPlaced(step.rect, step.placement);
            }
            if (placed) {
                EXPECT_EQ(placed->number, lastNumber + 1);
                // Only the rectangle asked for brings a maximised window back to normal.
                EXPECT_EQ(placed->asked, step.kind == Step::Kind::Ask);
                lastNumber = placed->number;
                view = placed->rect;
            }
        }
        EXPECT_EQ(Text(view), Text(c.shown));
        EXPECT_EQ(Text(placement.Shown()), Text(c.shown));
    }
}

// The view's report of a change of the user's moves the window again only
// when the owner's bounds, newer than the view's, require it.
TEST(CWWindowPlacementTest, AReportMovesTheWindowOnlyWhenTheBoundsRequireIt)
{
    CWWindowPlacement placement;
    EXPECT_EQ(placement.Ask(kElsewhere), (Placement { kElsewhere, 1, true }));
    EXPECT_FALSE(placement.Bound(kNewArea));  // the window lies inside
    EXPECT_FALSE(placement.UserPlaced(kElsewhere, 1));  // its echo
    EXPECT_FALSE(placement.UserPlaced(kUserSpot, 1));
    EXPECT_EQ(placement.Shown(), kUserSpot);
    EXPECT_EQ(placement.UserPlaced({ 5, 10, 905, 110 }, 1), (Placement { { 5, 39, 705, 139 }, 2 }));
    EXPECT_FALSE(placement.UserPlaced({ 5, 39, 705, 139 }, 1));  // too late
}

TEST(CWWindowPlacementTest, ClampKeepsTheTopLeftAndTheSizeInsideTheBounds)
{
    const CKRect bounds { 10, 20, 310, 220 };
    const struct {
        CKRect rect;
        CKRect clamped;
    } cases[] = {
        { { 50, 50, 150, 150 }, { 50, 50, 150, 150 } },
        { { 0, 0, 100, 100 }, { 10, 20, 110, 120 } },
        { { 50, 50, 450, 300 }, { 50, 50, 350, 250 } },
        { { -5, 300, 495, 350 }, { 10, 300, 310, 350 } },  // only the top-left edges and the size
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(CWWindowPlacement::Clamp(c.rect, bounds)), Text(c.clamped));
    EXPECT_EQ(Text(CWWindowPlacement::Clamp({ -5, -5, 5, 5 }, {})), Text({ -5, -5, 5, 5 }));
}

} // namespace
