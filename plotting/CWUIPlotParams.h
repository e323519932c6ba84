#pragma once

// Get/set parameter ids served by the plot threads. The spectrogram,
// time-domain, persistence and find-signal threads share the PLOT_PARAM_
// family (the find-signal thread adds CORR_PARAM_SHOW_CENTER_FREQ); the
// spectrum threads number theirs apart.
enum : int {
    PLOT_PARAM_INPUT_DATA = 1,      // set: GSD_TYPE_CARRAYTD_PTR, borrowed block
    PLOT_PARAM_VISIBLE = 2,         // set, get: GSD_TYPE_BOOL
    PLOT_PARAM_SETTINGS_PREFIX = 3, // set: GSD_TYPE_WSTRING
    PLOT_PARAM_WINDOW_RECT = 4,     // set without wait: GSD_TYPE_RECT
    PLOT_PARAM_BOUNDS_RECT = 5,     // set without wait: GSD_TYPE_RECT
    PLOT_PARAM_TOOLBAR = 6,         // set, get: GSD_TYPE_BOOL
    CORR_PARAM_SHOW_CENTER_FREQ = 7 // set: GSD_TYPE_BOOL, find-signal thread only
};

enum : int {
    SPECTRUM_PARAM_INPUT_DATA = 1,       // set: GSD_TYPE_CARRAYTD_PTR
    SPECTRUM_PARAM_AUTO_FREQ_LIMITS = 2, // set: GSD_TYPE_BOOL
    SPECTRUM_PARAM_SPAN = 3,             // set: GSD_TYPE_DOUBLE
    SPECTRUM_PARAM_VISIBLE = 4,          // set, get: GSD_TYPE_BOOL
    SPECTRUM_PARAM_KEEP_VISIBLE = 5,     // set, get: GSD_TYPE_BOOL
    SPECTRUM_PARAM_SETTINGS_PREFIX = 6,  // set: GSD_TYPE_WSTRING
    SPECTRUM_PARAM_WINDOW_RECT = 7,      // set without wait: GSD_TYPE_RECT
    SPECTRUM_PARAM_BOUNDS_RECT = 8,      // set without wait: GSD_TYPE_RECT
    SPECTRUM_PARAM_TOOLBAR = 9           // set, get: GSD_TYPE_BOOL
};
