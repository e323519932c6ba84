/*
 * Binds the spectrum window's three dialog kind ids to their dialog and record types in
 * CWPlotDialogs, so a request by kind opens the matching dialog.
 */
#include "plotting/gui/CWSpectrumDialogs.h"

#include "plotting/gui/CWACPRDlg.h"
#include "plotting/gui/CWPiBDlg.h"
#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/CWPlotSADlg.h"

void CWSpectrumDialogs::Register()
{
    CWPlotDialogs::Register(PLOT_DIALOG_SPECTRUM_SETTINGS, CWPlotDialogs::KindOf<CWPlotSADlg, CWPlotSADlgRecord>());
    CWPlotDialogs::Register(PLOT_DIALOG_ACPR, CWPlotDialogs::KindOf<CWACPRDlg, CWACPRDlgRecord>());
    CWPlotDialogs::Register(PLOT_DIALOG_PIB, CWPlotDialogs::KindOf<CWPiBDlg, CWPiBDlgRecord>());
}
