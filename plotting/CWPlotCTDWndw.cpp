/*
 * Drives the time-domain plot of one block. A menu command picks plotType, SetAxisTypes derives
 * both axis kinds from it, and DrawPlot rebuilds the data sets through BuildDatasets before
 * updating the marker and repainting. The I/Q naming flag changes menu texts, axis kinds and
 * legend labels together. Saving passes the dialog's chosen name to SaveIQDataToFile, which runs
 * the own-format and instrument-format writers on the same name.
 */
#include "plotting/CWPlotCTDWndw.h"

#include <algorithm>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKWriteRSWvFile.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWPlotCTDSaveFileDlg.h"

namespace {

// The floor of the power in dBm, as CKCArray::MakeCopyOfMagdBm uses it.
constexpr float kFloordBm = -200.0f;

// Values follow the menu order, so a command's offset from IDM_TD_LOG_MAG is the plot type.
enum PlotType { kLogMag, kPhase, kUnwrappedPhase, kDerivUnwrappedPhase, kQVsI, kIAndQ };

// The I/Q wording of the Q vs I and I & Q vs Time items.
constexpr const wchar_t* kQVsIText = L"Q vs I";
constexpr const wchar_t* kIAndQText = L"I && Q vs Time";

} // namespace

CWPlotCTDWndw::CWPlotCTDWndw()
    : CWPlotTimeWndw("CWPlotCTDWndw")
{
    // plotType starts at 0, so a new window has time against dBm axes before any data arrives.
    SetAxisTypes();
}

void CWPlotCTDWndw::Create(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    CWPlot2DToolWndw::Create(std::move(newView), rect);
    InsertMenuItems(IDM_PLOT_SAVE_DATA, { { IDM_TD_SAVE_IQ_DATA, L"Save IQ Data..." } });
    InsertMenuItems(0, CKMenuTemplates::TimeDomainMenuItems());
    // Passing the current flag gives the just-inserted template items their I/Q or real/imaginary
    // texts and publishes the state.
    SetIQNames(iqNames);
}

void CWPlotCTDWndw::SetIQNames(bool on)
{
    iqNames = on;
    const std::vector<CKMenuItem>& items = CKMenuTemplates::TimeDomainMenuItems();
    const auto text = [&](int id) {
        // Looks up the template's default text; the ids asked for here must be present in
        // TimeDomainMenuItems.
        return std::find_if(items.begin(), items.end(), [id](const CKMenuItem& item) { return item.id == id; })->text;
    };
    RenameMenuItem(IDM_TD_Q_VS_I, on ? kQVsIText : text(IDM_TD_Q_VS_I));
    RenameMenuItem(IDM_TD_I_AND_Q, on ? kIAndQText : text(IDM_TD_I_AND_Q));
    // With data, the axes are left to the next BuildDatasets, which sets them itself.
    if (!hasData)
        SetAxisTypes();
    Publish();
}

// The axes of plotType, set with the data, and with the type while there is
// no data, so that an empty plot shows the captions its data will have.
void CWPlotCTDWndw::SetAxisTypes()
{
    xAxisType = plotType != kQVsI ? AXIS_TIME : iqNames ? AXIS_I : AXIS_REAL;
    switch (plotType) {
    case kLogMag:
        yAxisType = AXIS_MAG_DBM;
        return;
    case kPhase:
    case kUnwrappedPhase:
        yAxisType = AXIS_PHASE;
        return;
    case kDerivUnwrappedPhase:
        yAxisType = AXIS_FREQ;
        return;
    case kQVsI:
        yAxisType = iqNames ? AXIS_Q : AXIS_IMAG;
        return;
    case kIAndQ:
        yAxisType = AXIS_AMPLITUDE;
        return;
    }
}

// ---- drawing ----

