/*
 * Drives the correlation plot. The display type picks log magnitude in dB, linear magnitude or
 * phase of the coefficients. DrawPlot converts the block into one time set and then sets notations
 * for the peak coefficient and, optionally, the centre frequency. Menu commands choose the type,
 * or save the coefficients in the window's own formats through a save dialog.
 */
#include "plotting/CWPlotCorrWndw.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKFormatUtils.h"
#include "plotting/CKAxisScale.h"

namespace {

// The floor of 20 log10 |z|, as CKCArray::MakeCopyOfMagdB20 uses it.
constexpr float kFloordB = -200.0f;

// Values follow the menu order from IDM_CORR_LOG_MAG.
enum DisplayType { kLogMag, kLinearMag, kPhase };

CWFileDialogRequest SaveCoefficientsRequest()
{
    CWFileDialogRequest request;
    request.mode = CWFileDialogRequest::Mode::Save;
    request.filters = {
        { L"All Supported Files", L"*.iqbin *.iqtxt *.txt" },
        { L"IQBin Files", L"*.iqbin" },
        { L"IQTxt Files", L"*.iqtxt" },
    };
    request.selectedFilter = 0;
    request.defaultName = L"Corr coeff.iqbin";
    return request;
}

} // namespace

CWPlotCorrWndw::CWPlotCorrWndw()
    : CWPlotTimeWndw("CWPlotCorrWndw")
{
    SetAxisTypes();
}

void CWPlotCorrWndw::Create(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    CWPlot2DToolWndw::Create(std::move(newView), rect);
    InsertMenuItems(IDM_PLOT_SAVE_DATA, { { IDM_CORR_SAVE_COEFF, L"Save Correlation Coefficient..." } });
    InsertMenuItems(0, CKMenuTemplates::CorrelationMenuItems());
    Publish();
}

// ---- drawing ----

void CWPlotCorrWndw::DrawPlot()
{
    if (!HasBlock())
        return;
    Traced("DrawPlot", [&] {
        SetNumDatasets(1);
        TakeTimeGrid();
        BuildDataset();
        logX = false;
        logY = false;
        UpdateMarker();
        // Notations are rebuilt after the data so they describe the block just drawn.
        BuildNotations();
        Repaint();
    });
}

void CWPlotCorrWndw::BuildDataset()
{
    const CKComplex* samples = inputData->GetData();
    const int count = inputData->GetNumPoints();
    SetAxisTypes();
    float* values = ShapeTimeSet(1);
    // displayType is read inside the piece callback, once for each piece.
    ConvertInPieces(count, [&](int first, int n) {
        switch (displayType) {
        case kLogMag:
            CKArrayMath::LogMagdB20(samples + first, values + first, n, kFloordB);
            return;
        case kLinearMag:
            CKArrayMath::Magnitude(samples + first, values + first, n);
            return;
        case kPhase:
            CKArrayMath::PhaseDeg(samples + first, values + first, n);
            return;
        }
    });
}

// The axes of displayType, set with the data, and with the type while there
// is no data, so that an empty plot shows the captions its data will have.
void CWPlotCorrWndw::SetAxisTypes()
{
    xAxisType = AXIS_TIME;
    yAxisType = displayType == kLogMag ? AXIS_MAG_DB : displayType == kLinearMag ? AXIS_MAG : AXIS_PHASE;
}

std::wstring CWPlotCorrWndw::PeakNotation(const CKComplex& peak)
{
    // Magnitude and angle come straight from the single peak sample.
    const float magnitude = std::sqrt(peak.re * peak.re + peak.im * peak.im);
    constexpr float kHalfPi = 1.57079632679f;
    // atan2 runs only for a nonzero real part; on the imaginary axis the angle is ±π/2 and the
    // origin gives 0. For example, peak (0, 2) shows "Max|2.00|90.0°".
    const float radians = peak.re != 0.0f ? std::atan2(peak.im, peak.re)
        : peak.im > 0.0f                  ? kHalfPi
        : peak.im < 0.0f                  ? -kHalfPi
                                          : 0.0f;
    // 57.2957795131 is 180/π, turning radians into degrees.
    const float degrees = radians * 57.2957795131f;
    return CKCFormat::FormatShownW("Max|%.2f|%.1f", static_cast<double>(magnitude), static_cast<double>(degrees))
        + L"\u00B0";
}

void CWPlotCorrWndw::BuildNotations()
{
    const int count = inputData->GetNumPoints();
    // index starts at -1 and is range-checked, so an empty block or a missing peak leaves a blank
    // notation.
    int index = -1;
    CKArrayMath::FindMaxMag(inputData->GetData(), count, &index);
    SetTopLeftNotation(index >= 0 && index < count ? PeakNotation(inputData->GetData()[index]).c_str() : L" ");
    topLeftNotationOn = true;
    // The bottom notation follows showCenterFreq on every draw.
    bottomLeftNotationOn = showCenterFreq;
    if (showCenterFreq) {
        constexpr int kTextSize = 128;
        wchar_t text[kTextSize];
        CKFormatUtils::FormatFrequencyWithResolution(inputData->GetCenterFreq(), text, kTextSize, 1.0);
        SetBottomLeftNotation(text);
    }
}

// ---- display types ----

void CWPlotCorrWndw::SetDisplayType(int type)
{
    // Out-of-range types fall back to log magnitude; no memories are touched here.
    displayType = type >= 0 && type < kNumDisplayTypes ? type : kLogMag;
    if (!hasData)
        SetAxisTypes();
    Publish();
}

void CWPlotCorrWndw::ChooseDisplayType(int type)
{
    // Picking the current type only republishes, leaving scaling alone.
    if (type == displayType) {
        Publish();
        return;
    }
    SetDisplayType(type);
    // Set before DrawPlot so the draw of the new type rescales y.
    autoScaleY = true;
    DrawPlot();
    // Without data the frame shows the new type's captions at once.
    if (!hasData)
        Repaint();
}

bool CWPlotCorrWndw::IsMenuItemChecked(int id) const
{
    // Menu ids are consecutive, so IDM_CORR_LOG_MAG + 2 checks phase.
    if (id >= IDM_CORR_LOG_MAG && id < IDM_CORR_LOG_MAG + kNumDisplayTypes)
        return id - IDM_CORR_LOG_MAG == displayType;
    return CWPlotTimeWndw::IsMenuItemChecked(id);
}

void CWPlotCorrWndw::OnCommand(const CWPlotInput& command)
{
    if (command.id >= IDM_CORR_LOG_MAG && command.id < IDM_CORR_LOG_MAG + kNumDisplayTypes) {
        ChooseDisplayType(command.id - IDM_CORR_LOG_MAG);
        return;
    }
    if (command.id == IDM_CORR_SAVE_COEFF) {
        RunSaveCommand(command, SaveCoefficientsRequest(), "OnSaveCorrCoeff",
            [this](const wchar_t* name) { return SaveCorrCoeffToFile(name); });
        return;
    }
    CWPlotTimeWndw::OnCommand(command);
}

// ---- saving ----

bool CWPlotCorrWndw::SaveCorrCoeffToFile(const wchar_t* fileName)
{
    // No block counts as success, as in the time-domain window.
    if (!HasBlock())
        return true;
    bool written = false;
    Traced("SaveCorrCoeffToFile", [&] {
        if (fileName == nullptr)
            throw CKError("Null pointer to file name.");
        // Only the own formats are written; the result is false when WriteOwnFormat does not take
        // the name.
        written = WriteOwnFormat(fileName);
    });
    return written;
}
