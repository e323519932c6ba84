#pragma once

#include <string>

#include "plotting/CWPlotSAWndw.h"
#include "plotting/CWUIPlot.h"

// The spectrum window of a plot thread (the SPECTRUM_PARAM_ ids): a block is
// kept with SetData, then computed and drawn; the clear drops the trace and
// restarts the measurement averaging. It also takes the automatic frequency
// limits and a span. Its settings: the spectrum's grid, RBW and averaging,
// the y limits, and the ACPR or power-in-band set-up (never both on).
class CWUIPlotSpectrum : public CWPlotSAWndw, public CWUIPlot
{
public:
    explicit CWUIPlotSpectrum(std::wstring title);

    void ClearForRun() override;
    void Redraw() override;

    // Stored and answered; it has no effect on the window.
    bool keepVisible = false;

protected:
    void TakeBlock(std::shared_ptr<const CKCArrayTD> block) override;
    void ComputeAndDraw() override;
    bool SetOwnParam(CWGetSetData& request) override;
    bool GetOwnParam(CWGetSetData& request) override;
    void SaveOwnSettings(CWPlotSettingsKeys& keys) override;
    void RecallOwnSettings(CWPlotSettingsKeys& keys) override;

private:
    void SaveACPR(CWPlotSettingsKeys& keys) const;
    void SavePiB(CWPlotSettingsKeys& keys) const;
    void RecallACPR(CWPlotSettingsKeys& keys);
    void RecallPiB(CWPlotSettingsKeys& keys);
    // Switches a measurement with the layout its dialog gives it, without
    // computing: the bottom margin for the read-outs, no band blocks.
    void SwitchMeasurement(bool& measurementOn, bool on);
};
