#include "app/CWRovanInstrRcvrPage.h"

#include "core/CKCFormat.h"
#include "core/CKUnitsModel.h"
#include "instrument/CKInstrRcvrRecord.h"

namespace {

constexpr size_t kMaxField = 63;

} // namespace

CWRovanInstrRcvrPage::CWRovanInstrRcvrPage(const CKInstrSheetFamily& family, int channelIndex)
    : channelIndex(channelIndex)
    , family(family)
{
}

void CWRovanInstrRcvrPage::RefreshSettings(const CKInstrRcvrRecord* entry, CKDlgPageState& page) const
{
    if (entry == nullptr)
        return;
    const CKInstrRcvrIds& ids = family.rcvr;
    page.checks[ids.on] = entry->on;
    if (ids.gain != 0)
        page.texts[ids.gain] = CKCFormat::FormatW("%d", entry->gaindB);
    if (ids.freq != 0)
        page.SetUnitsValue(ids.freq, ids.freqUnits, UNITS_GHZ, entry->centerFreq, "%.3lf");
}

void CWRovanInstrRcvrPage::CheckWholeNumbers(const CKDlgPageState& page) const
{
    int gain = 0;
    page.ReadInt(family.rcvr.gain, kMaxField, gain);
}

// Fields without a control take the values of a new entry, except the
// phase, which keeps the entry's; a text that does not start with a number
// gives the new entry's value.
void CWRovanInstrRcvrPage::GetSettings(const CKDlgPageState& page, CKInstrRcvrRecord* entry) const
{
    if (entry == nullptr)
        return;
    const CKInstrRcvrIds& ids = family.rcvr;
    const CKInstrRcvrRecord fresh;
    entry->on = page.Checked(ids.on);
    entry->gaindB = fresh.gaindB;
    page.ReadInt(ids.gain, kMaxField, entry->gaindB);
    entry->gainMode = 1;
    double freq = 0.0;
    entry->centerFreq = page.ReadDouble(ids.freq, kMaxField, freq) ? freq * page.Multiplier(ids.freqUnits)
                                                                   : fresh.centerFreq;
}
