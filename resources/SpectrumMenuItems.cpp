/*
 * Lists the spectrum plot's extra menu items, opening with an empty id-0 entry: settings, then the
 * ACPR and power in a band measurements and a reset of their averaging.
 */
#include "resources/CKMenuTemplates.h"

const std::vector<CKMenuItem>& CKMenuTemplates::SpectrumMenuItems()
{
    static const std::vector<CKMenuItem> items {
        { 0, L"" },
        { IDM_SPECTRUM_SETTINGS, L"Spectrum Settings..." },
        { 0, L"" },
        { IDM_SPECTRUM_ACPR, L"ACPR Measurement..." },
        { IDM_SPECTRUM_PIB, L"Power in a Band Measurement..." },
        { IDM_SPECTRUM_RESET_MEAS_AVERAGING, L"Reset Measurement Averaging" },
    };
    return items;
}
