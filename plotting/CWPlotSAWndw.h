#pragma once

#include <QRgb>

#include <memory>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKFArrayFD.h"
#include "dsp/CKACPRMeasBands.h"
#include "dsp/CKACPRMeasurement.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKPiBMeasBandList.h"
#include "dsp/CKPiBMeasurement.h"
#include "plotting/CWPlot2DToolWndw.h"

struct CWACPRDlgRecord;
struct CWPiBDlgRecord;
struct CWPlotSADlgRecord;

// The spectrum plot window of one receiver channel, on its plot thread: each
// block becomes an averaged spectrum in dBm drawn as one trace over absolute
// frequency, optionally with the adjacent-channel power ratio or the power in
// up to two bands (never both). The measured bands are drawn as hatched
// background blocks and the results as three text lines in a bottom margin
// widened by 36 pixels while a measurement is on.
//
// The plot thread calls SetData, ComputeSpectrum and DrawPlot for each block
// and reads and writes the switches, the spectrum object and the bands
// directly for the settings. The three settings dialogs are opened by the
// view with a record; their results come back as dialog results.
class CWPlotSAWndw : public CWPlot2DToolWndw
{
public:
    // One text of the measurement read-outs, in its own colour.
    struct MeasurementText {
        CWPlotText text;
        QRgb color = 0;

        bool operator==(const MeasurementText&) const = default;
    };

    // title: the window's caption, which names the ACPR set-up.
    explicit CWPlotSAWndw(std::wstring title = {});

    // The tool window's creation, then the spectrum's menu items.
    void Create(std::shared_ptr<IPlotView> view, const CKRect& rect);

    // Keeps a copy of the block; a null block or one without points is ignored.
    void SetData(const CKCArrayTD* block);
    // Keeps a shared block itself (its own reference: the averaged spectrum
    // reads only its segments, so nothing is copied on arrival); the same
    // rules otherwise.
    void SetData(std::shared_ptr<const CKCArrayTD> block);
    // The spectrum of the kept block in dBm and the measurement that is on,
    // with its background blocks. Errors are shown once per cause (see
    // RunComputation); the window keeps what it had.
    void ComputeSpectrum();
    // Gives the plot the spectrum with its notations and repaints.
    void DrawPlot();
    // Restarts the averaging of the measurement that is on (no redraw).
    void OnResetMeasAveraging();

    // Snaps the marker to the nearest point of the spectrum, or switches it
    // off when that lies outside the spectrum.
    void UpdateMarker() override;
    void PaintMeasurements(QPainter& painter) override;
    void AddWindowTexts(std::vector<CWTextGroup>& groups) const override;

    // The read-outs as they are painted (after the plot area is laid out).
    std::vector<MeasurementText> LayoutACPR() const;
    std::vector<MeasurementText> LayoutPiB() const;

    // The bottom margin while a measurement is on.
    static constexpr int kMeasurementBottomMargin = kDefaultBottomMargin + 36;

    bool acprOn = false;
    bool pibOn = false;
    std::shared_ptr<const CKCArrayTD> inputData;
    std::unique_ptr<CKFArrayFD> plotSpectrum;
    std::unique_ptr<CKAvgSpectrum> avgSpectrum;
    std::unique_ptr<CKACPRMeasBands> acprBands;
    std::unique_ptr<CKACPRMeasurement> acprMeas;
    std::unique_ptr<CKPiBMeasBandList> pibBands;
    std::unique_ptr<CKPiBMeasurement> pibMeas;

protected:
    void OnKeyDown(int key) override;
    void OnCommand(const CWPlotInput& command) override;
    void OnDialogResult(int dialogKind, const std::any& result) override;

private:
    // The spectrum, its dBm trace and the measurement that is on.
    void ComputeFromInput();
    void ComputeACPR(const CKFArrayFD& power);
    void ComputePiB(const CKFArrayFD& power);
    void AddBlock(double centre, double width, int hatch, int color);
    void OnPopupMenuSpectrumDialog();
    void OnPopupMenuACPRDialog();
    void OnPopupMenuPiBDialog();
    void ApplySpectrumDialog(const CWPlotSADlgRecord& record);
    void ApplyACPRDialog(const CWACPRDlgRecord& record);
    void ApplyPiBDialog(const CWPiBDlgRecord& record);
    // Widens the bottom margin and recomputes, or restores it and repaints.
    void ShowMeasurement(bool on);
    // The refusal of one measurement's dialog while the other is on.
    void Refuse(const char* message, const char* method) const;
    void MoveMarkerToPoint(int k);

    std::wstring title;
    std::vector<float> dBm;
};
