#include "app/CWRovanRcvrProcPage.h"

#include <iterator>

#include "core/CKCFormat.h"
#include "core/CKUnitsModel.h"
#include "dsp/CKSampleRateMgrSettings.h"

namespace {

enum : int {
    kInterpolateBox = 1054,
    kInterpolationRate = 1055,
    kDecimateBox = 1056,
    kDecimationRate = 1057,
    kShiftFreqBox = 1058,
    kFreqValue = 1059,
    kFreqUnits = 1060,
    kFilterBox = 1061,
    kPassband = 1343,
};

constexpr int kDialogId = 108;
constexpr size_t kMaxField = 127;

} // namespace

CKSheetPageLayout CWRovanRcvrProcPage::Layout(int index)
{
    CKSheetPageLayout page;
    page.dialogId = kDialogId;
    page.tabText = CKCFormat::FormatW("Rcvr %d", index + 1);
    page.unitsButtons.emplace_back(kFreqUnits, UNITS_MHZ);
    std::vector<std::wstring> passbands;
    for (int type : kFilterTypes)
        passbands.push_back(CKCFormat::FormatW("+/- %d%% of sample rate", type));
    page.lists.emplace_back(kPassband, passbands);
    page.initial.selections[kPassband] = -1;
    page.modifiers = {{kInterpolationRate, kInterpolateBox}, {kDecimationRate, kDecimateBox},
        {kFreqValue, kShiftFreqBox}, {kFreqUnits, kShiftFreqBox}};
    page.listTicks = {{kPassband, kFilterBox}};
    return page;
}

void CWRovanRcvrProcPage::RefreshSettings(const CKSampleRateMgrSettings* record, CKDlgPageState& page)
{
    if (record == nullptr)
        return;
    page.texts[kInterpolationRate] = CKCFormat::FormatW("%d", record->interpolationRate);
    page.checks[kInterpolateBox] = record->interpolationOn;
    page.texts[kDecimationRate] = CKCFormat::FormatW("%d", record->decimationRate);
    page.checks[kDecimateBox] = record->decimationOn;
    page.SetUnitsValue(kFreqValue, kFreqUnits, UNITS_MHZ, record->freqShiftValue, "%.3lf");
    page.checks[kShiftFreqBox] = record->freqShiftOn;
    int entry = 0;
    for (int i = 0; i < static_cast<int>(std::size(kFilterTypes)); ++i) {
        if (kFilterTypes[i] == record->filterType)
            entry = i;
    }
    page.selections[kPassband] = entry;
    page.checks[kFilterBox] = record->filterOn;
}

void CWRovanRcvrProcPage::GetSettings(const CKDlgPageState& page, CKSampleRateMgrSettings* record)
{
    if (record == nullptr)
        return;
    record->interpolationOn = page.Checked(kInterpolateBox);
    page.ReadInt(kInterpolationRate, kMaxField, record->interpolationRate);
    record->decimationOn = page.Checked(kDecimateBox);
    page.ReadInt(kDecimationRate, kMaxField, record->decimationRate);
    record->freqShiftOn = page.Checked(kShiftFreqBox);
    double freq = 0.0;
    if (page.ReadDouble(kFreqValue, kMaxField, freq))
        record->freqShiftValue = freq * page.Multiplier(kFreqUnits);
    record->filterOn = page.Checked(kFilterBox);
    const int entry = page.Selection(kPassband);
    if (entry >= 0 && entry < static_cast<int>(std::size(kFilterTypes)))
        record->filterType = kFilterTypes[entry];
    record->arbResampleOn = false;
    record->phaseAdjustOn = false;
    record->gainAdjustOn = false;
    record->noiseOn = false;
    record->doFreqShiftFirst = true;
}
