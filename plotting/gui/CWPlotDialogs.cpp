/*
 * Keeps one table from dialog kind number to Kind, built on first use with the two axis-limits
 * dialogs. Register adds or replaces entries, and Find looks them up.
 */
#include "plotting/gui/CWPlotDialogs.h"

#include <map>

#include "plotting/CWPlot2DLimitsRecord.h"
#include "plotting/gui/CWPlot2DLimitsDlg.h"
#include "plotting/gui/CWPlot2DVertLimitsDlg.h"

namespace {

std::map<int, CWPlotDialogs::Kind>& Kinds()
{
    static std::map<int, CWPlotDialogs::Kind> kinds {
        { PLOT_DIALOG_AXES_LIMITS, CWPlotDialogs::KindOf<CWPlot2DLimitsDlg, CWPlot2DLimitsRecord>() },
        { PLOT_DIALOG_VERT_AXIS_LIMITS, CWPlotDialogs::KindOf<CWPlot2DVertLimitsDlg, CWPlot2DLimitsRecord>() },
    };
    return kinds;
}

} // namespace

void CWPlotDialogs::Register(int dialogKind, Kind kind)
{
    Kinds()[dialogKind] = std::move(kind);
}

const CWPlotDialogs::Kind* CWPlotDialogs::Find(int dialogKind)
{
    const auto found = Kinds().find(dialogKind);
    // A pointer into a std::map stays valid while its entry exists.
    return found == Kinds().end() ? nullptr : &found->second;
}
