#pragma once

#include <string>
#include <vector>

// A menu as the resource compiler describes it: items in order, each a
// command id with its text, and separators (id 0).
struct CKMenuItem {
    int id; // 0: a separator
    std::wstring text;

    bool operator==(const CKMenuItem&) const = default;
};

class CKMenuTemplates
{
public:
    // The context menu of the x-y plot windows; the windows add their own items.
    static const std::vector<CKMenuItem>& PlotContextMenu();
};

// Commands of the x-y plot windows' context menu.
enum : int {
    IDM_PLOT_COPY_IMAGE = 36100,
    IDM_PLOT_SAVE_IMAGE = 36101,
    IDM_PLOT_PRINT_IMAGE = 36102,
    IDM_PLOT_SAVE_DATA = 36103,
    IDM_PLOT_SCREEN_COLORS = 36104,
    IDM_PLOT_PAPER_COLORS = 36105,
    IDM_PLOT_SHOW_TOOLBAR = 36106,
    IDM_PLOT_LINES_ON = 36107,
    IDM_PLOT_SYMBOLS_ON = 36108,
    IDM_PLOT_SAVE_MEMORY1 = 36109,
    IDM_PLOT_MEMORY1_ON = 36110,
    IDM_PLOT_SAVE_MEMORY2 = 36111,
    IDM_PLOT_MEMORY2_ON = 36112,
};
