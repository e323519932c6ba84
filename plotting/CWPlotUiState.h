#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CKRect.h"

// The rubber band a view draws while the user drags with the current tool.
enum class CWDragShape {
    None,
    Rectangle,       // both coordinates between the start and the pointer
    HorizontalBand,  // the x range, three pixels high at the start's y
    VerticalBand,    // the y range, three pixels wide at the start's x
};

// One item of a window's context menu as the view shows it (id 0: a separator).
struct CWPlotMenuEntry {
    int id = 0;
    std::wstring text;
    bool checked = false;

    bool operator==(const CWPlotMenuEntry&) const = default;
};

// What a plot window's owner publishes with every frame so that its view can
// act on the user's input without asking: where the plot area is, which tool
// is current and how it drags, the toolbar and the menu with their checks.
struct CWPlotUiState {
    CKRect plotRect;            // canvas coordinates
    int currentTool = 0;
    CWDragShape dragShape = CWDragShape::None;  // of the current tool
    int toolCursor = 0;         // cursor resource inside the plot area; 0 leaves the cursor as it is
    std::uint32_t backgroundColor = 0;  // 0xRRGGBB: fills canvas not covered by the frame
    int toolbarId = 0;          // the toolbar resource the view shows
    std::vector<int> checkedButtons;
    std::vector<CWPlotMenuEntry> menu;

    bool operator==(const CWPlotUiState&) const = default;
};
