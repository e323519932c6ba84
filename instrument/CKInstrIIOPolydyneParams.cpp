// Settings application of the IIO driver: brings the board to the requested
// settings, per model, writing only what differs from the settings in force.

#include "instrument/CKInstrIIOPolydyne.h"

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKMathUtils.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CKInstrIIOAttr.h"
#include "instrument/CKInstrIIOLink.h"
#include "instrument/CKInstrIIOModel.h"

#include <algorithm>
#include <cstring>
#include <iio.h>
#include <string>
#include <vector>

using namespace CKInstrIIOModel;

namespace {

// Requested and applied frequencies within 1 Hz of each other count as equal, so nothing is
// rewritten; the Pluto rate check below uses the same tolerance.
constexpr double kFreqTolHz = 1.0;
// Applies to PLUTO_2R2T only: ApplyRateChange refuses a rate code whose receive or transmit rate
// is above this.
constexpr double kPlutoMaxRate = 30.72e6;
// The AD9361's sample rate while a new filter configuration is loaded.
constexpr long long kFilterLoadRate = 30720000;

// The phy or DDS channel name of index k, e.g. Voltage(2) gives "voltage2" and Voltage(1, "_i")
// gives "voltage1_i".
std::string Voltage(int k, const char* suffix = "")
{
    return CKCFormat::Format("voltage%d%s", k, suffix);
}

// True when the two frequencies are not equal within kFreqTolHz; the setters write an oscillator
// only then.
bool FreqDiffers(double requested, double applied)
{
    return !CKMathUtils::IsApproxEqual(requested, applied, kFreqTolHz);
}

// Attribute writes take whole hertz, so frequencies are rounded to an integer first.
long long ToHz(double freq)
{
    return CKMathUtils::RoundToInt64(freq);
}

} // namespace

// Brings the board to the requested record. Three models apply their own settings and return
// early; the others get the rate code checked and taken, change flags computed, the family setter
// run, and then their receive and transmit channels rebuilt where needed.
void CKInstrIIOPolydyne::IIOSetParams()
{
    try {
        const int model = appliedSettings.model;
        if (IsAD908x(model)) {
            SetParamsAD908x(model);
            return;
        }
        if (model == FMCDAQ2) {
            SetParamsFMCDAQ2();
            return;
        }
        if (model == AD9172) {
            SetParamsAD9172();
            return;
        }
        // Any model not handled above or below is refused before anything is written.
        if (!IsAD9361Family(model) && model != AD9371 && model != ADRV9009)
            throw CKError("Unsupported instrument model.");

        // The models with change detection.
        CKInstrIIOPolydyneSettings& req = requestedSettings;
        CKInstrIIOPolydyneSettings& app = appliedSettings;
        // This must run before ApplyRateChange, so the code compared with the applied one is one
        // this model accepts.
        ReplaceRateCode(model);
        const bool rateChanged = ApplyRateChange(model);

        // The flags compare the requested and applied records before the family setter runs,
        // because ApplyRcvrGains and ApplyXmtrAttens copy the on states into the applied record. A
        // new waveform (xmtrDataChanged) also forces a transmit rebuild.
        bool rebuildRcvr = rateChanged, rebuildXmtr = rateChanged || xmtrDataChanged;
        bool rcvrsChanged = false, xmtrsChanged = false;
        for (int k = 0; k < activeRcvrs; ++k) {
            const CKInstrRcvrRecord& r = req.rcvrs[k];
            const CKInstrRcvrRecord& a = app.rcvrs[k];
            rebuildRcvr = rebuildRcvr || r.on != a.on;
            // Gain changes count only for a receiver that is on, and the manual gain only in mode
            // 1: a receiver in mode 2 whose stored gain changed is not marked.
            rcvrsChanged = rcvrsChanged || r.on != a.on
                           || (r.on && (r.gainMode != a.gainMode || (r.gainMode == 1 && r.gaindB != a.gaindB)));
        }
        for (int k = 0; k < activeXmtrs; ++k) {
            const CKInstrXmtrRecord& x = req.xmtrs[k];
            const CKInstrXmtrRecord& a = app.xmtrs[k];
            rebuildXmtr = rebuildXmtr || x.on != a.on;
            xmtrsChanged = xmtrsChanged || x.on != a.on || (x.on && x.attendB != a.attendB);
        }

        if (IsAD9361Family(model))
            SetParamsAD9361(rateChanged, rcvrsChanged, xmtrsChanged);
        else if (model == AD9371)
            SetParamsAD9371(rcvrsChanged, xmtrsChanged);
        else
            SetParamsADRV9009(rcvrsChanged, xmtrsChanged);

        // Both directions are torn down before either is recreated.
        if (rebuildRcvr)
            IIODestroyReceive();
        if (rebuildXmtr)
            IIODestroyTransmit();
        if (rebuildRcvr)
            IIOCreateReceive();
        if (rebuildXmtr)
            IIOCreateTransmit();
        // These two need no write to the board; copying them lets SameReceiveSettings find them in
        // force, so the next Receive skips IIOSetParams.
        app.rcvrNumSamples = req.rcvrNumSamples;
        app.rcvrCalFactordB = req.rcvrCalFactordB;
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOSetParams");
        throw;
    }
}