void CWPlotCTDWndw::DrawPlot()
{
    if (!HasBlock())
        return;
    Traced("DrawPlot", [&] {
        xCaption.clear();
        yCaption.clear();
        for (std::wstring& label : datasetLabel)
            label.clear();
        legendOn = false;
        // I & Q vs Time needs two data sets; every other type needs one.
        SetNumDatasets(plotType == kIAndQ ? 2 : 1);
        TakeTimeGrid();
        BuildDatasets();
        CKThreadEnding::Check();
        // Time-domain axes are reset to linear on every draw, whatever was set before.
        logX = false;
        logY = false;
        UpdateMarker();
        Repaint();
    });
}

void CWPlotCTDWndw::BuildDatasets()
{
    const CKComplex* samples = inputData->GetData();
    const int count = inputData->GetNumPoints();
    SetAxisTypes();
    // split fills two float arrays from the complex samples, one piece at a time.
    const auto split = [&](float* real, float* imaginary) {
        ConvertInPieces(count, [&](int first, int n) {
            CKArrayMath::CopyArray(samples + first, real + first, imaginary + first, n);
        });
    };
    switch (plotType) {
    case kLogMag: {
        float* magnitude = ShapeTimeSet(1);
        // ConvertInPieces hands out (first, n) ranges, so every pointer is offset by first.
        ConvertInPieces(count, [&](int first, int n) {
            CKArrayMath::LogMagdBm(samples + first, magnitude + first, n, kFloordBm);
        });
        return;
    }
    case kPhase: {
        float* phase = ShapeTimeSet(1);
        ConvertInPieces(count, [&](int first, int n) { CKArrayMath::PhaseDeg(samples + first, phase + first, n); });
        return;
    }
    // Unwrapping carries state from sample to sample, so these run over the whole block in one
    // call instead of in pieces.
    case kUnwrappedPhase:
        CKArrayMath::UnwrapPhaseDeg(samples, ShapeTimeSet(1), count);
        return;
    case kDerivUnwrappedPhase:
        CKArrayMath::DerivUnwrapPhaseDeg(samples, ShapeTimeSet(1), count, inputData->GetSampleRate());
        return;
    case kQVsI:
        ShapeFloatSet(1, count);
        split(xFloatData[0].data(), yFloatData[0].data());
        return;
    case kIAndQ: {
        float* real = ShapeTimeSet(1);
        float* imaginary = ShapeTimeSet(2);
        split(real, imaginary);
        SetDatasetLabel(iqNames ? L"I" : L"Real", 1);
        SetDatasetLabel(iqNames ? L"Q" : L"Imaginary", 2);
        // Only the two-set type turns the legend on; DrawPlot switched it off before building.
        legendOn = true;
        return;
    }
    }
}

// ---- plot types ----

void CWPlotCTDWndw::SetPlotType(int type)
{
    // Out-of-range types fall back to log magnitude, so 7 or -1 become 0.
    if (type < 0 || type >= kNumPlotTypes)
        type = kLogMag;
    // Both memories go off only on an actual change; setting the same type again keeps them.
    if (type != plotType) {
        plotType = type;
        memoryOn[0] = false;
        memoryOn[1] = false;
    }
    if (!hasData)
        SetAxisTypes();
    Publish();
}

void CWPlotCTDWndw::ChoosePlotType(int type)
{
    // Picking the current type only republishes, leaving scaling and memories as they are.
    if (type == plotType) {
        Publish();
        return;
    }
    SetPlotType(type);
    // Set before DrawPlot so the draw of the new type rescales y.
    autoScaleY = true;
    DrawPlot();
    // Without data the frame shows the new type's captions at once.
    if (!hasData)
        Repaint();
}

bool CWPlotCTDWndw::IsMenuItemChecked(int id) const
{
    // Menu ids are consecutive, so IDM_TD_LOG_MAG + 4 checks Q vs I (type 4).
    if (id >= IDM_TD_LOG_MAG && id < IDM_TD_LOG_MAG + kNumPlotTypes)
        return id - IDM_TD_LOG_MAG == plotType;
    return CWPlotTimeWndw::IsMenuItemChecked(id);
}

