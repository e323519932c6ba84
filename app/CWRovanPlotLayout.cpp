/*
 * Computes the Arrange Windows grid from a visibility table. There is one column per plot set with
 * any visible window and one row per kind visible in any set. Each visible window gets one
 * rectangle.
 */
#include "app/CWRovanPlotLayout.h"

namespace {

bool AnyInSet(const CWRovanPlotLayout::Visibility& visible, int set)
{
    for (bool shown : visible[set])
        if (shown)
            return true;
    return false;
}

bool AnyOfKind(const CWRovanPlotLayout::Visibility& visible, int kind)
{
    for (const auto& set : visible)
        if (set[kind])
            return true;
    return false;
}

} // namespace

std::vector<CWRovanPlotLayout::Placement> CWRovanPlotLayout::Arrange(const Visibility& visible, const CKRect& area)
{
    // Example: sets 1 and 3 show windows, so columns is 2. Set 1 shows time domain and spectrum
    // and set 3 only find signal, so rows is 3. Set 3's find window still lands in row 0 of its
    // column.
    int columns = 0;
    for (int set = 0; set < kRovanNumPlotSets; ++set)
        columns += AnyInSet(visible, set) ? 1 : 0;
    int rows = 0;
    for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
        rows += AnyOfKind(visible, kind) ? 1 : 0;
    std::vector<Placement> placements;
    if (columns == 0 || rows == 0)
        return placements;

    // Integer division drops the remainder: a 1000-wide area with 3 columns gives w 333, leaving
    // the rightmost pixel unused.
    const int w = (area.right - area.left) / columns;
    const int h = (area.bottom - area.top) / rows;
    int column = 0;
    for (int set = 0; set < kRovanNumPlotSets; ++set) {
        if (!AnyInSet(visible, set))
            continue;
        const int x = area.left + column * w;
        int row = 0;
        for (CWRovanPlotKind kind : CWRovanPlotKinds::kLayoutOrder) {
            if (!visible[set][static_cast<int>(kind)])
                continue;
            const int y = area.top + row * h;
            // Each rectangle is inset by one pixel on every side of its cell, so neighbouring
            // windows are two pixels apart.
            placements.push_back({ set, kind, { x + 1, y + 1, x + w - 1, y + h - 1 } });
            ++row;
        }
        ++column;
    }
    return placements;
}
