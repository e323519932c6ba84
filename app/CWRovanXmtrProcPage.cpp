/*
 * Maps one transmitter's processing record to and from a sheet page, keyed by control id. Layout
 * builds the tab, RefreshSettings writes the record into the page's texts and checks, and
 * GetSettings reads them back. The rate and frequency steps go through kSteps. The time shift,
 * phase and gain are handled here, each value paired with the check box that turns it on.
 */
#include "app/CWRovanXmtrProcPage.h"

#include "app/CKProcPageSteps.h"
#include "core/CKCFormat.h"
#include "core/CKUnitsModel.h"
#include "dsp/CKSampleRateMgrSettings.h"

namespace {

enum : int {
    kShiftFreqBox = 1245,
    kFreqValue = 1246,
    kFreqUnits = 1247,
    kInterpolateBox = 1248,
    kInterpolationRate = 1249,
    kDecimateBox = 1250,
    kDecimationRate = 1251,
    kTimeDelay = 1252,
    kTimeUnits = 1253,
    kShiftTimeBox = 1254,
    kPhase = 1255,
    kRotatePhaseBox = 1256,
    kGain = 1257,
    kApplyGainBox = 1258,
};

constexpr int kDialogId = 126;
constexpr size_t kMaxField = CKProcPageSteps::kMaxField;
// The ids of the controls that the shared steps helper handles for this page: interpolation,
// decimation and frequency shift.
constexpr CKProcPageSteps kSteps { kInterpolateBox, kInterpolationRate, kDecimateBox, kDecimationRate, kShiftFreqBox,
    kFreqValue, kFreqUnits };

} // namespace

CKSheetPageLayout CWRovanXmtrProcPage::Layout(int index)
{
    CKSheetPageLayout page;
    page.dialogId = kDialogId;
    // Tab texts count from 1, so index 0 gives "Xmtr 1".
    page.tabText = CKCFormat::FormatW("Xmtr %d", index + 1);
    kSteps.AddToLayout(page);
    page.unitsButtons.emplace_back(kTimeUnits, UNITS_NSEC);
    page.modifiers.insert({{kTimeDelay, kShiftTimeBox}, {kTimeUnits, kShiftTimeBox}, {kPhase, kRotatePhaseBox},
        {kGain, kApplyGainBox}});
    return page;
}

void CWRovanXmtrProcPage::RefreshSettings(const CKSampleRateMgrSettings* record, CKDlgPageState& page)
{
    if (record == nullptr)
        return;
    kSteps.RefreshSettings(*record, page);
    // The delay is shown in nanoseconds, through the units button that Layout adds for kTimeUnits.
    page.SetUnitsValue(kTimeDelay, kTimeUnits, UNITS_NSEC, record->timeDelay, "%.5lf");
    page.checks[kShiftTimeBox] = record->timeShiftOn;
    page.texts[kPhase] = CKCFormat::FormatW("%.3f", static_cast<double>(record->phaseDeg));
    page.checks[kRotatePhaseBox] = record->phaseAdjustOn;
    page.texts[kGain] = CKCFormat::FormatW("%.3f", static_cast<double>(record->gainDB));
    page.checks[kApplyGainBox] = record->gainAdjustOn;
}

void CWRovanXmtrProcPage::GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings* record)
{
    if (record == nullptr)
        return;
    kSteps.GetSettings(page, *record);
    record->timeShiftOn = page.Checked(kShiftTimeBox);
    double value = 0.0;
    // A failed read leaves timeDelay unchanged; otherwise the entered value is scaled by the
    // multiplier of the units button's current choice.
    if (page.ReadDouble(kTimeDelay, kMaxField, value))
        record->timeDelay = value * page.Multiplier(kTimeUnits);
    record->phaseAdjustOn = page.Checked(kRotatePhaseBox);
    page.ReadFloat(kPhase, kMaxField, record->phaseDeg);
    record->gainAdjustOn = page.Checked(kApplyGainBox);
    page.ReadFloat(kGain, kMaxField, record->gainDB);
    // Noise, arbitrary resampling, filtering and the frequency-shift-first order are always turned
    // off, whatever the record held before.
    record->noiseOn = false;
    record->noiseLevel = 0.0f;
    record->arbResampleOn = false;
    record->arbResampleOutputRate = 0.0;
    record->filterOn = false;
    record->filterType = 0;
    record->doFreqShiftFirst = false;
}
