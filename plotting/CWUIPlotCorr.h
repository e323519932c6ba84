#pragma once

#include "plotting/CWPlotCorrWndw.h"
#include "plotting/CWUIPlot.h"

// The find-signal window of a plot thread: a correlation result is kept with
// SetData and drawn with DrawPlot; CORR_PARAM_SHOW_CENTER_FREQ switches the
// centre-frequency notation. Its settings: the x and y limits with their
// automatic flags and the display type ("Plot type").
class CWUIPlotCorr : public CWPlotCorrWndw, public CWUIPlot
{
public:
    CWUIPlotCorr();

    void ClearForRun() override;
    void Redraw() override;

protected:
    void TakeBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void ComputeAndDraw() override;
    bool SetOwnParam(CWGetSetData& request) override;
    void SaveOwnSettings(CWPlotSettingsKeys& keys) override;
    void RecallOwnSettings(CWPlotSettingsKeys& keys) override;
};