void CWPlotCTDWndw::OnCommand(const CWPlotInput& command)
{
    if (command.id >= IDM_TD_LOG_MAG && command.id < IDM_TD_LOG_MAG + kNumPlotTypes) {
        ChoosePlotType(command.id - IDM_TD_LOG_MAG);
        return;
    }
    if (command.id == IDM_TD_SAVE_IQ_DATA) {
        // The lambda is what RunSaveCommand calls with the name chosen in the dialog.
        RunSaveCommand(command, CWPlotCTDSaveFileDlg::Request(), "OnSaveIQData",
            [this](const wchar_t* name) { return SaveIQDataToFile(name); });
        return;
    }
    CWPlotTimeWndw::OnCommand(command);
}

// ---- marker and memories ----

bool CWPlotCTDWndw::MarkerOnTimeAxis() const
{
    return plotType != kQVsI;
}

bool CWPlotCTDWndw::MarkerIsComplexPair() const
{
    // Only I & Q vs Time has two sets whose values at one time form one complex sample.
    return plotType == kIAndQ;
}

void CWPlotCTDWndw::SaveToMemory1()
{
    SaveDatasetToMemory(1, 1);
    memoryOn[0] = true;
    // Type 5 fills both memories here, which is why SaveToMemory2 does nothing in that type.
    if (plotType == kIAndQ) {
        SaveDatasetToMemory(2, 2);
        memoryOn[1] = true;
    }
    Repaint();
}

void CWPlotCTDWndw::SaveToMemory2()
{
    if (plotType == kIAndQ)
        return;
    CWPlotTimeWndw::SaveToMemory2();
}

// ---- saving ----

bool CWPlotCTDWndw::SaveIQDataToFile(const wchar_t* fileName)
{
    // No block counts as success, so the caller reports no failure when there is nothing to save.
    if (!HasBlock())
        return true;
    bool written = false;
    Traced("SaveIQDataToFile", [&] {
        if (fileName == nullptr)
            throw CKError("Null pointer to file name.");
        // Both writers are called in separate statements so neither is skipped by
        // short-circuiting; the result is true when either took the name.
        const bool ownFormat = WriteOwnFormat(fileName);
        const bool instrumentFormat = WriteInstrumentFormat(fileName);
        written = ownFormat || instrumentFormat;
    });
    return written;
}

bool CWPlotCTDWndw::WriteInstrumentFormat(const wchar_t* fileName) const
{
    const CKCArrayTD& block = *inputData;
    // Name tests run in the order wvd, wv, txt; the first match writes and returns.
    if (CKRSWvdhFile::IsWvdhFile(fileName)) {
        CKRSWvdhFile file;
        // The wvd scale factor is derived from the largest sample magnitude in the block.
        file.scale = CKRSWvdhFile::ComputeScaleFactor(CKArrayMath::FindMaxMag(block.GetData(), block.GetNumPoints()));
        file.sampleRate = block.GetSampleRate();
        // Bandwidth is written as the sample rate.
        file.bandwidth = block.GetSampleRate();
        file.centerFreq = block.GetCenterFreq();
        file.SetFileName(fileName);
        file.WriteHeader();
        file.WriteData(&block);
        file.CloseDataFile();
        return true;
    }
    if (CKWriteRSWvFile::IsWvFileName(fileName)) {
        CKWriteRSWvFile file;
        file.sampleRate = block.GetSampleRate();
        file.centerFreq = block.GetCenterFreq();
        file.SetFileName(fileName);
        file.WriteHeader();
        file.WriteData(&block);
        return true;
    }
    // Only the name's last component chooses the format, not its folders.
    if (CKIQFileNames::ContainsExtension(fileName, { ".TXT" })) {
        CKADIVSATxtFile file;
        file.SetFileName(fileName);
        file.WriteToFile(&block);
        return true;
    }
    return false;
}
