#pragma once

#include "plotting/CWPlotPersSpecWndw.h"
#include "plotting/CWUIPlot.h"

// The persistence-spectrum window of a plot thread: a block is kept with
// SetInputData and its spectra added to the image with Compute (each
// computation adds, so showing the window again adds the kept block once
// more); the clear resets the image. Its settings: the power scale,
// frequencies, RBW, persistence type, overlay and number of spectra.
class CWUIPlotPersSpec : public CWPlotPersSpecWndw, public CWUIPlot
{
public:
    CWUIPlotPersSpec();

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
