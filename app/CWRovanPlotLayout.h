#pragma once

#include <array>
#include <vector>

#include "app/CWRovanPlotKinds.h"
#include "core/CKRect.h"

// Where Arrange Windows puts the plot windows.
//
// Each plot set with at least one visible window gets a column, from the left
// in set order; each plot kind visible in at least one set gets a row. Within
// a column the set's visible windows are stacked from the top without gaps in
// the kind order time domain, spectrum, persistence, spectrogram, find
// signal. Column width = area width / columns, row height = area height /
// rows (whole-number divisions); each window keeps a one-pixel margin, so
// column m spans left + m*w + 1 .. left + m*w + w - 1 and row r top + r*h + 1
// .. top + r*h + h - 1 (right and bottom as CKRect's, one past the last pixel).
// Hidden windows get no placement; with nothing visible there is none.
class CWRovanPlotLayout
{
public:
    // visible[set index][kind], kind indexed by CWRovanPlotKind.
    using Visibility = std::array<std::array<bool, kRovanNumPlotKinds>, kRovanNumPlotSets>;

    struct Placement {
        int setIndex;
        CWRovanPlotKind kind;
        CKRect rect;

        bool operator==(const Placement& other) const = default;
    };

    static std::vector<Placement> Arrange(const Visibility& visible, const CKRect& area);
};
