#pragma once

#include <string>

// What the axis-limits dialogs show and give back: the limits in the units of
// the axis captions (each limit divided by its axis scale), with the scales
// they were divided by, so that the owner multiplies back with the scales the
// user saw even if newer data changed the units meanwhile.
struct CWPlot2DLimitsRecord {
    bool perDivision = false;  // the vertical axis as maximum and value per division
    double xMin = 0;
    double xMax = 1;
    bool autoScaleX = true;
    std::wstring xCaption;
    double yMin = 0;
    double yMax = 1;
    double yPerDivision = 0.1;
    bool autoScaleY = true;
    std::wstring yCaption;
    double xScale = 1;
    double yScale = 1;

    bool operator==(const CWPlot2DLimitsRecord&) const = default;
};

// The dialog kinds a plot view opens for its owner.
enum : int {
    PLOT_DIALOG_AXES_LIMITS = 1,       // CWPlot2DLimitsDlg, a CWPlot2DLimitsRecord
    PLOT_DIALOG_VERT_AXIS_LIMITS = 2,  // CWPlot2DVertLimitsDlg, a CWPlot2DLimitsRecord
};
