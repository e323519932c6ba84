/*
 * Describes and fills one Receiver Processing page. Layout names the tab after the 1-based
 * receiver and adds the shared step controls plus a pass band list. RefreshSettings copies a
 * record into the page state and GetSettings reads it back. List entries map one to one onto
 * kFilterTypes.
 */
#include "app/CWRovanRcvrProcPage.h"

#include <iterator>

#include "app/CKProcPageSteps.h"
#include "core/CKCFormat.h"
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
constexpr CKProcPageSteps kSteps { kInterpolateBox, kInterpolationRate, kDecimateBox, kDecimationRate, kShiftFreqBox,
    kFreqValue, kFreqUnits };

} // namespace

CKSheetPageLayout CWRovanRcvrProcPage::Layout(int index)
{
    CKSheetPageLayout page;
    page.dialogId = kDialogId;
    page.tabText = CKCFormat::FormatW("Rcvr %d", index + 1);
    kSteps.AddToLayout(page);
    std::vector<std::wstring> passbands;
    for (int type : kFilterTypes)
        passbands.push_back(CKCFormat::FormatW("+/- %d%% of sample rate", type));
    page.lists.emplace_back(kPassband, passbands);
    // -1 starts the list with no entry selected until RefreshSettings picks one.
    page.initial.selections[kPassband] = -1;
    page.listTicks = {{kPassband, kFilterBox}};
    return page;
}

void CWRovanRcvrProcPage::RefreshSettings(const CKSampleRateMgrSettings* record, CKDlgPageState& page)
{
    if (record == nullptr)
        return;
    kSteps.RefreshSettings(*record, page);
    // A filterType that is not among kFilterTypes shows entry 0, the 5% pass band.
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
    kSteps.GetSettings(page, *record);
    record->filterOn = page.Checked(kFilterBox);
    const int entry = page.Selection(kPassband);
    // A selection out of range, such as -1 with nothing chosen, keeps the record's filter type.
    if (entry >= 0 && entry < static_cast<int>(std::size(kFilterTypes)))
        record->filterType = kFilterTypes[entry];
    // A receiver page has no controls for these steps, so they are forced off rather than kept as
    // read. The frequency shift is set to run first.
    record->arbResampleOn = false;
    record->phaseAdjustOn = false;
    record->gainAdjustOn = false;
    record->noiseOn = false;
    record->doFreqShiftFirst = true;
}
