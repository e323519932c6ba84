/*
 * Lists the extra menu items for the time-domain and correlation plots: the display views each
 * offers. Each list opens with an empty id-0 entry ahead of its items.
 */
#include "resources/CKMenuTemplates.h"

const std::vector<CKMenuItem>& CKMenuTemplates::TimeDomainMenuItems()
{
    static const std::vector<CKMenuItem> items {
        { 0, L"" },
        { IDM_TD_LOG_MAG, L"Log Mag vs Time" },
        { IDM_TD_PHASE, L"Phase vs Time" },
        { IDM_TD_UNWRAPPED_PHASE, L"Unwrapped Phase vs Time" },
        { IDM_TD_DERIV_UNWRAPPED_PHASE, L"Deriv Unwrapped Phase vs Time" },
        { IDM_TD_Q_VS_I, L"Imaginary vs Real" },
        { IDM_TD_I_AND_Q, L"Real && Imaginary vs Time" },
    };
    return items;
}

const std::vector<CKMenuItem>& CKMenuTemplates::CorrelationMenuItems()
{
    static const std::vector<CKMenuItem> items {
        { 0, L"" },
        { IDM_CORR_LOG_MAG, L"Log Mag vs Time" },
        { IDM_CORR_LINEAR_MAG, L"Linear Mag vs Time" },
        { IDM_CORR_PHASE, L"Phase vs Time" },
    };
    return items;
}
