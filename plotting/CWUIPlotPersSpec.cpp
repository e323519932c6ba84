/*
 * Joins the persistence-spectrum window to the shared plot-thread handling: a block goes to
 * SetInputData, and the work after a set runs Compute and then Repaint. It keeps the base Redraw,
 * so the redraw message does nothing here. Save and recall walk one key list through EachOwnKey.
 */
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

void CWUIPlotPersSpec::TakeBlock(std::shared_ptr<const CKCArrayTD> block)
{
    SetInputData(std::move(block));
}

void CWUIPlotPersSpec::ComputeAndDraw()
{
    // Compute comes first so the repaint shows the spectra just added.
    Compute();
    Repaint();
}

// The window's own keys, one list for the save and the recall.
template <class Key>
void CWUIPlotPersSpec::EachOwnKey(Key key)
{
    // Names and order serve both directions, so a key added here is saved and recalled alike.
    key(L"Power scale min", settings.powerScaleMin);
    key(L"Power scale max", settings.powerScaleMax);
    key(L"Auto freq limits", settings.autoFreq);
    key(L"Freq min", settings.startFreq);
    key(L"Freq max", settings.stopFreq);
    key(L"Auto RBW", settings.autoRBW);
    key(L"RBW", settings.rbw);
    key(L"Persistence type", settings.persistenceType);
    key(L"Overlay spectrum", settings.overlaySpectrum);
    key(L"Num spectra", settings.numSpectra);
}

void CWUIPlotPersSpec::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    EachOwnKey(keys.Saver());
}

void CWUIPlotPersSpec::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    EachOwnKey(keys.Recaller());
}
