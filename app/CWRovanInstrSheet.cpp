/*
 * Builds a board family's control sheet and moves settings between its pages and the instrument
 * manager's settings record. Layout describes the tabs, their controls and the callbacks the view
 * runs on selection and file choice. RefreshSettings reads the record, checks its channel counts,
 * keeps a copy in shown and fills one page state per tab. OnOKButton hands the pages to
 * SendSettings, which checks every page's whole numbers, seeds a new record from shown through
 * CarryOver, lets each page write its part and sends the record. Page states follow tab order:
 * index 0 is the common page, then the transmitters, then the receivers.
 */
#include "app/CWRovanInstrSheet.h"

#include <algorithm>

#include "app/CKShowErrors.h"
#include "core/CKCFormat.h"
#include "core/CKUnitsModel.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"

namespace {

// A page's state from the view, or none for a page the view did not send.
const CKDlgPageState& PageAt(const std::vector<CKDlgPageState>& pages, size_t index)
{
    // A default state, returned for an index past the end of the vector, so a view that sent fewer
    // pages never causes an out-of-range read.
    static const CKDlgPageState none;
    return index < pages.size() ? pages[index] : none;
}

void AddModifiers(CKSheetPageLayout& page, std::initializer_list<int> ids)
{
    for (int id : ids) {
        // An id of 0 marks a control the family does not have, so it is skipped rather than
        // entered under key 0.
        if (id != 0)
            page.modifiers[id] = 0;
    }
}

void AddUnitsButton(CKSheetPageLayout& page, int id)
{
    if (id != 0)
        page.unitsButtons.emplace_back(id, UNITS_GHZ);
}

// Channel k's page: its tab ("Xmtr 1"), frequency units and the label that
// names its converter ("DAC 0"), when the family's page has one.
CKSheetPageLayout ChannelPage(
    int dialogId, const char* channel, int k, int freqUnits, int label, const char* converter)
{
    CKSheetPageLayout page;
    page.dialogId = dialogId;
    // k counts from zero but tabs count from one: k = 0 gives the tab "Xmtr 1" and the label "DAC
    // 0".
    page.tabText = CKCFormat::FormatW("%s %d", channel, k + 1);
    AddUnitsButton(page, freqUnits);
    if (label != 0)
        page.initial.texts[label] = CKCFormat::FormatW("%s %d", converter, k);
    return page;
}

} // namespace

CWRovanInstrSheet::CWRovanInstrSheet(const CKInstrSheetFamily& family, int numXmtrs, int numRcvrs)
    : family(family)
    , numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
    , numXmtrPages(std::clamp(family.numXmtrPages, 0, std::max(numXmtrs, 0)))
    , numRcvrPages(std::clamp(family.numRcvrPages, 0, std::max(numRcvrs, 0)))
    , commonPage(family, servers)
{
    // The pages hold references to family and to this sheet's servers member, so threads set later
    // through SetInstrMgrThread reach them. The sheet cannot be copied, so those references stay
    // valid. The page counts are clamped: a family count of 4 with numXmtrs 2 gives 2 pages, and a
    // negative numXmtrs gives 0.
    for (int k = 0; k < numXmtrPages; ++k)
        xmtrPages.emplace_back(family, servers, k);
    for (int k = 0; k < numRcvrPages; ++k)
        rcvrPages.emplace_back(family, k);
}

std::string CWRovanInstrSheet::Trace(const char* method) const
{
    return std::string(family.sheetClass) + "::" + method;
}

