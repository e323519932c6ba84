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

void CWUIPlotSpgm::TakeBlock(const CKCArrayTD* block)
{
    SetInputData(block);
}

void CWUIPlotSpgm::ComputeAndDraw()
{
    Refresh();
}

void CWUIPlotSpgm::SaveOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.Save(L"Power scale min", settings.powerScaleMin);
    keys.Save(L"Power scale max", settings.powerScaleMax);
    keys.Save(L"Auto time range", settings.autoTimeRange);
    keys.Save(L"Time range", settings.timeRange);
    keys.Save(L"Auto freq", settings.autoFreq);
    keys.Save(L"Start freq", settings.startFreq);
    keys.Save(L"Stop freq", settings.stopFreq);
    keys.Save(L"Auto RBW", settings.autoRBW);
    keys.Save(L"RBW", settings.rbw);
    keys.Save(L"DSP window", settings.dspWindow);
}

void CWUIPlotSpgm::RecallOwnSettings(CWPlotSettingsKeys& keys)
{
    keys.Recall(L"Power scale min", settings.powerScaleMin);
    keys.Recall(L"Power scale max", settings.powerScaleMax);
    keys.Recall(L"Auto time range", settings.autoTimeRange);
    keys.Recall(L"Time range", settings.timeRange);
    keys.Recall(L"Auto freq", settings.autoFreq);
    keys.Recall(L"Start freq", settings.startFreq);
    keys.Recall(L"Stop freq", settings.stopFreq);
    keys.Recall(L"Auto RBW", settings.autoRBW);
    keys.Recall(L"RBW", settings.rbw);
    keys.Recall(L"DSP window", settings.dspWindow);
}