// Replaces a requested rate code that the model does not accept by its default.
void CKInstrIIOPolydyne::ReplaceRateCode(int model)
{
    // The requested code is changed in place, so the record shows the code actually used: e.g.
    // AD9361-family code 0 becomes 6, AD9371 is always 100, and ADRV9009 code 150 becomes 200.
    // Other models keep their code.
    int& rate = requestedSettings.xcvrRate;
    if (IsAD9361Family(model) && (rate < 1 || rate > 22))
        rate = 6;
    else if (model == AD9371)
        rate = 100;
    else if (model == ADRV9009 && rate != 200 && rate != 201)
        rate = 200;
}

// Takes the rates of a requested rate code that differs from the one in force.
bool CKInstrIIOPolydyne::ApplyRateChange(int model)
{
    const int rate = requestedSettings.xcvrRate;
    // An unchanged code leaves the rates as they are and causes no rebuild.
    if (rate == appliedSettings.xcvrRate)
        return false;
    rcvrSampleRate = CKInstrADI::GetRcvrSampleRate(rate);
    xmtrSampleRate = CKInstrADI::GetXmtrSampleRate(rate);
    rcvrSpan = CKInstrADI::GetSpan(rate);
    // On this throw the applied code is not updated, so the next call compares and tries the code
    // again.
    if (model == PLUTO_2R2T
        && (!CKMathUtils::IsLessOrApproxEqual(rcvrSampleRate, kPlutoMaxRate, kFreqTolHz)
            || !CKMathUtils::IsLessOrApproxEqual(xmtrSampleRate, kPlutoMaxRate, kFreqTolHz)))
        throw CKError("The maximum sample rate for Pluto 2Rx 2Tx, is 30.72 Msps.");
    appliedSettings.xcvrRate = rate;
    return true;
}

void CKInstrIIOPolydyne::SetParamsAD9361(bool rateChanged, bool rcvrsChanged, bool xmtrsChanged)
{
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    // LoadFilter reads the rate code that ApplyRateChange has just accepted.
    if (rateChanged)
        LoadFilter();
    if (rcvrsChanged)
        ApplyRcvrGains(70);
    if (FreqDiffers(req.rcvrCenterFreq, app.rcvrCenterFreq)) {
        CKInstrIIOAttr::Write(link, phyDevice, "RX_LO", true, "frequency", ToHz(req.rcvrCenterFreq));
        app.rcvrCenterFreq = req.rcvrCenterFreq;
        // Receive is tuned by the single RX_LO, so every receiver's requested center frequency is
        // recorded as applied with it, for all numRcvrs rather than only the active ones.
        for (int k = 0; k < numRcvrs; ++k)
            app.rcvrs[k].centerFreq = req.rcvrs[k].centerFreq;
    }
    if (xmtrsChanged)
        ApplyXmtrAttens(70);
    if (FreqDiffers(req.xmtrCenterFreq, app.xmtrCenterFreq)) {
        CKInstrIIOAttr::Write(link, phyDevice, "TX_LO", true, "frequency", ToHz(req.xmtrCenterFreq));
        app.xmtrCenterFreq = req.xmtrCenterFreq;
        for (int k = 0; k < numXmtrs; ++k)
            app.xmtrs[k].centerFreq = req.xmtrs[k].centerFreq;
    }
}

