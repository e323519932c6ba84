/*
 * A spectrum-analyser window. It keeps the latest time block, computes an averaged power spectrum
 * from it, converts it to dBm above a floor and plots it with RBW and span notations. A marker
 * follows the arrow keys. Optional ACPR or power-in-band measurements are drawn as hatched
 * background bands, with read-outs in rows under the plot. SetData stores the block, then
 * ComputeSpectrum and DrawPlot show it. The two measurements exclude each other: each dialog
 * refuses to turn one on while the other is on. Turning one on enlarges the bottom margin for the
 * read-outs.
 */
#include "plotting/CWPlotSAWndw.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKErrorDlg.h"
#include "plotting/CWACPRDlgRecord.h"
#include "plotting/CWColors.h"
#include "plotting/CWPiBDlgRecord.h"
#include "plotting/CWPlotSADlgRecord.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"

namespace {

constexpr int kToolWindowMode = 3;  // toolbar 219, reference level and dB per division
constexpr int kNumFreqs = 501;
constexpr int kNumAvgs = 100;
// The lowest dBm the plotted trace can show; ComputeFromInput lifts everything below it to this
// value.
constexpr float kFloordBm = -200.0f;

// Palette colours of the measured bands.
constexpr int kACPRBlockColor = 6;
// Indexed by power-in-band band number 0 or 1, which is why at most two bands are drawn.
constexpr int kPiBBlockColors[] = { 15, 17 };
constexpr int kPiBTextColors[] = { 4, 16 };

constexpr QRgb kCenterColor = qRgb(0, 160, 50);
constexpr QRgb kAdjacentColor = qRgb(120, 140, 255);
constexpr QRgb kAdjacent2Color = qRgb(254, 100, 0);
constexpr QRgb kDeltaColor = qRgb(255, 0, 0);

// Text baselines of the read-outs above the bottom of the drawing rectangle,
// a font height (14 pixels) apart, the lowest with room for its descent.
constexpr int kRow1 = 31;
// The rows are 14 apart: 31 = 17 + 14 and 17 = 3 + 14.
constexpr int kRow2 = 17;
constexpr int kRow3 = 3;

// A value in the first unit it reaches (GHz, MHz, kHz), else in Hz.
std::wstring WithUnit(const char* name, double value, int decimals)
{
    // For example, ("RBW", 2500, 1) gives RBW, 2.5 and kHz; values under 1 kHz, negatives
    // included, show as whole hertz whatever the decimals.
    if (value >= 1e9)
        return CKCFormat::FormatShownW("%s|%.*f|GHz", name, decimals, value / 1e9);
    if (value >= 1e6)
        return CKCFormat::FormatShownW("%s|%.*f|MHz", name, decimals, value / 1e6);
    if (value >= 1e3)
        return CKCFormat::FormatShownW("%s|%.*f|kHz", name, decimals, value / 1e3);
    return CKCFormat::FormatShownW("%s|%.0f|Hz", name, value);
}

std::wstring DBmText(float dBm)
{
    return CKCFormat::FormatShownW("%.1f dBm", static_cast<double>(dBm));
}

std::wstring PowerText(float watts)
{
    return DBmText(CKBandPowerMeasurement::WattsTodBm(watts));
}

std::wstring RatioText(float ratio)
{
    const double magnitude = std::fabs(static_cast<double>(ratio));
    // The absolute value is taken first, and a ratio under 1e-20 reads -200 dB instead of the log
    // of almost nothing; a ratio of 0.001 reads -30.0 dB.
    return CKCFormat::FormatShownW("%.1f dB", magnitude < 1e-20 ? -200.0 : 10.0 * std::log10(magnitude));
}

std::wstring CentreFreqText(double hz)
{
    if (hz >= 1e9)
        return CKCFormat::FormatShownW("CF %.6f GHz", hz / 1e9);
    if (hz >= 1e6)
        return CKCFormat::FormatShownW("CF %.6f MHz", hz / 1e6);
    // Everything under 1 MHz is shown in kHz: 500 Hz becomes 0.500 kHz.
    return CKCFormat::FormatShownW("CF %.3f kHz", hz / 1e3);
}

std::wstring BandwidthText(double hz)
{
    if (hz >= 1e6)
        return CKCFormat::FormatShownW("BW %.4f MHz", hz / 1e6);
    if (hz >= 1e3)
        return CKCFormat::FormatShownW("BW %.4f kHz", hz / 1e3);
    return CKCFormat::FormatShownW("BW %.0f Hz", hz);
}

CWPlotSAWndw::MeasurementText Text(std::wstring text, int x, int y, CWPlotText::HAlign align, QRgb color)
{
    CWPlotText item;
    item.text = std::move(text);
    item.x = x;
    item.y = y;
    item.hAlign = align;
    // Every read-out is placed by its baseline, which the row constants measure.
    item.vAlign = CWPlotText::kBaseline;
    return { item, color };
}

} // namespace

