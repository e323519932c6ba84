/*
 * Holds, compares, copies and persists the instrument settings record. The helpers in the
 * anonymous namespace back SameReceiveSettings and SameTransmitSettings: two channels that are
 * both off count as equal whatever else they hold, and floating values compare within fixed
 * tolerances. Copy moves only the groups whose apply flags the source set, and RecallSettings sets
 * every flag so that a recalled record transfers in full. SaveSettings and RecallSettings lock the
 * CKAppSettings object for the whole pass and use the same key layout, with per-entry keys built
 * by EntryKey.
 */
#include "instrument/CKInstrIIOPolydyneSettings.h"

#include "core/CKAppSettings.h"
#include "core/CKError.h"
#include "core/CKMathUtils.h"
#include "instrument/CKInstrIIOAddress.h"

#include <algorithm>
#include <mutex>

namespace {

// Tolerances given to IsApproxEqual, for centre frequencies, the receiver calibration factor and
// channel phases respectively.
constexpr double kFreqTolHz = 1.0;
constexpr float kLevelToldB = 0.01f;
constexpr float kPhaseTolDeg = 0.01f;
// Only this many entries can ever compare equal.
constexpr int kComparedEntries = 4;

// Null or empty text gives nullopt, so the optional text fields never hold an empty string; any
// other text is copied.
std::optional<std::wstring> OwnedText(const wchar_t* text)
{
    if (!text || !*text)
        return std::nullopt;
    return std::wstring(text);
}

std::optional<std::wstring> OwnedText(const std::optional<std::wstring>& text)
{
    // Goes through the pointer overload, so a held empty string also becomes nullopt.
    return OwnedText(text ? text->c_str() : nullptr);
}

bool SameRcvr(const CKInstrRcvrRecord& a, const CKInstrRcvrRecord& b)
{
    // Different on states never match. Once they are equal, one off means both are off, and
    // nothing else is compared.
    if (a.on != b.on)
        return false;
    if (!a.on || !b.on)
        return true;
    // gaindB counts only in manual mode (gainMode 1); in any other mode two different gains still
    // match.
    return a.gainMode == b.gainMode && (a.gainMode != 1 || a.gaindB == b.gaindB)
           && CKMathUtils::IsApproxEqual(a.phaseDeg, b.phaseDeg, kPhaseTolDeg)
           && CKMathUtils::IsApproxEqual(a.centerFreq, b.centerFreq, kFreqTolHz);
}

bool SameXmtr(const CKInstrXmtrRecord& a, const CKInstrXmtrRecord& b)
{
    if (a.on != b.on)
        return false;
    if (!a.on || !b.on)
        return true;
    return a.attendB == b.attendB && CKMathUtils::IsApproxEqual(a.phaseDeg, b.phaseDeg, kPhaseTolDeg)
           && CKMathUtils::IsApproxEqual(a.centerFreq, b.centerFreq, kFreqTolHz);
}

// Compares the first entries of two arrays: n of them, or all of `own` when
// n is 0. False when either record holds too few.
template <typename Entry, typename Same>
bool SameEntries(const std::vector<Entry>& own, const std::vector<Entry>& other, int n, Same same)
{
    // Example: n 0 with own holding 3 entries compares 3 of them, while n 2 with own holding 8
    // compares only entries 0 and 1.
    int ownCount = static_cast<int>(own.size());
    int count = n != 0 ? n : ownCount;
    // Both size checks run before any indexing, so the loop never reads past either vector.
    if (ownCount < n || static_cast<int>(other.size()) < count)
        return false;
    // Reaching entry 4 returns false, so a count above four never matches; two empty vectors with
    // n 0 do match.
    for (int i = 0; i < count; ++i)
        if (i >= kComparedEntries || !same(own[i], other[i]))
            return false;
    return true;
}

std::wstring EntryKey(int index, const wchar_t* name)
{
    // Example: index 2 and "Xmtr on" give "Instr:Polydyne:2:Xmtr on". Save and Recall must build
    // their keys the same way.
    return L"Instr:Polydyne:" + std::to_wstring(index) + L":" + name;
}

} // namespace

// The vectors are sized from this->numXmtrs, the already clamped member declared before them, and
// not from the parameter. A negative count therefore gives an empty vector.
CKInstrIIOPolydyneSettings::CKInstrIIOPolydyneSettings(int numXmtrs, int numRcvrs)
    : numXmtrs(std::max(numXmtrs, 0)), numRcvrs(std::max(numRcvrs, 0)),
      xmtrs(static_cast<size_t>(this->numXmtrs)), rcvrs(static_cast<size_t>(this->numRcvrs))
{
}

