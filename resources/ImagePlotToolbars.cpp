/*
 * Defines the spectrogram and persistence-spectrum toolbars, each built once on first call and
 * tagged with its resource id.
 */
#include "resources/CKToolbarTemplates.h"

const CKToolbarTemplate& CKToolbarTemplates::SpgmToolbar()
{
    // The zero-id separator sets the first tool apart from the zoom and limits tools that follow,
    // and the texts are the tool tips.
    static const CKToolbarTemplate toolbar { IDR_SPGM_TOOLBAR,
        {
            { ID_SPGM_VALUE_TOOL, L"Value Tool" },
            { 0, L"" },
            { ID_SPGM_TIME_ZOOM_TOOL, L"Time Axis Zoom Tool" },
            { ID_SPGM_FREQ_ZOOM_TOOL, L"Frequency Axis Zoom Tool" },
            { ID_SPGM_BOTH_ZOOM_TOOL, L"Both Axes Zoom Tool" },
            { ID_SPGM_AUTO_LIMITS, L"Auto Limits" },
        } };
    return toolbar;
}

const CKToolbarTemplate& CKToolbarTemplates::PersSpecToolbar()
{
    static const CKToolbarTemplate toolbar { IDR_PERS_SPEC_TOOLBAR,
        {
            { ID_PERS_LOCATION_TOOL, L"Location Tool" },
            { 0, L"" },
            { ID_PERS_VERT_ZOOM_TOOL, L"Vertical Axis Zoom Tool" },
            { ID_PERS_AXES_LIMITS, L"Axes Limits..." },
        } };
    return toolbar;
}
