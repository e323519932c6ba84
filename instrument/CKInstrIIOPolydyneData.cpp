// The data paths of the IIO driver: one reception into the receive arrays,
// one cyclic transmission of the transmit waveforms.

#include "instrument/CKInstrIIOPolydyne.h"

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/CKMathUtils.h"
#include "core/CKUtf8.h"
#include "instrument/CKInstrADI.h"
#include "instrument/CKInstrIIOLink.h"
#include "instrument/CKInstrIIOModel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iio.h>

using namespace CKInstrIIOModel;

namespace {

constexpr int kMinRcvrSamples = 32;
constexpr int kMaxRcvrSamples = 1048576;
constexpr int kMaxXmtrSamples = 2097152;
constexpr unsigned kMinTimeoutMs = 1000;
const char* const kReceiveError = "Error receiving samples from receiver.";
const char* const kBufferError = "Error creating receive buffer.";
const char* const kXmtrBufferError = "Error creating transmit buffer.";

// Amplitude of one integer step of a received sample, before the full-scale,
// calibration and gain factors.
float BaseScale(int model, float formatScale)
{
    if (IsAD9361Family(model))
        return 0.00048828125f;          // 2^-11
    if (model == AD9371 || model == ADRV9009)
        return 0.0001220703125f;        // 2^-13
    if (IsAD908x(model))
        return 6.0474118e-5f;
    // FMC-DAQ2: 16536 (not 16384) is the board's own calibration.
    return formatScale / 0.125732f * 1.03f / 16536.0f;
}

float DefaultBackoffdB(int model)
{
    return IsAD9361Family(model) || model == AD9371 ? 2.0f : 5.0f;
}

// "Receiver 2", "Receivers 1 and 2", "Receivers 1, 2 and 4": the receivers
// of a set (bit k: receiver k + 1).
std::string ReceiverNames(unsigned rcvrs)
{
    std::vector<int> numbers;
    for (int k = 0; k < 32; ++k)
        if (rcvrs & (1u << k))
            numbers.push_back(k + 1);
    std::string names = numbers.size() == 1 ? "Receiver " : "Receivers ";
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0)
            names += i + 1 == numbers.size() ? " and " : ", ";
        names += std::to_string(numbers[i]);
    }
    return names;
}

// Why a refill that was allowed timeoutMs and ended after `took` with
// result did not deliver the block's `bytes` bytes.
std::string RefillFailure(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs,
                          long long bytes)
{
    if (result >= 0)
        return CKCFormat::Format("the board sent %lld of %lld bytes", result, bytes);
    return CKInstrIIOLink::Cause(result, took, timeoutMs);
}

int16_t Sample(const char* p)
{
    int16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Truncation toward zero, saturated; values that are not numbers give 0.
int16_t ToInt16(float x)
{
    if (!(x == x))
        return 0;
    return static_cast<int16_t>(std::clamp(x, -32768.0f, 32767.0f));
}

void PutSample(char* p, float x)
{
    int16_t v = ToInt16(x);
    std::memcpy(p, &v, sizeof v);
}

} // namespace

bool CKInstrIIOPolydyne::Receive()
{
    try {
        for (auto& block : rcvrData)
            block.reset();
        ConnectInStep(kBufferError);
        if (!appliedSettings.SameReceiveSettings(&requestedSettings, activeRcvrs))
            IIOSetParams();
        CheckRcvrsOnExist();
        RestoreTransmission();
        IIOReceive();
    } catch (CKError& e) {
        for (auto& block : rcvrData)
            block.reset();
        e.AddTrace("CKInstrIIOPolydyne::Receive");
        throw;
    }
    return true;
}

// After a request on the control connection got no reply in time, that
// reply may still come and answer the next request: the driver connects anew
// before it. A new connection waits libiio's fixed 5 s for the board's first
// reply, so the board is asked first, within the shortest time-out; one that
// does not answer costs that and no more. A connection the board closed is
// not asked (it answers nothing more): it is replaced at once. A board that
// the requested connection no longer names is not asked: connecting replaces
// it.
void CKInstrIIOPolydyne::ConnectInStep(const char* noAnswer)
{
    if (link.OutOfStep() && context && requestedSettings.SameConnection(&appliedSettings)) {
        if (!link.Closed() && !BoardAnswers(kMinTimeoutMs) && !link.Closed())
            throw CKError(noAnswer);
        IIODisconnect();
    }
    Connect();
}

