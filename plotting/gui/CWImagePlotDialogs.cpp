#include "plotting/gui/CWImagePlotDialogs.h"

#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/CWPlotPersSpecDlg.h"
#include "plotting/gui/CWPlotSpgmDlg.h"

namespace {

template <class Dialog, class Record>
CWPlotDialogs::Kind DialogKind()
{
    return {
        [](QWidget* parent, const std::any& record) -> QDialog* {
            return new Dialog(parent, std::any_cast<const Record&>(record));
        },
        [](const QDialog* dialog) -> std::any { return static_cast<const Dialog*>(dialog)->Result(); },
    };
}

} // namespace

void CWImagePlotDialogs::Register()
{
    CWPlotDialogs::Register(PLOT_DIALOG_SPGM_SETTINGS, DialogKind<CWPlotSpgmDlg, CWPlotSpgmDlgRecord>());
    CWPlotDialogs::Register(PLOT_DIALOG_PERS_SETTINGS, DialogKind<CWPlotPersSpecDlg, CWPlotPersSpecDlgRecord>());
}