CWPlotSAWndw::CWPlotSAWndw(std::wstring title)
    : CWPlot2DToolWndw(kToolWindowMode, "CWPlotSAWndw")
    , avgSpectrum(std::make_unique<CKAvgSpectrum>())
    , acprBands(std::make_unique<CKACPRMeasBands>())
    , acprMeas(std::make_unique<CKACPRMeasurement>())
    , pibBands(std::make_unique<CKPiBMeasBandList>(2))
    , pibMeas(std::make_unique<CKPiBMeasurement>())
    , title(std::move(title))
{
    avgSpectrum->SetAutoFreqLimits(true);
    avgSpectrum->SetAutoRBW(true);
    avgSpectrum->SetAutoNumAvgs(true);
    // The number of frequencies is fixed rather than chosen, so the spectrum has kNumFreqs points
    // until the dialog changes it.
    avgSpectrum->SetAutoNumFreqs(false);
    avgSpectrum->SetNumFreqs(kNumFreqs);
    avgSpectrum->SetNumAvgs(kNumAvgs);
    xAxisType = AXIS_FREQ;
    yAxisType = AXIS_MAG_DBM;
    // The vertical scale is fixed at -80..20 dBm rather than fitted to the trace.
    autoScaleY = false;
    yMin = -80.0;
    yMax = 20.0;
}

void CWPlotSAWndw::Create(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    CWPlot2DToolWndw::Create(std::move(newView), rect);
    // Insertion before id 0 matches no item (separators are skipped), so the
    // items go to the end of the menu.
    InsertMenuItems(0, CKMenuTemplates::SpectrumMenuItems());
    Publish();
}

// ---- data ----

void CWPlotSAWndw::SetData(const CKCArrayTD* block)
{
    // A null or empty block is ignored, so the previous input stays.
    if (block == nullptr || block->GetNumPoints() <= 0)
        return;
    try {
        auto copy = std::make_shared<CKCArrayTD>();
        // The copy is filled before it replaces the held block; if filling throws, the held block
        // is dropped and the error passes on.
        copy->Set(block);
        inputData = std::move(copy);
    } catch (CKError& e) {
        inputData.reset();
        e.AddTrace("CWPlotSAWndw::SetData");
        throw;
    }
}

void CWPlotSAWndw::SetData(std::shared_ptr<const CKCArrayTD> block)
{
    if (block == nullptr || block->GetNumPoints() <= 0)
        return;
    // This overload keeps the caller's block itself. A rate of zero or below drops any held block
    // and throws.
    if (block->GetSampleRate() <= 0.0) {
        inputData.reset();
        throw CKError("Invalid sample rate.", "CWPlotSAWndw::SetData");
    }
    inputData = std::move(block);
}

void CWPlotSAWndw::ComputeSpectrum()
{
    if (!inputData)
        return;
    try {
        RunComputation([&] { ComputeFromInput(); });
    } catch (CKError& e) {
        e.AddTrace("CWPlotSAWndw::ComputeSpectrum");
        CKErrorDlg::ShowError(e);
    }
}

