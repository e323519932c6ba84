/*
 * Fills an instrument sheet's shared fields from a settings record and reads them back: rate
 * configuration, centre frequencies, number of samples and transmit backoff. RefreshSettings
 * writes a record into a CKDlgPageState, and GetSettings reads the page back into the record. In
 * both directions the family's rate list maps list entries to rate codes. The backoff never goes
 * through the record: it is read from, and sent to, the instrument manager thread directly.
 * GetSettings checks its rate limit against the model that RefreshSettings last stored, so a
 * refresh that applies the model must come first.
 */
#include "app/CWRovanInstrCommonPage.h"

#include "app/CKShowErrors.h"
#include "core/CKCFormat.h"
#include "core/CKDlgUtils.h"
#include "core/CKUnitsModel.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"

namespace {

// Compared with the model that RefreshSettings stored, for the rate limit in GetSettings.
constexpr int kPlutoModel = 16;
// The receive rate limit that the GetSettings error message states as 30.72 Msps.
constexpr double kPlutoMaxRate = 30720000.0;

// The longest texts the page reads: numbers of samples and the backoff,
// then frequencies.
constexpr size_t kShortField = 31;
constexpr size_t kLongField = 63;

// The units text is written only when the value text carries one.
void ShowValue(const CKDlgValueText& text, int valueId, int unitsId, CKDlgPageState& page)
{
    page.texts[valueId] = text.value;
    if (text.units)
        page.texts[unitsId] = *text.units;
}

// An id of 0 means the page has no such field, so nothing is shown.
void ShowFrequency(int valueId, int unitsId, double hz, CKDlgPageState& page)
{
    if (valueId != 0)
        page.SetUnitsValue(valueId, unitsId, UNITS_GHZ, hz, "%.3lf");
}

// A frequency typed in its units button's unit, or the record's value when
// the text does not start with a number.
void ReadFrequency(const CKDlgPageState& page, int valueId, int unitsId, double& hz)
{
    double value = 0.0;
    // If the text is unreadable, hz keeps the record's value; otherwise the typed number is scaled
    // by the multiplier of the units button's current unit.
    if (page.ReadDouble(valueId, kLongField, value))
        hz = value * page.Multiplier(unitsId);
}

} // namespace

CWRovanInstrCommonPage::CWRovanInstrCommonPage(const CKInstrSheetFamily& family, const CKInstrSheetServers& servers)
    : family(family)
    , servers(servers)
{
}

std::string CWRovanInstrCommonPage::Trace(const char* method) const
{
    // Gives, for example, "<commonClass>::GetSettings" for the error trace.
    return std::string(family.commonClass) + "::" + method;
}

int CWRovanInstrCommonPage::CodeOfEntry(const CKInstrSheetFamily& family, int index)
{
    // An index outside the list, such as -1 when nothing is selected, falls back to entry 0, so
    // the list needs at least one entry.
    const bool listed = index >= 0 && index < static_cast<int>(family.rates.size());
    return family.rates[listed ? index : 0].code;
}

void CWRovanInstrCommonPage::DisplayFilterConfig(const CKInstrSheetFamily& family, int code, CKDlgPageState& page)
{
    const CKInstrCommonIds& ids = family.common;
    try {
        // Families with transmit rates show the transmit rate in the rate field and the receive
        // rate in the span field; the others show the receive rate and its span as a frequency.
        if (family.xmtrRates) {
            ShowValue(CKDlgUtils::SampleRateValueText(CKInstrADI::GetXmtrSampleRate(code)), ids.rateValue,
                ids.rateUnits, page);
            ShowValue(CKDlgUtils::SampleRateValueText(CKInstrADI::GetRcvrSampleRate(code)), ids.spanValue,
                ids.spanUnits, page);
        } else {
            const double rate = CKInstrADI::GetRcvrSampleRate(code);
            const double span = CKInstrADI::GetRcvrSpan(code);
            ShowValue(CKDlgUtils::SampleRateValueText(rate), ids.rateValue, ids.rateUnits, page);
            ShowValue(CKDlgUtils::FrequencyValueText(span), ids.spanValue, ids.spanUnits, page);
        }
    } catch (CKError& e) {
        // Only CKError gets this method's name added to its trace; other exceptions pass through
        // unchanged.
        e.AddTrace((std::string(family.commonClass) + "::DisplayFilterConfig").c_str());
        throw;
    }
}

CKDlgPageState CWRovanInstrCommonPage::OnFilterConfigChange(const CKInstrSheetFamily& family, int index)
{
    CKDlgPageState page;
    CKShowErrors(std::string(family.commonClass) + "::OnFilterConfigChange",
        [&] { DisplayFilterConfig(family, CodeOfEntry(family, index), page); });
    return page;
}

