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
    // The items the spectrum window appends to the x-y plot windows' menu.
    static const std::vector<CKMenuItem>& SpectrumMenuItems();
    // The plot types the time-domain window appends, worded with real and
    // imaginary parts, and the display types of the correlation window.
    static const std::vector<CKMenuItem>& TimeDomainMenuItems();
    static const std::vector<CKMenuItem>& CorrelationMenuItems();
    // The context menu of the x-y plot windows; the windows add their own items.
    static const std::vector<CKMenuItem>& PlotContextMenu();
    // The context menus of the spectrogram and persistence-spectrum windows.
    static const std::vector<CKMenuItem>& SpgmContextMenu();
    static const std::vector<CKMenuItem>& PersSpecContextMenu();
};

// Commands the spectrum window adds to the context menu.
enum : int {
    IDM_SPECTRUM_SETTINGS = 36129,
    IDM_SPECTRUM_ACPR = 36130,
    IDM_SPECTRUM_PIB = 36131,
    IDM_SPECTRUM_RESET_MEAS_AVERAGING = 36132,
};

// Commands the time-domain window adds to the context menu.
enum : int {
    IDM_TD_LOG_MAG = 36116,
    IDM_TD_PHASE = 36117,
    IDM_TD_UNWRAPPED_PHASE = 36118,
    IDM_TD_DERIV_UNWRAPPED_PHASE = 36119,
    IDM_TD_Q_VS_I = 36120,
    IDM_TD_I_AND_Q = 36121,
    IDM_TD_SAVE_IQ_DATA = 36122,
};

// Commands the correlation window adds to the context menu.
enum : int {
    IDM_CORR_SAVE_COEFF = 36137,
    IDM_CORR_LOG_MAG = 36138,
    IDM_CORR_LINEAR_MAG = 36139,
    IDM_CORR_PHASE = 36140,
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

// Commands of the spectrogram window's context menu.
enum : int {
    IDM_SPGM_COPY_IMAGE = 36101,
    IDM_SPGM_SAVE_IMAGE = 36102,
    IDM_SPGM_PRINT_IMAGE = 36103,
    IDM_SPGM_SETTINGS = 36104,
    IDM_SPGM_GRID_ON = 36105,
    IDM_SPGM_SCREEN_COLORS = 36106,
    IDM_SPGM_PAPER_COLORS = 36107,
    IDM_SPGM_SHOW_TOOLBAR = 36108,
};

// Commands of the persistence-spectrum window's context menu.
enum : int {
    IDM_PERS_COPY_IMAGE = 36101,
    IDM_PERS_SAVE_IMAGE = 36102,
    IDM_PERS_PRINT_IMAGE = 36103,
    IDM_PERS_SETTINGS = 36104,
    IDM_PERS_GRID_ON = 36105,
    IDM_PERS_RESET = 36106,
    IDM_PERS_SCREEN_COLORS = 36107,
    IDM_PERS_PAPER_COLORS = 36108,
    IDM_PERS_SHOW_TOOLBAR = 36109,
};
