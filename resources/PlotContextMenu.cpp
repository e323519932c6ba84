/*
 * Lists the plot window's context menu items in order: image copy, save and print, formatted data,
 * colour schemes and the toolbar toggle, line and symbol drawing, and two memory slots.
 */
#include "resources/CKMenuTemplates.h"

const std::vector<CKMenuItem>& CKMenuTemplates::PlotContextMenu()
{
    static const std::vector<CKMenuItem> menu {
        { IDM_PLOT_COPY_IMAGE, L"Copy Image" },
        { IDM_PLOT_SAVE_IMAGE, L"Save Image..." },
        { IDM_PLOT_PRINT_IMAGE, L"Print Image..." },
        { 0, L"" },
        { IDM_PLOT_SAVE_DATA, L"Save Formatted Data..." },
        { 0, L"" },
        { IDM_PLOT_SCREEN_COLORS, L"Screen Color Scheme" },
        { IDM_PLOT_PAPER_COLORS, L"Paper Color Scheme" },
        { IDM_PLOT_SHOW_TOOLBAR, L"Show/Hide Toolbar" },
        { 0, L"" },
        { IDM_PLOT_LINES_ON, L"Lines On" },
        { IDM_PLOT_SYMBOLS_ON, L"Symbols On" },
        { 0, L"" },
        { IDM_PLOT_SAVE_MEMORY1, L"Save to Memory 1" },
        { IDM_PLOT_MEMORY1_ON, L"Memory 1 On" },
        { IDM_PLOT_SAVE_MEMORY2, L"Save to Memory 2" },
        { IDM_PLOT_MEMORY2_ON, L"Memory 2 On" },
    };
    return menu;
}