CKSheetLayout CWRovanInstrSheet::Layout() const
{
    CKSheetLayout layout;
    layout.caption = family.caption;
    // The callbacks capture this pointer to the family rather than the sheet, so the family object
    // must outlive the layout built here.
    const CKInstrSheetFamily* table = &family;

    CKSheetPageLayout common;
    const CKInstrCommonIds& ids = family.common;
    common.dialogId = family.commonDialog;
    AddUnitsButton(common, ids.xmtrFreqUnits);
    AddUnitsButton(common, ids.rcvrFreqUnits);
    // List entries keep the order of family.rates, so a selection index is a position in that
    // vector; the initial selection is its first entry.
    std::vector<std::wstring> rates;
    for (const CKInstrRateEntry& entry : family.rates)
        rates.emplace_back(entry.text);
    common.lists.emplace_back(ids.config, rates);
    common.initial.selections[ids.config] = 0;
    AddModifiers(common, {ids.xmtrFreq, ids.xmtrFreqUnits, ids.numSamples, ids.rcvrFreq, ids.rcvrFreqUnits});
    // The callback's first argument is ignored; only the chosen entry's index is passed on.
    common.onSelection = [table](int, int index) { return CWRovanInstrCommonPage::OnFilterConfigChange(*table, index); };
    layout.pages.push_back(std::move(common));

    for (int k = 0; k < numXmtrPages; ++k) {
        const CKInstrXmtrIds& x = family.xmtr;
        CKSheetPageLayout page = ChannelPage(family.xmtrDialog, "Xmtr", k, x.freqUnits, x.label, "DAC");
        AddModifiers(page, {x.on, x.attenuation, x.freq, x.freqUnits});
        page.browseId = x.browse;
        page.fileNameId = x.fileName;
        page.fileFilter = CWRovanInstrXmtrPage::kFileFilter;
        page.onFileChosen = [table](const std::wstring& name) {
            return CWRovanInstrXmtrPage::ShowFileParameters(*table, name, true);
        };
        layout.pages.push_back(std::move(page));
    }
    for (int k = 0; k < numRcvrPages; ++k) {
        const CKInstrRcvrIds& r = family.rcvr;
        CKSheetPageLayout page = ChannelPage(family.rcvrDialog, "Rcvr", k, r.freqUnits, r.label, "ADC");
        AddModifiers(page, {r.on, r.gain, r.freq, r.freqUnits});
        layout.pages.push_back(std::move(page));
    }
    return layout;
}

std::vector<CKDlgPageState> CWRovanInstrSheet::RefreshSettings()
{
    // Sized before anything is read, so an error still returns one state per tab, with the pages
    // not reached left without updates.
    std::vector<CKDlgPageState> pages(1 + numXmtrPages + numRcvrPages);
    // Cleared first so that a failed read leaves no stale record; CarryOver then copies nothing.
    shown.reset();
    CKShowErrors(Trace("RefreshSettings"), [&] {
        const auto record = CKInstrSheetServers::Use(servers.instrMgr)
                                .GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0,
                                    GSD_TYPE_VOID_PTR);
        // Both the count field and the vector size are checked, so the xmtrs[k] and rcvrs[k]
        // indexing below stays in range.
        if (record.numXmtrs < numXmtrPages || static_cast<int>(record.xmtrs.size()) < numXmtrPages)
            throw CKError("Mismatch in the number of transmitters between the Instrument Manager and the GUI.");
        if (record.numRcvrs < numRcvrPages || static_cast<int>(record.rcvrs.size()) < numRcvrPages)
            throw CKError("Mismatch in the number of recievers between the Instrument Manager and the GUI.");
        // The copy is kept only once both checks pass.
        shown = record;
        commonPage.RefreshSettings(&record, pages[0]);
        // Receiver k's state sits after the transmitters: with 2 transmitter pages, receiver 0 is
        // at index 3.
        for (int k = 0; k < numRcvrPages; ++k)
            rcvrPages[k].RefreshSettings(&record.rcvrs[k], pages[1 + numXmtrPages + k]);
        for (int k = 0; k < numXmtrPages; ++k)
            xmtrPages[k].RefreshSettings(&record.xmtrs[k], pages[1 + k]);
    });
    return pages;
}

