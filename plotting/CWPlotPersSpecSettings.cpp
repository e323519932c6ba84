#include "plotting/CWPlotPersSpecSettings.h"

#include "plotting/CWImagePlotLimits.h"

CWPlotPersSpecDlgRecord CWPlotPersSpecSettings::ToDialog() const
{
    CWPlotPersSpecDlgRecord record;
    CWImagePlotLimits::ShowInDialog(*this, record);
    record.overlay = overlaySpectrum;
    record.numSpectra = numSpectra;
    record.persistenceType = persistenceType;
    return record;
}

bool CWPlotPersSpecSettings::FromDialog(const CWPlotPersSpecDlgRecord& accepted)
{
    const bool changed = CWImagePlotLimits::TakeFromDialog(*this, accepted);
    numSpectra = accepted.numSpectra;
    persistenceType = accepted.persistenceType;
    overlaySpectrum = accepted.overlay;
    return changed;
}