// Loads the AD9361 filter configuration of the requested rate code: filters
// off, a neutral sample rate, the configuration, then the filters of the
// channels in use back on.
void CKInstrIIOPolydyne::LoadFilter()
{
    // ReadRateFile zeroes the 4096 bytes and needs a smaller file, so the configuration ends with
    // a zero byte and strlen finds its length.
    const int rate = requestedSettings.xcvrRate;
    std::vector<char> config(4096);
    const std::string fileName = ReadRateFile(rate, GetBasebandDir(), config.data(), static_cast<int>(config.size()));
    rcvrSampleRate = CKInstrADI::GetSampleRate(rate);
    rcvrSpan = CKInstrADI::GetSpan(rate);
    xmtrSampleRate = CKInstrADI::GetXmtrSampleRate(rate);

    // Output channels (true) are transmitters and input channels (false) are receivers. The
    // filters of every active channel are switched off, and the neutral rate is written, before
    // the new configuration goes in.
    for (int k = 0; k < activeXmtrs; ++k)
        CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), true, "filter_fir_en", false);
    for (int k = 0; k < activeRcvrs; ++k)
        CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), false, "filter_fir_en", false);
    for (int k = 0; k < activeXmtrs; ++k)
        CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), true, "sampling_frequency", kFilterLoadRate);
    for (int k = 0; k < activeRcvrs; ++k)
        CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), false, "sampling_frequency", kFilterLoadRate);

    SetStatusText(L"Setting baseband configuration");
    const size_t length = std::strlen(config.data());
    const long long written =
        link.Note(iio_device_attr_write_raw(phyDevice, "filter_fir_config", config.data(), length));
    // A short write fails as a refused one does; the message names the file and adds, e.g., "the
    // board took 2000 of 3500 bytes".
    if (written != static_cast<long long>(length)) {
        CKError e("Error setting baseband configuration.");
        e.AddMessageLine(RateFileLine(fileName)
            + (written < 0 ? CKInstrIIOLink::Cause(written)
                           : CKCFormat::Format("the board took %lld of %zu bytes", written, length))
            + ".");
        throw e;
    }
    // Only channels that are on get their filters back; the others stay off until a later load.
    for (int k = 0; k < activeXmtrs; ++k)
        if (requestedSettings.xmtrs[k].on)
            CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), true, "filter_fir_en", true);
    for (int k = 0; k < activeRcvrs; ++k)
        if (requestedSettings.rcvrs[k].on)
            CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), false, "filter_fir_en", true);
    // A single space clears the status text.
    SetStatusText(L" ");
}

// Gain mode and manual gain (clamped to 0..maxGaindB in the requested record)
// of every receiver that is on, on the phy's input channels.
void CKInstrIIOPolydyne::ApplyRcvrGains(int maxGaindB)
{
    // A receiver that is off only has its on state recorded; its gains in the applied record keep
    // their old values.
    for (int k = 0; k < activeRcvrs; ++k) {
        CKInstrRcvrRecord& r = requestedSettings.rcvrs[k];
        CKInstrRcvrRecord& a = appliedSettings.rcvrs[k];
        if (r.on) {
            const std::string channel = Voltage(k);
            if (r.gainMode == 1) {
                // The clamp writes back into the request, e.g. 80 dB with a maximum of 70 becomes
                // 70, and the user sees it.
                r.gaindB = std::clamp(r.gaindB, 0, maxGaindB);
                CKInstrIIOAttr::Write(link, phyDevice, channel.c_str(), false, "gain_control_mode", "manual");
                CKInstrIIOAttr::Write(link, phyDevice, channel.c_str(), false, "hardwaregain",
                                      static_cast<long long>(r.gaindB));
            } else if (r.gainMode == 2) {
                CKInstrIIOAttr::Write(link, phyDevice, channel.c_str(), false, "gain_control_mode", "slow_attack");
            }
            // A gain mode other than 1 or 2 writes nothing but is still recorded as applied.
            a.gainMode = r.gainMode;
            a.gaindB = r.gaindB;
        }
        a.on = r.on;
    }
}