void CWPlotSAWndw::ComputeFromInput()
{
    avgSpectrum->SetInputData(inputData.get());
    avgSpectrum->Compute();
    const CKFArrayFD& power = *avgSpectrum->GetOutput();
    const int n = power.GetNumPoints();
    // The dBm buffer only grows; only its first n entries belong to this spectrum.
    if (static_cast<int>(dBm.size()) < n)
        dBm.resize(n);
    CKArrayMath::WattsTodBm(power.GetData(), dBm.data(), n);
    // An empty band reads 0 W: the trace rests on the floor, never at -inf.
    std::for_each(dBm.begin(), dBm.begin() + n, [](float& v) { v = v >= kFloordBm ? v : kFloordBm; });
    if (!plotSpectrum)
        plotSpectrum = std::make_unique<CKFArrayFD>();
    // The plotted spectrum holds the dBm values on the same frequency grid as the power spectrum.
    plotSpectrum->Set(dBm.data(), n, power.GetStartFreq(), power.GetFreqStep(), 0.0);
    plotSpectrum->SetRBW(power.GetRBW());
    // The marker is snapped to the new grid before the measurement bands are rebuilt.
    UpdateMarker();
    // The bands are rebuilt on each computation, so none remain when no measurement is on.
    backgroundBlocks.RemoveAll();
    if (acprOn)
        ComputeACPR(power);
    if (pibOn)
        ComputePiB(power);
}

void CWPlotSAWndw::ComputeACPR(const CKFArrayFD& power)
{
    acprMeas->SetNoiseBW(avgSpectrum->GetNoiseBW());
    acprMeas->SetSpectrum(&power);
    acprMeas->SetBands(acprBands.get());
    acprMeas->Compute();

    const CKACPRMeasBands& bands = *acprBands;
    // c starts at the middle of the spectrum: 0..10 MHz gives 5 MHz.
    double c = (power.GetStartFreq() + power.GetStopFreq()) / 2.0;
    // The centre band and the first adjacent pair use hatch 1, the second pair hatch 2 and the
    // extra band hatch 3.
    AddBlock(c + bands.centerOffset, bands.centerBW, 1, kACPRBlockColor);
    // With relative bands, the adjacent bands are measured from the centre band: c = 5 MHz,
    // centerOffset 1 MHz and adjOffset 3 MHz give 3 and 9 MHz; otherwise they give 2 and 8 MHz.
    if (bands.relative)
        c += bands.centerOffset;
    AddBlock(c - bands.adjOffset, bands.adjBW, 1, kACPRBlockColor);
    AddBlock(c + bands.adjOffset, bands.adjBW, 1, kACPRBlockColor);
    if (bands.adj2On) {
        AddBlock(c - bands.adj2Offset, bands.adj2BW, 2, kACPRBlockColor);
        AddBlock(c + bands.adj2Offset, bands.adj2BW, 2, kACPRBlockColor);
    }
    if (bands.extraOn)
        AddBlock(c + bands.extraOffset, bands.extraBW, 3, kACPRBlockColor);
    acprBands->SetName(title.c_str());
}

void CWPlotSAWndw::ComputePiB(const CKFArrayFD& power)
{
    pibMeas->SetNoiseBW(avgSpectrum->GetNoiseBW());
    pibMeas->SetSpectrum(&power);
    pibMeas->SetBands(pibBands.get());
    pibMeas->Compute();

    // At most two bands are used, matching the two palette entries.
    const int count = std::min(pibBands->GetSize(), 2);
    for (int i = 0; i < count; i++) {
        const CKPiBMeasBand* band = pibBands->GetItem(i);
        if (band->on)
            AddBlock(band->spectrumCenter + band->offset, band->bandwidth, 0, kPiBBlockColors[i]);
    }
}

void CWPlotSAWndw::AddBlock(double centre, double width, int hatch, int color)
{
    CWBackgroundBlock block;
    block.on = true;
    // The block is centred on the band: centre 10 MHz and width 2 MHz span 9 to 11 MHz.
    block.start = centre - width / 2.0;
    block.stop = centre + width / 2.0;
    block.hatch = hatch;
    block.color = color;
    backgroundBlocks.AddItem(&block);
}

