#include "plotting/CWPlotPersSpecSettings.h"

#include <cmath>

#include "plotting/CWDialogChange.h"

CWPlotPersSpecDlgRecord CWPlotPersSpecSettings::ToDialog() const
{
    CWPlotPersSpecDlgRecord record;
    record.autoFreq = autoFreq;
    record.autoRBW = autoRBW;
    record.overlay = overlaySpectrum;
    record.numSpectra = numSpectra;
    record.powerMin = powerScaleMin;
    record.powerMax = powerScaleMax;
    record.startFreq = startFreq;
    record.stopFreq = stopFreq;
    record.rbw = rbw;
    record.persistenceType = persistenceType;
    return record;
}

bool CWPlotPersSpecSettings::FromDialog(const CWPlotPersSpecDlgRecord& accepted)
{
    bool changed = CWDialogChange::TakeIfDifferent(autoFreq, accepted.autoFreq);
    if (!autoFreq) {
        changed |= CWDialogChange::TakeIfMoved(startFreq, accepted.startFreq, 1.0);
        changed |= CWDialogChange::TakeIfMoved(stopFreq, accepted.stopFreq, 1.0);
    }
    changed |= CWDialogChange::TakeIfDifferent(autoRBW, accepted.autoRBW);
    if (!autoRBW)
        changed |= CWDialogChange::TakeIfMoved(rbw, accepted.rbw, 1.0);
    changed |= CWDialogChange::TakeIfMoved(powerScaleMin, accepted.powerMin, 0.01);
    numSpectra = accepted.numSpectra;
    persistenceType = accepted.persistenceType;
    overlaySpectrum = accepted.overlay;
    changed |= CWDialogChange::TakeIfMoved(powerScaleMax, accepted.powerMax, 0.01);
    return changed;
}