// Attenuation (clamped to 0..maxAttendB in the requested record) of every
// transmitter that is on, written as a negative gain on the phy's outputs.
void CKInstrIIOPolydyne::ApplyXmtrAttens(int maxAttendB)
{
    for (int k = 0; k < activeXmtrs; ++k) {
        CKInstrXmtrRecord& x = requestedSettings.xmtrs[k];
        CKInstrXmtrRecord& a = appliedSettings.xmtrs[k];
        if (x.on) {
            // E.g. 50 dB with a maximum of 41 becomes 41 and is written as a hardware gain of -41.
            x.attendB = std::clamp(x.attendB, 0, maxAttendB);
            CKInstrIIOAttr::Write(link, phyDevice, Voltage(k).c_str(), true, "hardwaregain",
                                  -static_cast<double>(x.attendB));
            a.attendB = x.attendB;
        }
        a.on = x.on;
    }
}

// Once per connection: the transmit core's own tone generators are silenced
// (and, where asked, set to 1 Hz first).
// Tone channels the board's context does not have are skipped; a write the
// board refuses is an error.
void CKInstrIIOPolydyne::SilenceToneGenerators(int count, bool writeFrequency)
{
    // Channels altvoltage0 to altvoltage<count - 1> are visited; the frequency, when asked, is
    // written before the scale is set to zero.
    for (int i = 0; i < count; ++i) {
        const std::string channel = CKCFormat::Format("altvoltage%d", i);
        if (!xmtrDevice || !iio_device_find_channel(xmtrDevice, channel.c_str(), true))
            continue;
        if (writeFrequency)
            CKInstrIIOAttr::Write(link, xmtrDevice, channel.c_str(), true, "frequency", 1LL);
        CKInstrIIOAttr::Write(link, xmtrDevice, channel.c_str(), true, "scale", 0LL);
    }
}

void CKInstrIIOPolydyne::SetParamsAD9371(bool rcvrsChanged, bool xmtrsChanged)
{
    constexpr double kMinLO = 300e6, kMaxLO = 6e9;
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    // ddsOffDone keeps the tone generators from being silenced again on this connection.
    if (!ddsOffDone) {
        SilenceToneGenerators(8, false);
        ddsOffDone = true;
    }
    const bool rcvrFreqDiffers = FreqDiffers(req.rcvrCenterFreq, app.rcvrCenterFreq);
    // A new LO frequency re-applies the receive gains as well, even when no gain changed.
    if (rcvrsChanged || rcvrFreqDiffers) {
        ApplyRcvrGains(30);
        if (rcvrFreqDiffers) {
            // The LO request is clamped to 300 MHz-6 GHz in place, e.g. 7 GHz becomes 6 GHz,
            // before it is written and recorded.
            req.rcvrCenterFreq = std::clamp(req.rcvrCenterFreq, kMinLO, kMaxLO);
            CKInstrIIOAttr::Write(link, phyDevice, "altvoltage0", true, "RX_LO_frequency", ToHz(req.rcvrCenterFreq));
            app.rcvrCenterFreq = req.rcvrCenterFreq;
        }
    }
    const bool xmtrFreqDiffers = FreqDiffers(req.xmtrCenterFreq, app.xmtrCenterFreq);
    if (xmtrsChanged || xmtrFreqDiffers) {
        ApplyXmtrAttens(41);
        if (xmtrFreqDiffers) {
            req.xmtrCenterFreq = std::clamp(req.xmtrCenterFreq, kMinLO, kMaxLO);
            CKInstrIIOAttr::Write(link, phyDevice, "altvoltage1", true, "TX_LO_frequency", ToHz(req.xmtrCenterFreq));
            app.xmtrCenterFreq = req.xmtrCenterFreq;
        }
    }
}

