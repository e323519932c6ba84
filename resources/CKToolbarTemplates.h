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
    static const CKToolbarTemplate& SpgmToolbar();          // 217: the spectrogram's tools
    static const CKToolbarTemplate& PersSpecToolbar();      // 218: the persistence spectrum's tools
};

// Toolbar resource ids.
enum : int {
    IDR_PLOT_TOOLBAR = 216,
    IDR_PLOT_VERT_TOOLBAR = 219,
    IDR_SPGM_TOOLBAR = 217,
    IDR_PERS_SPEC_TOOLBAR = 218,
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

// Commands of the spectrogram toolbar (217).
enum : int {
    ID_SPGM_TIME_ZOOM_TOOL = 40043,
    ID_SPGM_FREQ_ZOOM_TOOL = 40044,
    ID_SPGM_BOTH_ZOOM_TOOL = 40045,
    ID_SPGM_AUTO_LIMITS = 40046,
    ID_SPGM_VALUE_TOOL = 40052,
};

// Commands of the persistence-spectrum toolbar (218).
enum : int {
    ID_PERS_LOCATION_TOOL = 40049,
    ID_PERS_VERT_ZOOM_TOOL = 40050,
    ID_PERS_AXES_LIMITS = 40051,
};