// A transmission the caller started and has not stopped plays again once a
// new connection or a rebuild of the transmit channels dropped it; when it
// cannot, the reception fails, so that nobody takes the blocks received for
// those of a board that transmits.
void CKInstrIIOPolydyne::RestoreTransmission()
{
    if (xmtrStarted && !txBuffer)
        Transmit();
}

// libiio waits a fixed 5 s for the board to confirm a buffer's opening: a
// board that does not confirm the shortest time-out within that time is not
// asked to open one, whatever the buffer's own time-out. libiio gives the
// buffer the context's time-out at its creation, so that one is set next.
iio_buffer* CKInstrIIOPolydyne::OpenBuffer(iio_device* dev, int samples, bool cyclic, unsigned timeoutMs)
{
    if (!BoardAnswers(kMinTimeoutMs) || (timeoutMs != kMinTimeoutMs && !BoardAnswers(timeoutMs)))
        return nullptr;
    return iio_device_create_buffer(dev, static_cast<size_t>(samples), cyclic);
}

// A receiver the board lacks would never deliver a block: rather than run
// without it, the user is told which one to switch off.
void CKInstrIIOPolydyne::CheckRcvrsOnExist() const
{
    for (int k = activeRcvrs; k < numRcvrs; ++k) {
        if (!requestedSettings.rcvrs[k].on)
            continue;
        wchar_t name[64];
        CKInstrADI::GetModelName(appliedSettings.model, name, 64);
        const std::string message = CKCFormat::Format("Receiver %d is on, but the %s has no receiver %d.\n"
                                                      "Switch it off on the instrument's control sheet.",
            k + 1, CKUtf8::Encode(name).c_str(), k + 1);
        throw CKError(message.c_str());
    }
}

// The reply time-out for a block: libiio's server side gets half of it, and a
// slow board must still fill the whole buffer of a large block at a low rate.
unsigned CKInstrIIOPolydyne::ReceiveTimeoutMs(int bufferSamples) const
{
    if (rcvrSampleRate <= 0.0)
        return kMinTimeoutMs;
    const double fillMs = 2.0 * bufferSamples / rcvrSampleRate * 1000.0 + kMinTimeoutMs;
    return std::max(kMinTimeoutMs, static_cast<unsigned>(std::ceil(fillMs)));
}

// The reply time-out for pushing a transmit buffer: a cut waveform of four
// channels is 32 MB, which a slow link (100 Mbit/s LAN) needs seconds to carry,
// so a large push is allowed a millisecond per kilobyte beyond the minimum.
unsigned CKInstrIIOPolydyne::TransmitTimeoutMs(int bufferSamples, int bytesPerSample)
{
    const double bytes = static_cast<double>(bufferSamples) * bytesPerSample;
    return kMinTimeoutMs + static_cast<unsigned>(std::ceil(bytes / 1000.0));
}

