/*
 * Pairs the spectrogram and persistence dialog ids, each with a kind built from its dialog class
 * and its record type.
 */
#include "plotting/gui/CWImagePlotDialogs.h"

#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/CWPlotPersSpecDlg.h"
#include "plotting/gui/CWPlotSpgmDlg.h"

void CWImagePlotDialogs::Register()
{
    CWPlotDialogs::Register(PLOT_DIALOG_SPGM_SETTINGS, CWPlotDialogs::KindOf<CWPlotSpgmDlg, CWPlotSpgmDlgRecord>());
    CWPlotDialogs::Register(
        PLOT_DIALOG_PERS_SETTINGS, CWPlotDialogs::KindOf<CWPlotPersSpecDlg, CWPlotPersSpecDlgRecord>());
}
