/*
 * Defines the context menus of the spectrogram and persistence-spectrum windows. Each is a static
 * list built on first call, with zero-id separators splitting the image output, settings and
 * colour groups.
 */
#include "resources/CKMenuTemplates.h"

const std::vector<CKMenuItem>& CKMenuTemplates::SpgmContextMenu()
{
    static const std::vector<CKMenuItem> menu {
        { IDM_SPGM_COPY_IMAGE, L"Copy Image" },
        { IDM_SPGM_SAVE_IMAGE, L"Save Image..." },
        { IDM_SPGM_PRINT_IMAGE, L"Print Image..." },
        { 0, L"" },
        { IDM_SPGM_SETTINGS, L"Settings..." },
        { IDM_SPGM_GRID_ON, L"Grid On" },
        { 0, L"" },
        { IDM_SPGM_SCREEN_COLORS, L"Screen Color Scheme" },
        { IDM_SPGM_PAPER_COLORS, L"Paper Color Scheme" },
        { IDM_SPGM_SHOW_TOOLBAR, L"Show/Hide Toolbar" },
    };
    return menu;
}

const std::vector<CKMenuItem>& CKMenuTemplates::PersSpecContextMenu()
{
    // The persistence menu adds Reset Persistence, so each later command sits one number above its
    // spectrogram counterpart. Both menus reuse 36101 onwards for different commands, so an id
    // only has meaning together with its menu.
    static const std::vector<CKMenuItem> menu {
        { IDM_PERS_COPY_IMAGE, L"Copy Image" },
        { IDM_PERS_SAVE_IMAGE, L"Save Image..." },
        { IDM_PERS_PRINT_IMAGE, L"Print Image..." },
        { 0, L"" },
        { IDM_PERS_SETTINGS, L"Settings..." },
        { IDM_PERS_GRID_ON, L"Grid On" },
        { IDM_PERS_RESET, L"Reset Persistence" },
        { 0, L"" },
        { IDM_PERS_SCREEN_COLORS, L"Screen Color Scheme" },
        { IDM_PERS_PAPER_COLORS, L"Paper Color Scheme" },
        { IDM_PERS_SHOW_TOOLBAR, L"Show/Hide Toolbar" },
        { 0, L"" },
    };
    return menu;
}