void CWPlotSAWndw::DrawPlot()
{
    if (!plotSpectrum || plotSpectrum->GetNumPoints() <= 0)
        return;
    try {
        const int n = plotSpectrum->GetNumPoints();
        SetNumDatasets(1);
        // One dataset: the frequency grid on x and the dBm values on y.
        const std::unique_ptr<CKDArray> freq = plotSpectrum->MakeCopyOfFreq();
        SetDatasetData(freq->GetData(), plotSpectrum->GetData(), n, 1);
        xAxisType = AXIS_FREQ;
        yAxisType = AXIS_MAG_DBM;
        logX = false;
        logY = false;
        autoScaleX = true;
        // For example, an RBW of 2500 Hz shows as 2.5 kHz, and a span of 2e6 Hz as 2.00 MHz.
        SetTopLeftNotation(WithUnit("RBW", plotSpectrum->GetRBW(), 1).c_str());
        SetBottomLeftNotation(
            WithUnit("Span", plotSpectrum->GetStopFreq() - plotSpectrum->GetStartFreq(), 2).c_str());
        topLeftNotationOn = true;
        bottomLeftNotationOn = true;
        Repaint();
    } catch (CKError& e) {
        e.AddTrace("CWPlotSAWndw::DrawPlot");
        CKErrorDlg::ShowError(e);
    }
}

void CWPlotSAWndw::OnResetMeasAveraging()
{
    // Only the measurement that is on has its accumulated results cleared.
    if (acprOn)
        acprBands->ClearResults();
    if (pibOn)
        pibBands->ClearResults();
}

// ---- marker ----

void CWPlotSAWndw::UpdateMarker()
{
    if (!markerOn || !plotSpectrum || plotSpectrum->GetNumPoints() <= 0)
        return;
    const double step = plotSpectrum->GetFreqStep();
    // k is the nearest bin: start 0, step 1000 and markerX 2600 give 2.6, rounded to 3, so the
    // marker snaps to 3000 Hz.
    const double k = step != 0.0 ? std::round((markerX - plotSpectrum->GetStartFreq()) / step) : 0.0;
    // A marker off the new grid, or a NaN index, turns the marker off instead of being clamped.
    if (!(k >= 0.0 && k < plotSpectrum->GetNumPoints())) {
        markerOn = false;
        return;
    }
    MoveMarkerToPoint(static_cast<int>(k));
}

void CWPlotSAWndw::MoveMarkerToPoint(int k)
{
    markerX = plotSpectrum->GetStartFreq() + k * plotSpectrum->GetFreqStep();
    // The marker reads the dBm value of that bin.
    markerY = plotSpectrum->GetData()[k];
}

void CWPlotSAWndw::OnKeyDown(int key)
{
    // Without a marker on a spectrum, keys go to the base window.
    if (!markerOn || !plotSpectrum || plotSpectrum->GetNumPoints() <= 0) {
        CWPlot2DToolWndw::OnKeyDown(key);
        return;
    }
    // Left moves one bin down and Right one bin up; any other key only snaps the marker to its
    // nearest bin.
    const int move = key == Qt::Key_Left ? -1 : key == Qt::Key_Right ? 1 : 0;
    const double step = plotSpectrum->GetFreqStep();
    const double nearest = step != 0.0 ? std::round((markerX - plotSpectrum->GetStartFreq()) / step) : 0.0;
    // Clamped to the first and last bins, so the marker stops at the ends.
    const double k = std::clamp(nearest + move, 0.0, static_cast<double>(plotSpectrum->GetNumPoints() - 1));
    MoveMarkerToPoint(static_cast<int>(k));
    Repaint();
}

// ---- read-outs ----

void CWPlotSAWndw::PaintMeasurements(QPainter& painter)
{
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    // Both layouts are rebuilt from the current rectangles at each paint, matching what
    // AddWindowTexts grouped.
    for (const std::vector<MeasurementText>& texts : { LayoutACPR(), LayoutPiB() }) {
        for (const MeasurementText& item : texts) {
            // Texts the window's layout did not place are skipped, so a column dropped for lack of
            // room stays hidden.
            if (!IsPlacedWindowText(item.text))
                continue;
            painter.setPen(QColor::fromRgb(item.color));
            item.text.Draw(painter, HorzFont(), HorzFontMetrics());
        }
    }
    painter.restore();
}

