#include "plotting/gui/CWPlotDialogs.h"

#include <map>

#include "plotting/CWPlot2DLimitsRecord.h"
#include "plotting/gui/CWPlot2DLimitsDlg.h"
#include "plotting/gui/CWPlot2DVertLimitsDlg.h"

namespace {

template <class Dialog>
CWPlotDialogs::Kind LimitsKind()
{
    return {
        [](QWidget* parent, const std::any& record) -> QDialog* {
            return new Dialog(parent, std::any_cast<const CWPlot2DLimitsRecord&>(record));
        },
        [](const QDialog* dialog) -> std::any { return static_cast<const Dialog*>(dialog)->Result(); },
    };
}

std::map<int, CWPlotDialogs::Kind>& Kinds()
{
    static std::map<int, CWPlotDialogs::Kind> kinds {
        { PLOT_DIALOG_AXES_LIMITS, LimitsKind<CWPlot2DLimitsDlg>() },
        { PLOT_DIALOG_VERT_AXIS_LIMITS, LimitsKind<CWPlot2DVertLimitsDlg>() },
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
    return found == Kinds().end() ? nullptr : &found->second;
}