void CKInstrIIOPolydyne::IIOReceive()
{
    try {
        const int model = appliedSettings.model;
        const bool real = model == FMCDAQ2;
        int rcvrsOn = 0;
        unsigned rcvrsOnSet = 0;
        for (int k = 0; k < activeRcvrs; ++k) {
            if (appliedSettings.rcvrs[k].on) {
                ++rcvrsOn;
                rcvrsOnSet |= 1u << k;
            }
        }
        if (rcvrsOn == 0)
            return;
        for (int k = 0; k < activeRcvrs; ++k)
            rcvrData[k].reset();
        IIOCreateReceive();

        int& n = requestedSettings.rcvrNumSamples;
        n = std::clamp(n, kMinRcvrSamples, kMaxRcvrSamples);
        const int bufferSamples = rcvrsOn * n;
        const unsigned timeoutMs = ReceiveTimeoutMs(bufferSamples);
        // A buffer holds the channels enabled when it was made: another set
        // of receivers, even as many as before, needs a new one.
        if (bufferSamples != rxBufferSamples || rcvrsOnSet != rxBufferRcvrs) {
            DestroyBuffer(rxBuffer, rxBufferSamples);
            rxBuffer = OpenBuffer(rcvrDevice, bufferSamples, false, timeoutMs);
            if (!rxBuffer)
                throw CKError(kBufferError);
            rxBufferSamples = bufferSamples;
            rxBufferRcvrs = rcvrsOnSet;
        } else {
            SetContextTimeout(timeoutMs);
        }

        const auto refillStart = std::chrono::steady_clock::now();
        const ssize_t bytes = iio_buffer_refill(rxBuffer);
        const int sampleBytes = real ? 2 : 4;
        if (bytes < 0 || bytes / sampleBytes < bufferSamples) {
            CKError e(kReceiveError);
            e.AddMessageLine(ReceiverNames(rcvrsOnSet) + ": "
                + RefillFailure(bytes, std::chrono::steady_clock::now() - refillStart, timeoutMs,
                    static_cast<long long>(bufferSamples) * sampleBytes) + ".");
            throw e;
        }

        const ptrdiff_t step = iio_buffer_step(rxBuffer);
        const float fullScale = CKInstrADI::GetFullScale(model);
        const float cal = CKMathUtils::dBToAmplitude(appliedSettings.rcvrCalFactordB);
        for (int k = 0; k < activeRcvrs; ++k) {
            const CKInstrRcvrRecord& applied = appliedSettings.rcvrs[k];
            if (!applied.on)
                continue;
            if (!rcvrChannelI[k])
                throw CKError(real ? "Error finding IIO receive channel." : "Error finding IIO receive channel I.");
            // Automatic gain leaves the samples as the board scaled them.
            const float gain = applied.gainMode == 1 ? CKMathUtils::dBToAmplitude(static_cast<float>(applied.gaindB)) : 1.0f;
            const float scale = BaseScale(model, rcvrFormatScale[k]) * fullScale * cal / gain;

            // A block nobody holds any more, its buffer reused: readers of
            // earlier blocks keep exactly what they were given.
            const std::shared_ptr<CKCArrayTD> filled = rcvrPool.Take(n);
            CKCArrayTD& block = *filled;
            CKComplex* out = block.GetData();
            const char* p = static_cast<const char*>(iio_buffer_first(rxBuffer, rcvrChannelI[k]));
            for (int i = 0; i < n; ++i, p += step)
                out[i] = real ? CKComplex(Sample(p) * scale, 0.0f)
                              : CKComplex(Sample(p) * scale, Sample(p + 2) * scale);
            block.SetSampleRate(rcvrSampleRate);
            block.SetSpan(rcvrSpan);
            block.SetCenterFreq(real ? 0.0 : IsAD908x(model) ? applied.centerFreq : appliedSettings.rcvrCenterFreq);
            block.SetIsComplex(!real);
            rcvrData[k] = filled;
        }
    } catch (CKError& e) {
        // A buffer whose refill failed or timed out may still deliver that
        // request's late data; the next reception starts with a new one.
        DestroyBuffer(rxBuffer, rxBufferSamples);
        e.AddTrace("CKInstrIIOPolydyne::IIOReceive");
        throw;
    }
}

bool CKInstrIIOPolydyne::Transmit()
{
    try {
        if (!requestedSettings.AnyTransmitterOn()) {
            IIODestroyTransmit();
            xmtrStarted = false;
            return true;
        }
        for (int k = 0; k < activeXmtrs; ++k) {
            const CKCArrayTD& waveform = *xmtrData[k];
            if (requestedSettings.xmtrs[k].on && (!waveform.GetData() || waveform.GetNumPoints() == 0))
                throw CKError("No data to transmit.");
        }
        ConnectInStep(kXmtrBufferError);
        if (!appliedSettings.SameTransmitSettings(&requestedSettings, activeXmtrs))
            IIOSetParams();
        IIOTransmit();
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::Transmit");
        throw;
    }
    return true;
}