void CKInstrIIOPolydyne::SetParamsADRV9009(bool rcvrsChanged, bool xmtrsChanged)
{
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    if (!ddsOffDone) {
        SilenceToneGenerators(8, false);
        ddsOffDone = true;
    }
    if (rcvrsChanged)
        ApplyRcvrGains(30);
    if (xmtrsChanged)
        ApplyXmtrAttens(41);
    // One oscillator serves both directions.
    if (FreqDiffers(req.rcvrCenterFreq, app.rcvrCenterFreq)) {
        CKInstrIIOAttr::Write(link, phyDevice, "TRX_LO", true, "frequency", ToHz(req.rcvrCenterFreq));
        req.xmtrCenterFreq = req.rcvrCenterFreq;
        app.rcvrCenterFreq = app.xmtrCenterFreq = req.rcvrCenterFreq;
    }
}

// AD9081 and AD9082: every entry is visited; the per-channel oscillators of
// the receive device carry the frequencies.
void CKInstrIIOPolydyne::SetParamsAD908x(int model)
{
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    // AD9081 always uses code 400; any other AD908x model keeps 401, 402 or 405 and gets 401
    // otherwise.
    if (model == AD9081)
        req.xcvrRate = 400;
    else if (req.xcvrRate != 401 && req.xcvrRate != 402 && req.xcvrRate != 405)
        req.xcvrRate = 401;
    const bool rateChanged = ApplyRateChange(model);

    // Once per connection, 16 tone channels on AD9081 and 8 otherwise are set to 1 Hz and
    // silenced, and each active transmitter's output on the receive device is disabled with its
    // main NCO at 0.
    if (!ddsOffDone) {
        SilenceToneGenerators(model == AD9081 ? 16 : 8, true);
        for (int k = 0; k < activeXmtrs; ++k) {
            const std::string channel = Voltage(k, "_i");
            CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "en", 0LL);
            CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "main_nco_frequency", 0LL);
        }
        ddsOffDone = true;
    }

    for (int k = 0; k < activeRcvrs; ++k) {
        CKInstrRcvrRecord& r = req.rcvrs[k];
        CKInstrRcvrRecord& a = app.rcvrs[k];
        if (r.on) {
            if (FreqDiffers(r.centerFreq, a.centerFreq)) {
                const std::string channel = Voltage(k, "_i");
                CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), false, "main_nco_frequency", ToHz(r.centerFreq));
                CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), false, "channel_nco_frequency", 0LL);
                a.centerFreq = r.centerFreq;
            }
            // Gains are fixed at manual 0 dB in both records, so the gain comparisons never see a
            // change for these models.
            r.gainMode = a.gainMode = 1;
            r.gaindB = a.gaindB = 0;
        }
        a.on = r.on;
    }
    // IIOSetParams returns before its own copy for this model, so the copy is made here.
    app.rcvrNumSamples = req.rcvrNumSamples;
    app.rcvrCalFactordB = req.rcvrCalFactordB;
    // Only a rate change rebuilds receive; switching receivers on or off does not.
    if (rateChanged)
        DestroyAndCreateReceive();

    for (int k = 0; k < activeXmtrs; ++k) {
        CKInstrXmtrRecord& x = req.xmtrs[k];
        CKInstrXmtrRecord& a = app.xmtrs[k];
        const std::string channel = Voltage(k, "_i");
        // The enable is written only when the on state changes; the NCO frequencies and gain scale
        // only when the center frequency differs.
        if (x.on != a.on) {
            CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "en", x.on ? 1LL : 0LL);
            a.on = x.on;
        }
        if (x.on) {
            if (FreqDiffers(x.centerFreq, a.centerFreq)) {
                CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "main_nco_frequency", ToHz(x.centerFreq));
                CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "channel_nco_frequency", 0LL);
                CKInstrIIOAttr::Write(link, rcvrDevice, channel.c_str(), true, "channel_nco_gain_scale", 0.5);
                a.centerFreq = x.centerFreq;
            }
            x.attendB = a.attendB = 0;
        }
    }
    // A new waveform or rate rebuilds transmit.
    if (xmtrDataChanged || rateChanged)
        DestroyAndCreateTransmit();
}