// Each column of read-outs (the texts at one x) is shown whole or not at all,
// in the order the layouts give them: the centre band first.
void CWPlotSAWndw::AddWindowTexts(std::vector<CWTextGroup>& groups) const
{
    CWPlot2DToolWndw::AddWindowTexts(groups);
    for (const std::vector<MeasurementText>& texts : { LayoutACPR(), LayoutPiB() }) {
        std::vector<CWTextGroup> columns;
        for (const MeasurementText& item : texts) {
            // Texts sharing an x form one column: the ACPR "Lower" heading, power and ratio become
            // one group of three.
            auto column = std::find_if(columns.begin(), columns.end(),
                [&](const CWTextGroup& group) { return group.texts.front().x == item.text.x; });
            if (column == columns.end())
                columns.push_back({ { item.text } });
            else
                column->texts.push_back(item.text);
        }
        // Each layout's columns are appended separately, so ACPR and power-in-band texts never
        // share a group.
        groups.insert(groups.end(), columns.begin(), columns.end());
    }
}

std::vector<CWPlotSAWndw::MeasurementText> CWPlotSAWndw::LayoutACPR() const
{
    std::vector<MeasurementText> texts;
    if (!acprOn || !acprBands)
        return texts;
    const CKACPRMeasBands& bands = *acprBands;
    const int y0 = drawRect.bottom;
    const int left = plotRect.left;
    const int right = plotRect.right;
    const int centre = (left + right) / 2;
    // The columns sit at the quarter points: with left 0 and right 400, lower is 100, centre 200
    // and upper 300; the second adjacent pair uses the plot's edges.
    const int lower = left + (right - left) / 4;
    const int upper = left + 3 * (right - left) / 4;
    constexpr auto kCenter = CWPlotText::kCenter;

    texts.push_back(Text(L"Center", centre, y0 - kRow1, kCenter, kCenterColor));
    texts.push_back(Text(L"Lower", lower, y0 - kRow1, kCenter, kAdjacentColor));
    texts.push_back(Text(L"Upper", upper, y0 - kRow1, kCenter, kAdjacentColor));
    if (bands.adj2On) {
        texts.push_back(Text(L"Lower2", left, y0 - kRow1, kCenter, kAdjacent2Color));
        texts.push_back(Text(L"Upper2", right, y0 - kRow1, kCenter, kAdjacent2Color));
    }
    // The headings appear as soon as ACPR is on; the powers and ratios appear only once results
    // are valid.
    if (!bands.resultsValid)
        return texts;
    texts.push_back(Text(PowerText(bands.avgCenterPower), centre, y0 - kRow2, kCenter, kCenterColor));
    texts.push_back(Text(PowerText(bands.avgLowerPower), lower, y0 - kRow2, kCenter, kAdjacentColor));
    texts.push_back(Text(PowerText(bands.avgUpperPower), upper, y0 - kRow2, kCenter, kAdjacentColor));
    texts.push_back(Text(RatioText(bands.lowerRatio), lower, y0 - kRow3, kCenter, kAdjacentColor));
    texts.push_back(Text(RatioText(bands.upperRatio), upper, y0 - kRow3, kCenter, kAdjacentColor));
    if (bands.adj2On) {
        texts.push_back(Text(PowerText(bands.avgLower2Power), left, y0 - kRow2, kCenter, kAdjacent2Color));
        texts.push_back(Text(PowerText(bands.avgUpper2Power), right, y0 - kRow2, kCenter, kAdjacent2Color));
        texts.push_back(Text(RatioText(bands.lower2Ratio), left, y0 - kRow3, kCenter, kAdjacent2Color));
        texts.push_back(Text(RatioText(bands.upper2Ratio), right, y0 - kRow3, kCenter, kAdjacent2Color));
    }
    return texts;
}