// Assigning a freshly built record also clears every apply flag and both addresses, and returns
// the connection type to LAN.
void CKInstrIIOPolydyneSettings::Reset()
{
    *this = CKInstrIIOPolydyneSettings(numXmtrs, numRcvrs);
}

bool CKInstrIIOPolydyneSettings::AnyTransmitterOn() const
{
    return std::any_of(xmtrs.begin(), xmtrs.end(), [](const CKInstrXmtrRecord& x) { return x.on; });
}

bool CKInstrIIOPolydyneSettings::SameConnection(const CKInstrIIOPolydyneSettings* other) const
{
    // For any type other than LAN, matching types are enough, so URIs are never compared.
    if (!other || connectionType != other->connectionType)
        return false;
    if (connectionType != CONNECTION_LAN)
        return true;
    // Compares optionals: two absent addresses match, while an absent one and a present one do
    // not.
    return ipAddress == other->ipAddress;
}

bool CKInstrIIOPolydyneSettings::SameReceiveSettings(const CKInstrIIOPolydyneSettings* other, int n) const
{
    if (!other)
        return false;
    if (!CKMathUtils::IsApproxEqual(rcvrCenterFreq, other->rcvrCenterFreq, kFreqTolHz))
        return false;
    // The receive side also compares the shared rate code, the sample count and the calibration
    // factor.
    return xcvrRate == other->xcvrRate && SameEntries(rcvrs, other->rcvrs, n, SameRcvr)
           && rcvrNumSamples == other->rcvrNumSamples
           && CKMathUtils::IsApproxEqual(rcvrCalFactordB, other->rcvrCalFactordB, kLevelToldB);
}

bool CKInstrIIOPolydyneSettings::SameTransmitSettings(const CKInstrIIOPolydyneSettings* other, int n) const
{
    if (!other)
        return false;
    if (!CKMathUtils::IsApproxEqual(xmtrCenterFreq, other->xmtrCenterFreq, kFreqTolHz))
        return false;
    return xcvrRate == other->xcvrRate && SameEntries(xmtrs, other->xmtrs, n, SameXmtr);
}

void CKInstrIIOPolydyneSettings::Copy(const CKInstrIIOPolydyneSettings* other)
{
    // The count check runs before anything is copied, so a record is never half copied and
    // rcvrs[i] below stays in range for both records.
    if (!other || (other->applyXmtrs && other->numXmtrs != numXmtrs)
        || (other->applyRcvrs && other->numRcvrs != numRcvrs))
        return;
    if (other->applyModel)
        model = other->model;
    if (other->applyXmtrs) {
        xmtrCenterFreq = other->xmtrCenterFreq;
        xmtrs = other->xmtrs;
    }
    if (other->applyRcvrs) {
        rcvrNumSamples = other->rcvrNumSamples;
        rcvrCalFactordB = other->rcvrCalFactordB;
        rcvrCenterFreq = other->rcvrCenterFreq;
        // Receivers are copied field by field, so gainMode keeps this record's own value;
        // transmitters are replaced whole.
        for (int i = 0; i < numRcvrs; ++i) {
            const CKInstrRcvrRecord& from = other->rcvrs[i];
            CKInstrRcvrRecord& to = rcvrs[i];
            to.on = from.on;
            to.gaindB = from.gaindB;
            to.phaseDeg = from.phaseDeg;
            to.centerFreq = from.centerFreq;
        }
    }
    if (other->applyRate)
        xcvrRate = other->xcvrRate;
    if (other->applyConnection) {
        connectionType = other->connectionType;
        // OwnedText turns an empty source string into nullopt.
        ipAddress = OwnedText(other->ipAddress);
        usbUri = OwnedText(other->usbUri);
    }
}

void CKInstrIIOPolydyneSettings::SetIPAddress(const wchar_t* text)
{
    // The temporary wstring lives to the end of the statement, so the pointer passed to OwnedText
    // stays valid while it copies the text.
    ipAddress = OwnedText(std::wstring(CKInstrIIOAddress::Trimmed(text ? text : L"")).c_str());
}

void CKInstrIIOPolydyneSettings::SetUri(const wchar_t* text)
{
    usbUri = OwnedText(text);
}

void CKInstrIIOPolydyneSettings::SetAllApplyFlags()
{
    applyModel = applyXmtrs = applyRcvrs = applyRate = applyConnection = true;
}

