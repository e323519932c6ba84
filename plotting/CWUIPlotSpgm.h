#pragma once

#include "plotting/CWPlotSpgmWndw.h"
#include "plotting/CWUIPlot.h"

// The spectrogram window of a plot thread: a block is kept with SetInputData
// and computed, drawn and shown with Refresh; the clear blackens the image.
// Its settings: the power scale, time range, frequencies, RBW and DSP window
// with their automatic flags.
class CWUIPlotSpgm : public CWPlotSpgmWndw, public CWUIPlot
{
public:
    CWUIPlotSpgm();

    void ClearForRun() override;

protected:
    void TakeBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void ComputeAndDraw() override;
    void SaveOwnSettings(CWPlotSettingsKeys& keys) override;
    void RecallOwnSettings(CWPlotSettingsKeys& keys) override;

private:
    // Calls key(name, value) for each of the window's own settings keys.
    template <class Key>
    void EachOwnKey(Key key);
};