// Selects the entry of the record's code (entry 0 when none has it) and
// shows the code's rate; the AD9361 family shows codes outside its range as
// code 1 and an unlisted code in range by itself.
void CWRovanInstrCommonPage::ShowRateConfig(int recordCode, CKDlgPageState& page) const
{
    int code = recordCode;
    // For example, with the AD9361 family, code 30 becomes 1; if 1 is not listed, entry 0 is
    // selected but code 1 is still displayed.
    if (family.rateCodesOf9361 && (code < 1 || code > 22))
        code = 1;
    int entry = 0;
    while (entry < static_cast<int>(family.rates.size()) && family.rates[entry].code != code)
        ++entry;
    if (entry == static_cast<int>(family.rates.size())) {
        entry = 0;
        // In other families an unlisted code, such as 7, selects entry 0 and displays entry 0's
        // own code.
        if (!family.rateCodesOf9361)
            code = family.rates[0].code;
    }
    page.selections[family.common.config] = entry;
    DisplayFilterConfig(family, code, page);
}

void CWRovanInstrCommonPage::RefreshSettings(const CKInstrIIOPolydyneSettings* record, CKDlgPageState& page)
{
    if (record == nullptr)
        return;
    const CKInstrCommonIds& ids = family.common;
    CKShowErrors(Trace("RefreshSettings"), [&] {
        // The model is kept only when the record applies it; GetSettings reads it later.
        if (record->applyModel)
            model = record->model;
        if (ids.numSamples != 0)
            page.texts[ids.numSamples] = CKCFormat::FormatW("%d", record->rcvrNumSamples);
        ShowFrequency(ids.rcvrFreq, ids.rcvrFreqUnits, record->rcvrCenterFreq, page);
        ShowFrequency(ids.xmtrFreq, ids.xmtrFreqUnits, record->xmtrCenterFreq, page);
        if (record->applyRate)
            ShowRateConfig(record->xcvrRate, page);
        // The backoff shown comes from the instrument manager, not from the record.
        CWUIThread& instrMgr = CKInstrSheetServers::Use(servers.instrMgr);
        bool autoBackoff = false;
        instrMgr.GetParam(INSTRMGR_PARAM_DEFAULT_BACKOFF, autoBackoff);
        float backoffdB = 0.0f;
        instrMgr.GetParam(INSTRMGR_PARAM_BACKOFF_DB, backoffdB);
        page.checks[ids.autoBackoff] = autoBackoff;
        page.texts[ids.backoffdB] = CKCFormat::FormatW("%.2f", static_cast<double>(backoffdB));
    });
}

// The automatic backoff, or the typed one; a text that does not start with
// a number turns the automatic backoff on.
void CWRovanInstrCommonPage::SendBackoff(const CKDlgPageState& page) const
{
    CWUIThread& instrMgr = CKInstrSheetServers::Use(servers.instrMgr);
    float backoffdB = 0.0f;
    if (page.Checked(family.common.autoBackoff) || !page.ReadFloat(family.common.backoffdB, kShortField, backoffdB)) {
        instrMgr.SetParam(INSTRMGR_PARAM_DEFAULT_BACKOFF, true);
        return;
    }
    // The typed value is set before automatic backoff is turned off, so the manager already holds
    // it when the switch happens.
    instrMgr.SetParam(INSTRMGR_PARAM_BACKOFF_DB, backoffdB);
    instrMgr.SetParam(INSTRMGR_PARAM_DEFAULT_BACKOFF, false);
}

void CWRovanInstrCommonPage::CheckWholeNumbers(const CKDlgPageState& page) const
{
    int numSamples = 0;
    // The number read here is discarded.
    page.ReadInt(family.common.numSamples, kShortField, numSamples);
}

bool CWRovanInstrCommonPage::GetSettings(const CKDlgPageState& page, CKInstrIIOPolydyneSettings* record)
{
    if (record == nullptr)
        return false;
    const CKInstrCommonIds& ids = family.common;
    return CKShowErrors(Trace("GetSettings"), [&] {
        page.ReadInt(ids.numSamples, kShortField, record->rcvrNumSamples);
        ReadFrequency(page, ids.rcvrFreq, ids.rcvrFreqUnits, record->rcvrCenterFreq);
        // Families with one shared frequency take the transmit frequency from the receive field.
        if (family.sharedFreq)
            ReadFrequency(page, ids.rcvrFreq, ids.rcvrFreqUnits, record->xmtrCenterFreq);
        else
            ReadFrequency(page, ids.xmtrFreq, ids.xmtrFreqUnits, record->xmtrCenterFreq);
        record->xcvrRate = CodeOfEntry(family, page.Selection(ids.config));
        // The limit allows 1 Hz of rounding. When it throws, SendBackoff is skipped, but the
        // fields already read stay in the record.
        if (family.plutoLimit && model == kPlutoModel
            && CKInstrADI::GetRcvrSampleRate(record->xcvrRate) - kPlutoMaxRate > 1.0)
            throw CKError("The maximum sample rate for Pluto 2Rx 2Tx, is 30.72 Msps.\n"
                          "Please choose a lower sample rate configuration.");
        SendBackoff(page);
    });
}