// What the rate refusal of transmitter k's waveform adds: the two rates, or,
// when the board's rate changed under a running transmission, that change
// and what the waveform needs.
std::string CKInstrIIOPolydyne::RateMismatch(int k, double waveformRate) const
{
    const auto msps = [](double rate) { return CKCFormat::Format("%.9g Msps", rate / 1e6); };
    if (xmtrStarted && !CKMathUtils::IsApproxEqual(xmtrStartedRate, xmtrSampleRate, 1.0))
        return "The board's sample rate changed from " + msps(xmtrStartedRate) + " to " + msps(xmtrSampleRate)
            + CKCFormat::Format(": the waveform of transmitter %d must be processed for the new rate", k + 1)
            + " (Interpolate or Decimate on the \"Transmitter Processing\" sheet).";
    return CKCFormat::Format("Transmitter %d: the waveform's sample rate is ", k + 1) + msps(waveformRate)
        + ", the board's " + msps(xmtrSampleRate) + ".";
}

void CKInstrIIOPolydyne::IIOTransmit()
{
    try {
        const int model = appliedSettings.model;
        const bool real = model == FMCDAQ2;
        IIOCreateTransmit();

        std::vector<int> sending;
        int length = 0;
        for (int k = 0; k < activeXmtrs; ++k) {
            if (!requestedSettings.xmtrs[k].on)
                continue;
            const CKCArrayTD& waveform = *xmtrData[k];
            if (!CKMathUtils::IsApproxEqual(waveform.GetSampleRate(), xmtrSampleRate, 1.0)) {
                CKError e("The sample rate of the transmit waveform does not match that of the instrument.\n"
                          "Make sure the sample rate configuration for the instrument, matches the input file.\n"
                          "Is it possible that some transmitter waveform processing is inadvertently selected?");
                e.AddMessageLine(RateMismatch(k, waveform.GetSampleRate()));
                throw e;
            }
            const int n = std::min(waveform.GetNumPoints(), kMaxXmtrSamples);
            if (sending.empty())
                length = n;
            else if (n != length)
                throw CKError("The number of samples in each transmit waveform is not the same.\n"
                              "Make sure the number of samples is the same for all transmit waveform files.");
            sending.push_back(k);
        }
        if (sending.empty() || length == 0)
            return;

        DestroyBuffer(txBuffer, txBufferSamples);

        backoffdB = defaultBackoff ? DefaultBackoffdB(model) : std::fabs(backoffdB);
        const float amplitude = 32767.0f * CKMathUtils::dBToAmplitude(-backoffdB);

        // The buffer takes the push's time-out; the requests that follow get
        // the previous one back, on a connection still in step.
        const unsigned previousTimeoutMs = contextTimeoutMs;
        const ssize_t sampleBytes = iio_device_get_sample_size(xmtrDevice);
        txBuffer = OpenBuffer(xmtrDevice, length, true,
                              TransmitTimeoutMs(length, static_cast<int>(std::max<ssize_t>(sampleBytes, 0))));
        if (previousTimeoutMs != 0 && !link.OutOfStep())
            SetContextTimeout(previousTimeoutMs);
        if (!txBuffer)
            throw CKError(kXmtrBufferError);
        txBufferSamples = length;

        try {
            const ptrdiff_t step = iio_buffer_step(txBuffer);
            for (int k : sending) {
                if (!xmtrChannelI[k])
                    throw CKError("Error finding IIO transmit channel I.");
                CKComplex* data = xmtrData[k]->GetData();
                CKArrayMath::NormalizeToOne(data, length);
                char* p = static_cast<char*>(iio_buffer_first(txBuffer, xmtrChannelI[k]));
                for (int i = 0; i < length; ++i, p += step) {
                    PutSample(p, data[i].re * amplitude);
                    if (!real)
                        PutSample(p + 2, data[i].im * amplitude);
                }
            }
            ssize_t sent = iio_buffer_push(txBuffer);
            if (sent < 0)
                throw CKError("Error sending samples to transmitter.");
            if (sent / (real ? 2 : 4) < length)
                throw CKError("Error in number of samples sent to transmitter.");
        } catch (CKError&) {
            // A buffer that was not sent whole must not play.
            DestroyBuffer(txBuffer, txBufferSamples);
            throw;
        }

        SetStatusText(L"Transmitting");
        xmtrDataChanged = false;
        xmtrStarted = true;
        xmtrStartedRate = xmtrSampleRate;
    } catch (CKError& e) {
        e.AddTrace("CKInstrIIOPolydyne::IIOTransmit");
        throw;
    }
}
