#pragma once

#include "plotting/CWPlotCTDWndw.h"
#include "plotting/CWUIPlot.h"

// The time-domain window of a plot thread: a block is kept with SetData and
// drawn with DrawPlot. Its settings: the x and y limits with their automatic
// flags and the plot type.
class CWUIPlotIQ : public CWPlotCTDWndw, public CWUIPlot
{
public:
    CWUIPlotIQ();

    void ClearForRun() override;
    void Redraw() override;

protected:
    void TakeBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void ComputeAndDraw() override;
    void SaveOwnSettings(CWPlotSettingsKeys& keys) override;
    void RecallOwnSettings(CWPlotSettingsKeys& keys) override;
};
