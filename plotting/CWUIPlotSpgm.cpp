/*
 * Adapts the spectrogram window to the plot-thread window interface. A block goes to SetInputData,
 * a draw is a Refresh, and a run's clear is ClearPlot. The settings save and recall walk one
 * shared list of keys, so both cover the same fields in the same order.
 */
#include "plotting/CWUIPlotSpgm.h"

#include "plotting/CWPlotSettingsKeys.h"

CWUIPlotSpgm::CWUIPlotSpgm()
    : CWUIPlot("CWUIPlotSpgm", *this, kPlotParamIds)
{
}

void CWUIPlotSpgm::ClearForRun()
{
    ClearPlot();
}

void CWUIPlotSpgm::TakeBlock(std::shared_ptr<const CKCArrayTD> block)
{
    SetInputData(std::move(block));
}

void CWUIPlotSpgm::ComputeAndDraw()
{
    Refresh();
}

// The window's own keys, one list for the save and the recall.
template <class Key>
void CWUIPlotSpgm::EachOwnKey(Key key)
{
    key(L"Power scale min", settings.powerScaleMin);
    key(L"Power scale max", settings.powerScaleMax);
    key(L"Auto time range", settings.autoTimeRange);
    key(L"Time range", settings.timeRange);
    key(L"Auto freq", settings.autoFreq);
    key(L"Start freq", settings.startFreq);
    key(L"Stop freq", settings.stopFreq);
    key(L"Auto RBW", settings.autoRBW);
    key(L"RBW", settings.rbw);
    key(L"DSP window", settings.dspWindow);
}

// A key added to EachOwnKey is saved and recalled alike, with no second list to keep in step.
void CWUIPlotSpgm::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    EachOwnKey(keys.Saver());
}

void CWUIPlotSpgm::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    EachOwnKey(keys.Recaller());
}
