#pragma once

#include "core/CKRect.h"

struct CWRovanThreadRegistry;

// The main window's commands that need waiting requests to the twenty plot
// threads. They run as jobs on the user-interface manager thread, never on
// the GUI thread; errors get the main window command's trace and go on to
// the job's caller.
class CWRovanPlotArranger
{
public:
    // Arrange Windows: asks every plot thread whether its window is visible
    // (set by set, kinds in layout order; all asked before the first answer
    // is taken), places the visible windows with
    // CWRovanPlotLayout inside area (main-window client coordinates) and,
    // window by window, posts TQMSG_PLOT_SHOW 1 and sends the rectangle
    // without waiting. Hidden windows are not touched.
    static void ArrangeWindows(const CWRovanThreadRegistry& registry, const CKRect& area);

    // Show or Hide Plot Toolbars: one waiting set per plot thread, set by set,
    // kinds in the order time domain, persistence, spectrum, spectrogram, find signal.
    static void SetPlotToolbars(const CWRovanThreadRegistry& registry, bool shown);
};
