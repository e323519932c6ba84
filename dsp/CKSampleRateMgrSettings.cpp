/*
 * Saves and recalls the chain's settings under keys made of the prefix, "SampleRateMgr:" and each
 * field's key words. A single field list, ForEachField, drives both directions, so saving and
 * recalling always use the same names in the same order.
 */
#include "dsp/CKSampleRateMgrSettings.h"

#include <string>

#include "core/CKAppSettings.h"
#include "core/CKError.h"

namespace {

std::wstring KeyPrefix(const wchar_t* prefix)
{
    // A null prefix gives "SampleRateMgr:" alone; "Rcvr:0:" gives "Rcvr:0:SampleRateMgr:".
    return std::wstring(prefix ? prefix : L"") + L"SampleRateMgr:";
}

} // namespace

// Record is a template parameter so that one list serves a const record when saving and a writable
// one when recalling. Each field's own type then picks the SetValue or GetValue overload through
// the generic lambda.
template <class Record, class Visit>
void CKSampleRateMgrSettings::ForEachField(Record& r, Visit visit)
{
    visit(L"Do freq shift first", r.doFreqShiftFirst);
    visit(L"Interpolation on", r.interpolationOn);
    visit(L"Interpolation rate", r.interpolationRate);
    visit(L"Decimation on", r.decimationOn);
    visit(L"Decimation rate", r.decimationRate);
    visit(L"Arb resample on", r.arbResampleOn);
    visit(L"Arb resample output rate", r.arbResampleOutputRate);
    visit(L"Freq shift on", r.freqShiftOn);
    visit(L"Freq shift value", r.freqShiftValue);
    visit(L"Time shift on", r.timeShiftOn);
    visit(L"Time delay", r.timeDelay);
    visit(L"Phase adjust on", r.phaseAdjustOn);
    visit(L"Phase (Deg)", r.phaseDeg);
    visit(L"Filter on", r.filterOn);
    visit(L"Filter type", r.filterType);
    visit(L"Gain adjust on", r.gainAdjustOn);
    visit(L"Gain (dB)", r.gainDB);
    visit(L"Noise on", r.noiseOn);
    visit(L"Noise level", r.noiseLevel);
    visit(L"Samples limit on", r.samplesLimitOn);
    visit(L"Max samples", r.maxSamples);
}

void CKSampleRateMgrSettings::SaveSettings(CKAppSettings* settings, const wchar_t* prefix) const
{
    if (!settings)
        return;
    try {
        const std::wstring keyPrefix = KeyPrefix(prefix);
        ForEachField(*this, [&](const wchar_t* words, const auto& value) {
            settings->SetValue((keyPrefix + words).c_str(), value);
        });
    } catch (CKError& e) {
        // Adds this method to the error's trace and rethrows it unchanged.
        e.AddTrace("CKSampleRateMgrSettings::SaveSettings");
        throw;
    }
}

void CKSampleRateMgrSettings::RecallSettings(CKAppSettings* settings, const wchar_t* prefix)
{
    if (!settings)
        return;
    try {
        const std::wstring keyPrefix = KeyPrefix(prefix);
        // The section is extracted once and read from the cache. The cache is switched off again
        // on the normal path and on the error path alike, so it never stays on after this call.
        settings->ExtractSection(keyPrefix.c_str());
        settings->SetUseSectionCache(true);
        // GetValue leaves a field whose key is missing or unreadable as it was.
        ForEachField(*this, [&](const wchar_t* words, auto& value) {
            settings->GetValue((keyPrefix + words).c_str(), value);
        });
        settings->SetUseSectionCache(false);
    } catch (CKError& e) {
        settings->SetUseSectionCache(false);
        e.AddTrace("CKSampleRateMgrSettings::RecallSettings");
        throw;
    }
}
