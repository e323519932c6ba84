#include "plotting/gui/CWSpectrumDialogs.h"

#include "plotting/gui/CWACPRDlg.h"
#include "plotting/gui/CWPiBDlg.h"
#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/CWPlotSADlg.h"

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

void CWSpectrumDialogs::Register()
{
    CWPlotDialogs::Register(PLOT_DIALOG_SPECTRUM_SETTINGS, DialogKind<CWPlotSADlg, CWPlotSADlgRecord>());
    CWPlotDialogs::Register(PLOT_DIALOG_ACPR, DialogKind<CWACPRDlg, CWACPRDlgRecord>());
    CWPlotDialogs::Register(PLOT_DIALOG_PIB, DialogKind<CWPiBDlg, CWPiBDlgRecord>());
}