void CKInstrIIOPolydyneSettings::SaveSettings(CKAppSettings* settings) const
{
    try {
        // Holds the settings lock for every write below, so no other holder of the lock
        // interleaves with them.
        std::lock_guard lock(*settings);
        settings->SetValue(L"Instr:Polydyne:Model", model);
        settings->SetValue(L"Instr:Polydyne:Xmtr center freq", xmtrCenterFreq);
        for (int i = 0; i < numXmtrs; ++i) {
            settings->SetValue(EntryKey(i, L"Xmtr on").c_str(), xmtrs[i].on);
            settings->SetValue(EntryKey(i, L"Xmtr atten dB").c_str(), xmtrs[i].attendB);
            settings->SetValue(EntryKey(i, L"Xmtr phase deg").c_str(), xmtrs[i].phaseDeg);
            settings->SetValue(EntryKey(i, L"Xmtr center freq").c_str(), xmtrs[i].centerFreq);
        }
        settings->SetValue(L"Instr:Polydyne:Rcvr num samples", rcvrNumSamples);
        settings->SetValue(L"Instr:Polydyne:Rcvr cal factor dB", rcvrCalFactordB);
        settings->SetValue(L"Instr:Polydyne:Rcvr center freq", rcvrCenterFreq);
        for (int i = 0; i < numRcvrs; ++i) {
            settings->SetValue(EntryKey(i, L"Rcvr on").c_str(), rcvrs[i].on);
            settings->SetValue(EntryKey(i, L"Rcvr gain dB").c_str(), rcvrs[i].gaindB);
            settings->SetValue(EntryKey(i, L"Rcvr phase deg").c_str(), rcvrs[i].phaseDeg);
            settings->SetValue(EntryKey(i, L"Rcvr center freq").c_str(), rcvrs[i].centerFreq);
        }
        settings->SetValue(L"Instr:Polydyne:Xcvr rate", xcvrRate);
        settings->SetValue(L"Instr:Polydyne:Connection type", connectionType);
        // An absent address writes no key.
        if (ipAddress)
            settings->SetValue(L"Instr:Polydyne:IP address", ipAddress->c_str());
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyneSettings::SaveSettings");
        throw;
    }
}

void CKInstrIIOPolydyneSettings::RecallSettings(CKAppSettings* settings)
{
    try {
        std::lock_guard lock(*settings);
        // The reads below go through the extracted section's cache. The inner handler switches the
        // cache off again on any exception before rethrowing.
        settings->ExtractSection(L"Instr:Polydyne:");
        settings->SetUseSectionCache(true);
        try {
            settings->GetValue(L"Instr:Polydyne:Model", model);
            settings->GetValue(L"Instr:Polydyne:Xmtr center freq", xmtrCenterFreq);
            for (int i = 0; i < numXmtrs; ++i) {
                settings->GetValue(EntryKey(i, L"Xmtr on").c_str(), xmtrs[i].on);
                settings->GetValue(EntryKey(i, L"Xmtr atten dB").c_str(), xmtrs[i].attendB);
                settings->GetValue(EntryKey(i, L"Xmtr phase deg").c_str(), xmtrs[i].phaseDeg);
                settings->GetValue(EntryKey(i, L"Xmtr center freq").c_str(), xmtrs[i].centerFreq);
            }
            settings->GetValue(L"Instr:Polydyne:Rcvr num samples", rcvrNumSamples);
            settings->GetValue(L"Instr:Polydyne:Rcvr cal factor dB", rcvrCalFactordB);
            settings->GetValue(L"Instr:Polydyne:Rcvr center freq", rcvrCenterFreq);
            for (int i = 0; i < numRcvrs; ++i) {
                settings->GetValue(EntryKey(i, L"Rcvr on").c_str(), rcvrs[i].on);
                settings->GetValue(EntryKey(i, L"Rcvr gain dB").c_str(), rcvrs[i].gaindB);
                settings->GetValue(EntryKey(i, L"Rcvr phase deg").c_str(), rcvrs[i].phaseDeg);
                settings->GetValue(EntryKey(i, L"Rcvr center freq").c_str(), rcvrs[i].centerFreq);
            }
            int rate = 0;
            // The unsigned cast pushes negative values past the limit: -1 gives 0, 801 stays, 802
            // gives 0. A missing key leaves xcvrRate as it was.
            if (settings->GetValue(L"Instr:Polydyne:Xcvr rate", rate))
                xcvrRate = static_cast<unsigned>(rate) <= 801u ? rate : 0;
            settings->GetValue(L"Instr:Polydyne:Connection type", connectionType);
            wchar_t address[512];
            // A missing or blank stored address is ignored, so the current address stays.
            if (settings->GetValue(L"Instr:Polydyne:IP address", address, 512)
                && !CKInstrIIOAddress::Trimmed(address).empty())
                SetIPAddress(address);
        } catch (...) {
            settings->SetUseSectionCache(false);
            throw;
        }
        settings->SetUseSectionCache(false);
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyneSettings::RecallSettings");
        throw;
    }
    // Reached only when every read succeeded.
    SetAllApplyFlags();
}
