/*
 * Describes the plot toolbars as ordered lists of shared button entries and finds one by id. The
 * full plot toolbar has every zoom and scale-lock tool. The vertical-zoom toolbar leaves out the
 * horizontal and both-axes zoom tools and the horizontal lock. Both toolbars start with the
 * location tool and end with the two marker buttons.
 */
#include "resources/CKToolbarTemplates.h"

namespace {

const CKToolbarButton kLocation { ID_PLOT_LOCATION_TOOL, L"Location Tool" };
const CKToolbarButton kVertZoom { ID_PLOT_VERT_ZOOM_TOOL, L"Vertical Axis Zoom Tool" };
const CKToolbarButton kHorzZoom { ID_PLOT_HORZ_ZOOM_TOOL, L"Horizontal Axis Zoom Tool" };
const CKToolbarButton kBothZoom { ID_PLOT_BOTH_ZOOM_TOOL, L"Both Axes Zoom Tool" };
const CKToolbarButton kAxesLimits { ID_PLOT_AXES_LIMITS, L"Axes Limits..." };
const CKToolbarButton kLockVert { ID_PLOT_LOCK_VERT_SCALE, L"Lock Vertical Axis Scale" };
const CKToolbarButton kLockHorz { ID_PLOT_LOCK_HORZ_SCALE, L"Lock Horizontal Axis Scale" };
const CKToolbarButton kMarkerOnOff { ID_PLOT_MARKER_ON_OFF, L"Marker On/Off" };
const CKToolbarButton kPlaceMarker { ID_PLOT_PLACE_MARKER, L"Place Marker" };
// Id 0 with empty text marks a gap between groups; the one entry is reused wherever a gap is
// wanted.
const CKToolbarButton kSeparator { 0, L"" };

} // namespace

const CKToolbarTemplate& CKToolbarTemplates::PlotToolbar()
{
    static const CKToolbarTemplate toolbar { IDR_PLOT_TOOLBAR,
        { kLocation, kSeparator, kVertZoom, kHorzZoom, kBothZoom, kAxesLimits, kLockVert, kLockHorz, kSeparator,
            kMarkerOnOff, kPlaceMarker } };
    return toolbar;
}

const CKToolbarTemplate& CKToolbarTemplates::PlotVertZoomToolbar()
{
    static const CKToolbarTemplate toolbar { IDR_PLOT_VERT_TOOLBAR,
        { kLocation, kSeparator, kVertZoom, kAxesLimits, kLockVert, kSeparator, kMarkerOnOff, kPlaceMarker } };
    return toolbar;
}

// A linear search in a fixed order that returns the first toolbar whose id matches, or nullptr
// when none does. Each call builds any of the four function statics not yet built.
const CKToolbarTemplate* CKToolbarTemplates::Find(int id)
{
    for (const CKToolbarTemplate* toolbar :
        { &PlotToolbar(), &PlotVertZoomToolbar(), &SpgmToolbar(), &PersSpecToolbar() }) {
        if (toolbar->id == id)
            return toolbar;
    }
    return nullptr;
}