// FMC-DAQ2: nothing to write; the rate code is taken as it is.
void CKInstrIIOPolydyne::SetParamsFMCDAQ2()
{
    // Nothing is written to the board: the code records the on states, fixes gains and
    // attenuations at 0 dB, and rebuilds on a rate change or a new waveform, with the rate code
    // taken as requested.
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    const bool rateChanged = ApplyRateChange(FMCDAQ2);
    for (int k = 0; k < activeRcvrs; ++k) {
        CKInstrRcvrRecord& r = req.rcvrs[k];
        CKInstrRcvrRecord& a = app.rcvrs[k];
        a.on = r.on;
        if (r.on) {
            r.gainMode = a.gainMode = 1;
            r.gaindB = a.gaindB = 0;
            a.centerFreq = r.centerFreq;
        }
    }
    app.rcvrNumSamples = req.rcvrNumSamples;
    app.rcvrCalFactordB = req.rcvrCalFactordB;
    if (rateChanged)
        DestroyAndCreateReceive();
    for (int k = 0; k < activeXmtrs; ++k) {
        CKInstrXmtrRecord& x = req.xmtrs[k];
        CKInstrXmtrRecord& a = app.xmtrs[k];
        a.on = x.on;
        if (x.on) {
            x.attendB = a.attendB = 0;
            a.centerFreq = x.centerFreq;
        }
    }
    if (xmtrDataChanged || rateChanged)
        DestroyAndCreateTransmit();
}

// AD9172 (transmit only): transmitter k is the DAC channel "voltage<k + 6>".
void CKInstrIIOPolydyne::SetParamsAD9172()
{
    CKInstrIIOPolydyneSettings& req = requestedSettings;
    CKInstrIIOPolydyneSettings& app = appliedSettings;
    // The code is forced to 800, so the rate test below holds only while the applied record has
    // another code.
    req.xcvrRate = 800;
    bool rebuild = false;
    // The first pass after a connection also sets the rates and rebuilds, even when the code in
    // force is already 800; it then silences the tone generators and disables voltage0 and
    // voltage1.
    if (!ddsOffDone || req.xcvrRate != app.xcvrRate) {
        rcvrSampleRate = CKInstrADI::GetRcvrSampleRate(req.xcvrRate);
        xmtrSampleRate = CKInstrADI::GetXmtrSampleRate(req.xcvrRate);
        rcvrSpan = CKInstrADI::GetSpan(req.xcvrRate);
        app.xcvrRate = req.xcvrRate;
        rebuild = true;
        if (!ddsOffDone) {
            SilenceToneGenerators(8, true);
            CKInstrIIOAttr::Write(link, xmtrDevice, "voltage0", true, "enable", 0LL);
            CKInstrIIOAttr::Write(link, xmtrDevice, "voltage1", true, "enable", 0LL);
            ddsOffDone = true;
        }
    }
    for (int k = 0; k < activeXmtrs; ++k) {
        CKInstrXmtrRecord& x = req.xmtrs[k];
        CKInstrXmtrRecord& a = app.xmtrs[k];
        // Transmitter 0 is voltage6, transmitter 1 voltage7, and so on.
        const std::string channel = Voltage(k + 6);
        if (x.on != a.on) {
            CKInstrIIOAttr::Write(link, xmtrDevice, channel.c_str(), true, "enable", x.on ? 1LL : 0LL);
            a.on = x.on;
        }
        if (x.on && FreqDiffers(x.centerFreq, a.centerFreq)) {
            CKInstrIIOAttr::Write(link, xmtrDevice, channel.c_str(), true, "frequency", ToHz(x.centerFreq));
            a.centerFreq = x.centerFreq;
        }
        // Attenuation and phase are set to zero for every active transmitter, on or off.
        x.attendB = a.attendB = 0;
        x.phaseDeg = a.phaseDeg = 0.0f;
    }
    if (rebuild || xmtrDataChanged)
        DestroyAndCreateTransmit();
}

// The receive channels are found again from scratch, as IIOSetParams does on a rebuild.
void CKInstrIIOPolydyne::DestroyAndCreateReceive()
{
    IIODestroyReceive();
    IIOCreateReceive();
}

// The same full rebuild for the transmit channels, used after a rate change or a new waveform.
void CKInstrIIOPolydyne::DestroyAndCreateTransmit()
{
    IIODestroyTransmit();
    IIOCreateTransmit();
}