std::vector<CWPlotSAWndw::MeasurementText> CWPlotSAWndw::LayoutPiB() const
{
    std::vector<MeasurementText> texts;
    if (!pibOn || !pibBands)
        return texts;
    const int y0 = drawRect.bottom;
    // The dialog and the settings know two bands; a shorter list paints what it holds.
    const int count = std::min(pibBands->GetSize(), 2);
    // The delta needs exactly two bands, both with valid results.
    bool allValid = count == 2;
    for (int i = 0; i < count; i++) {
        const CKPiBMeasBand& band = *pibBands->GetItem(i);
        // Band 0 is left-aligned at the plot's left edge and band 1 right-aligned at its right
        // edge.
        const int x = i == 0 ? plotRect.left : plotRect.right;
        const auto align = i == 0 ? CWPlotText::kLeft : CWPlotText::kRight;
        const QRgb color = CWColors::GetRGBColor(kPiBTextColors[i]);
        texts.push_back(Text(CentreFreqText(band.spectrumCenter + band.offset), x, y0 - kRow1, align, color));
        texts.push_back(Text(BandwidthText(band.bandwidth), x, y0 - kRow2, align, color));
        if (band.resultValid)
            texts.push_back(Text(DBmText(band.powerdBm), x, y0 - kRow3, align, color));
        allValid = allValid && band.resultValid;
    }
    if (allValid) {
        const int centre = (plotRect.left + plotRect.right) / 2;
        const CKPiBMeasBand& band0 = *pibBands->GetItem(0);
        const CKPiBMeasBand& band1 = *pibBands->GetItem(1);
        texts.push_back(Text(L"Delta", centre, y0 - kRow2, CWPlotText::kCenter, kDeltaColor));
        // The delta is band 0 minus band 1: -10 dBm and -25 dBm give 15.0 dB.
        texts.push_back(Text(CKCFormat::FormatShownW("%.1f dB", static_cast<double>(band0.powerdBm - band1.powerdBm)),
            centre, y0 - kRow3, CWPlotText::kCenter, kDeltaColor));
    }
    return texts;
}

// ---- commands and dialogs ----

void CWPlotSAWndw::OnCommand(const CWPlotInput& command)
{
    switch (command.id) {
    case IDM_SPECTRUM_SETTINGS:
        OnPopupMenuSpectrumDialog();
        return;
    case IDM_SPECTRUM_ACPR:
        OnPopupMenuACPRDialog();
        return;
    case IDM_SPECTRUM_PIB:
        OnPopupMenuPiBDialog();
        return;
    case IDM_SPECTRUM_RESET_MEAS_AVERAGING:
        OnResetMeasAveraging();
        return;
    case ID_PLOT_LOCK_VERT_SCALE:
    case ID_PLOT_LOCK_HORZ_SCALE:
        CWPlot2DToolWndw::OnCommand(command);
        // Locking a scale can change the layout, so the measurements are drawn again to place
        // their read-outs.
        if (acprOn || pibOn)
            DrawPlot();
        return;
    default:
        CWPlot2DToolWndw::OnCommand(command);
    }
}

void CWPlotSAWndw::OnPopupMenuSpectrumDialog()
{
    CWPlotSADlgRecord record;
    record.autoFreqLimits = avgSpectrum->GetAutoFreqLimits();
    record.numFreqs = avgSpectrum->GetNumFreqs();
    record.startFreq = avgSpectrum->GetStartFreq();
    record.stopFreq = avgSpectrum->GetStopFreq();
    record.autoRBW = avgSpectrum->GetAutoRBW();
    record.rbw = avgSpectrum->GetRBW();
    record.autoNumAvgs = avgSpectrum->GetAutoNumAvgs();
    record.numAvgs = avgSpectrum->GetNumAvgs();
    record.autoNumFreqs = avgSpectrum->GetAutoNumFreqs();
    // The block shape is sent only when a block is held; otherwise it stays unknown.
    if (inputData)
        record.block = CKBlockShape::Of(*inputData);
    if (View() != nullptr)
        View()->OpenDialog(PLOT_DIALOG_SPECTRUM_SETTINGS, record);
}

void CWPlotSAWndw::Refuse(const char* message, const char* method) const
{
    CKError error(message);
    // The refusal is reported through the window's handler error display, under the given method
    // name.
    ShowHandlerError(error, method);
}

