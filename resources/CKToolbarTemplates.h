#pragma once

#include <string>
#include <vector>

// A toolbar as the resource compiler describes it: its buttons in order, each
// a command id with its tool tip, and separators (id 0). Button images are
// drawn in code (see the plot views).
struct CKToolbarButton {
    int id; // 0: a separator
    std::wstring toolTip;
};

struct CKToolbarTemplate {
    int id;
    std::vector<CKToolbarButton> buttons;
};

class CKToolbarTemplates
{
public:
    // The toolbar with that resource id, or null when the program has none.
    static const CKToolbarTemplate* Find(int id);

    static const CKToolbarTemplate& PlotToolbar();          // 216: both zoom directions
    static const CKToolbarTemplate& PlotVertZoomToolbar();  // 219: vertical zoom only
};

// Toolbar resource ids.
enum : int {
    IDR_PLOT_TOOLBAR = 216,
    IDR_PLOT_VERT_TOOLBAR = 219,
};

// Commands of the plot toolbars.
enum : int {
    ID_PLOT_LOCATION_TOOL = 40034,
    ID_PLOT_VERT_ZOOM_TOOL = 40035,
    ID_PLOT_HORZ_ZOOM_TOOL = 40036,
    ID_PLOT_BOTH_ZOOM_TOOL = 40037,
    ID_PLOT_LOCK_VERT_SCALE = 40038,
    ID_PLOT_LOCK_HORZ_SCALE = 40039,
    ID_PLOT_AXES_LIMITS = 40041,
    ID_PLOT_MARKER_ON_OFF = 40047,
    ID_PLOT_PLACE_MARKER = 40048,
};