// Every value without a control on this sheet travels as read when the
// sheet was shown: the calibration factor, whole entries (the pages then
// write the fields they have, the phases stay) and the common values the
// family does not show.
void CWRovanInstrSheet::CarryOver(CKInstrIIOPolydyneSettings& record) const
{
    // With no record shown, the new record keeps the values its constructor gave it.
    if (!shown)
        return;
    record.rcvrCalFactordB = shown->rcvrCalFactordB;
    // Only entries present in both records are copied, so records of different sizes never index
    // past either end.
    for (size_t k = 0; k < std::min(record.xmtrs.size(), shown->xmtrs.size()); ++k)
        record.xmtrs[k] = shown->xmtrs[k];
    for (size_t k = 0; k < std::min(record.rcvrs.size(), shown->rcvrs.size()); ++k)
        record.rcvrs[k] = shown->rcvrs[k];
    const CKInstrCommonIds& ids = family.common;
    // A field is carried only when its control id is 0, that is, when the family's page has no
    // control to write it.
    if (ids.numSamples == 0)
        record.rcvrNumSamples = shown->rcvrNumSamples;
    if (ids.rcvrFreq == 0)
        record.rcvrCenterFreq = shown->rcvrCenterFreq;
    // With a shared frequency, the transmit frequency is not carried over.
    if (ids.xmtrFreq == 0 && !family.sharedFreq)
        record.xmtrCenterFreq = shown->xmtrCenterFreq;
}

// False when the common page refused the values (nothing sent). A whole
// number beyond an int on any page refuses the sheet before anything is
// sent.
bool CWRovanInstrSheet::SendSettings(const std::vector<CKDlgPageState>& pages)
{
    // A refused value throws here, before the record is built, so the exception reaches
    // OnOKButton's CKShowErrors and nothing is sent.
    commonPage.CheckWholeNumbers(PageAt(pages, 0));
    for (int k = 0; k < numXmtrPages; ++k)
        xmtrPages[k].CheckWholeNumbers(PageAt(pages, 1 + k));
    for (int k = 0; k < numRcvrPages; ++k)
        rcvrPages[k].CheckWholeNumbers(PageAt(pages, 1 + numXmtrPages + k));
    // Sized by the board's counts, which can exceed the page counts; the extra entries are handled
    // after the pages write.
    CKInstrIIOPolydyneSettings record(numXmtrs, numRcvrs);
    CarryOver(record);
    // A refused common page stops the send only for a family with plutoLimit; otherwise the other
    // pages still write and the record is sent.
    if (!commonPage.GetSettings(PageAt(pages, 0), &record) && family.plutoLimit)
        return false;
    for (int k = 0; k < numXmtrPages; ++k)
        xmtrPages[k].GetSettings(PageAt(pages, 1 + k), &record.xmtrs[k]);
    // Entries without a page are switched off, so only channels the sheet shows can be on.
    for (size_t k = numXmtrPages; k < record.xmtrs.size(); ++k)
        record.xmtrs[k].on = false;
    for (int k = 0; k < numRcvrPages; ++k)
        rcvrPages[k].GetSettings(PageAt(pages, 1 + numXmtrPages + k), &record.rcvrs[k]);
    for (size_t k = numRcvrPages; k < record.rcvrs.size(); ++k)
        record.rcvrs[k].on = false;
    // Only the transmitter, receiver and rate parts of the record are marked to apply; the
    // connection and model parts are not.
    record.applyConnection = false;
    record.applyModel = false;
    record.applyXmtrs = true;
    record.applyRcvrs = true;
    record.applyRate = true;
    CKInstrSheetServers::Use(servers.instrMgr).SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&record));
    return true;
}

void CWRovanInstrSheet::OnOKButton(std::vector<CKDlgPageState> pages)
{
    Layout().Locate(pages);
    bool sent = false;
    // sent stays false when SendSettings throws, so FinishOK learns whether the record went out.
    CKShowErrors(Trace("OnOKButton"), [&] { sent = SendSettings(pages); });
    FinishOK(sent);
}
