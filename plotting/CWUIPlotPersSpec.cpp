#include "plotting/CWUIPlotPersSpec.h"

#include "plotting/CWPlotSettingsKeys.h"

CWUIPlotPersSpec::CWUIPlotPersSpec()
    : CWUIPlot("CWUIPlotPersSpec", *this, kPlotParamIds)
{
}

void CWUIPlotPersSpec::ClearForRun()
{
    ClearPlot();
}

void CWUIPlotPersSpec::TakeBlock(const CKCArrayTD* block)
{
    SetInputData(block);
}

void CWUIPlotPersSpec::ComputeAndDraw()
{
    Compute();
    Repaint();
}

void CWUIPlotPersSpec::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.Save(L"Power scale min", settings.powerScaleMin);
    keys.Save(L"Power scale max", settings.powerScaleMax);
    keys.Save(L"Auto freq limits", settings.autoFreq);
    keys.Save(L"Freq min", settings.startFreq);
    keys.Save(L"Freq max", settings.stopFreq);
    keys.Save(L"Auto RBW", settings.autoRBW);
    keys.Save(L"RBW", settings.rbw);
    keys.Save(L"Persistence type", settings.persistenceType);
    keys.Save(L"Overlay spectrum", settings.overlaySpectrum);
    keys.Save(L"Num spectra", settings.numSpectra);
}

void CWUIPlotPersSpec::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.Recall(L"Power scale min", settings.powerScaleMin);
    keys.Recall(L"Power scale max", settings.powerScaleMax);
    keys.Recall(L"Auto freq limits", settings.autoFreq);
    keys.Recall(L"Freq min", settings.startFreq);
    keys.Recall(L"Freq max", settings.stopFreq);
    keys.Recall(L"Auto RBW", settings.autoRBW);
    keys.Recall(L"RBW", settings.rbw);
    keys.Recall(L"Persistence type", settings.persistenceType);
    keys.Recall(L"Overlay spectrum", settings.overlaySpectrum);
    keys.Recall(L"Num spectra", settings.numSpectra);
}