void CWPlotSAWndw::OnPopupMenuACPRDialog()
{
    // Only one measurement can be on at a time.
    if (pibOn) {
        Refuse("You must turn off Power in a Band measurements before performing ACPR measurements.",
            "OnPopupMenuACPRDialog");
        return;
    }
    CWACPRDlgRecord record;
    record.acprOn = acprOn;
    // The dialog edits its own copy of the bands; they are taken back only in ApplyACPRDialog.
    record.bands.Set(acprBands.get());
    if (View() != nullptr)
        View()->OpenDialog(PLOT_DIALOG_ACPR, record);
}

void CWPlotSAWndw::OnPopupMenuPiBDialog()
{
    if (acprOn) {
        Refuse("You must turn off ACPR measurements before performing Power in a Band measurements.",
            "OnPopupMenuPiBDialog");
        return;
    }
    CWPiBDlgRecord record;
    record.pibOn = pibOn;
    record.bands.Set(pibBands.get());
    if (View() != nullptr)
        View()->OpenDialog(PLOT_DIALOG_PIB, record);
}

void CWPlotSAWndw::OnDialogResult(int dialogKind, const std::any& result)
{
    switch (dialogKind) {
    case PLOT_DIALOG_SPECTRUM_SETTINGS:
        ApplySpectrumDialog(std::any_cast<const CWPlotSADlgRecord&>(result));
        return;
    case PLOT_DIALOG_ACPR:
        ApplyACPRDialog(std::any_cast<const CWACPRDlgRecord&>(result));
        return;
    case PLOT_DIALOG_PIB:
        ApplyPiBDialog(std::any_cast<const CWPiBDlgRecord&>(result));
        return;
    default:
        // The axis limits: the measurements' text rows follow the new layout.
        CWPlot2DToolWndw::OnDialogResult(dialogKind, result);
        if (acprOn || pibOn)
            DrawPlot();
    }
}

void CWPlotSAWndw::ApplySpectrumDialog(const CWPlotSADlgRecord& record)
{
    RearmRefusal();
    avgSpectrum->SetAutoFreqLimits(record.autoFreqLimits);
    avgSpectrum->SetFreqLimits(record.startFreq, record.stopFreq);
    avgSpectrum->SetNumFreqs(record.numFreqs);
    avgSpectrum->SetAutoRBW(record.autoRBW);
    // The RBW is stored even when automatic, so the typed value is kept.
    avgSpectrum->SetRBW(record.rbw);
    avgSpectrum->SetAutoNumAvgs(record.autoNumAvgs);
    avgSpectrum->SetNumAvgs(record.numAvgs);
    ComputeSpectrum();
    DrawPlot();
}

void CWPlotSAWndw::ApplyACPRDialog(const CWACPRDlgRecord& record)
{
    // The settings may have turned the other measurement on while the dialog was open.
    if (record.acprOn && pibOn) {
        Refuse("You must turn off Power in a Band measurements before performing ACPR measurements.",
            "OnPopupMenuACPRDialog");
        return;
    }
    RearmRefusal();
    // The old bands are removed at once; they are rebuilt at the next computation if a measurement
    // is on.
    backgroundBlocks.RemoveAll();
    acprOn = record.acprOn;
    if (acprOn) {
        acprBands->Set(&record.bands);
        // Results are cleared so that averaging starts again with the new bands.
        acprBands->ClearResults();
    }
    ShowMeasurement(acprOn);
}

void CWPlotSAWndw::ApplyPiBDialog(const CWPiBDlgRecord& record)
{
    if (record.pibOn && acprOn) {
        Refuse("You must turn off ACPR measurements before performing Power in a Band measurements.",
            "OnPopupMenuPiBDialog");
        return;
    }
    RearmRefusal();
    backgroundBlocks.RemoveAll();
    pibOn = record.pibOn;
    if (pibOn) {
        pibBands->Set(&record.bands);
        pibBands->ClearResults();
    }
    ShowMeasurement(pibOn);
}

void CWPlotSAWndw::ShowMeasurement(bool on)
{
    if (on) {
        // Turning a measurement on makes room below the plot and computes, which fills the bands
        // and the results.
        bottomMargin = kMeasurementBottomMargin;
        ComputeSpectrum();
        DrawPlot();
    } else {
        // Turning it off restores the default margin (-1) and only repaints, since the bands were
        // already removed.
        bottomMargin = -1;
        Repaint();
    }
}
