/*
 * Searches frequency offsets for the one at which the signal best correlates with the reference.
 * Compute transforms the zero-padded reference and the whole signal once, into FFTs of one
 * power-of-two length. It rounds the search range to whole bins with SetBinGrid and computes the
 * per-lag factors. SearchOffset then shifts the signal's spectrum for each offset, takes the
 * inverse transform, and keeps in result the coefficients of the largest peak seen. The rounded
 * range and step are stored back into the members, so the next call starts from them.
 */
#include "dsp/CKCorrelateTimeFreq.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "dsp/CKWindowEnergy.h"

namespace {

constexpr int exactEnergyEvery = 100;

// Nearest whole bin (halves away from zero), limited to first .. last.
int NearestBin(double value, int first, int last)
{
    // Example: with half = 512, 700.4 rounds to 700 and is then clamped to 512.
    return static_cast<int>(std::clamp(std::round(value), static_cast<double>(first), static_cast<double>(last)));
}

// The zero-padded input transformed in place in 'out' (L points).
void Transform(CKFFT& fft, const CKComplex* input, int n, CKComplex* out, int length)
{
    // Requires n <= length; Compute makes length at least n + m.
    std::memcpy(out, input, sizeof(CKComplex) * n);
    std::fill(out + n, out + length, CKComplex());
    fft.ComputeInPlace(out, length, 1);
}

} // namespace

CKCorrelateTimeFreq::CKCorrelateTimeFreq() = default;
CKCorrelateTimeFreq::~CKCorrelateTimeFreq() = default;

void CKCorrelateTimeFreq::Compute(const CKComplex* signal, int n, const CKComplex* reference, int m, double sampleRate)
{
    Compute(signal, n, reference, m, sampleRate, n - m + 1);
}

void CKCorrelateTimeFreq::Compute(
    const CKComplex* signal, int n, const CKComplex* reference, int m, double sampleRate, int lags)
{
    try {
        if (!signal || !reference)
            throw CKError("Null pointer to input array.");
        if (n < 1 || m < 1)
            throw CKError("Invalid number of input points for an array.");
        if (lags < 1)
            throw CKError("Invalid number of time correlation points.");
        if (static_cast<long long>(n) < static_cast<long long>(lags) + m - 1)
            throw CKError("Too few signal points for the requested number of time correlation points.");
        if (!(sampleRate > 0.0))
            throw CKError("Invalid sample rate.");
        if (!CKWindowEnergy::AllFinite(reinterpret_cast<const float*>(signal), 2 * n)
            || !CKWindowEnergy::AllFinite(reinterpret_cast<const float*>(reference), 2 * m))
            throw CKError("The signal or the reference holds a sample that is not a finite number.");
        // Created on first use; FreeMemory destroys the FFT, so it is rebuilt here.
        if (!result)
            result = std::make_unique<CKCArrayTD>();
        if (!fft)
            fft = std::make_unique<CKFFT>();
        // Peak state restarts on each call, and only a peak above 0 replaces the result.
        peakIndex = 0;
        peakMagnitude = 0.0f;
        bestValue = CKComplex();

        // One FFT spans both signal and reference, so no lag wraps: the last window ends at lags +
        // m - 2 < n < length. Example: n = 40,000, m = 2,000 and sampleRate 48,000 give length
        // 65,536 and binWidth 0.732421875.
        const int length = CKFFT::NextPowerOf2(static_cast<int>(std::min<long long>(1 << 30, 1LL * n + m)));
        const double binWidth = sampleRate / length;
        int first, last, step;
        // Offsets run over bins 1 - half to half, which covers negative frequencies. Example: with
        // binWidth 0.732421875, start -100, stop 100 and step 5 give first -137, last 137 and a
        // step of 7 bins. last is kept at least first, so one offset is always searched.
        SetBinGrid(binWidth, length / 2, &first, &last, &step);
        AllocateMemory(lags, length);
        ComputeNorm(signal, n, reference, m);
        Transform(*fft, reference, m, refSpectrumConj.get(), length);
        CKArrayMath::Conjugate(refSpectrumConj.get(), refSpectrumConj.get(), length);
        // The signal's spectrum is computed once and reused by every offset.
        Transform(*fft, signal, n, signalSpectrum.get(), length);
        for (int offset = first; offset <= last; offset += step)
            SearchOffset(offset, binWidth, sampleRate);
    } catch (CKError& e) {
        e.AddTrace("CKCorrelateTimeFreq::Compute");
        throw;
    }
}

// Rounds the search range and step to whole bins and stores them back.
void CKCorrelateTimeFreq::SetBinGrid(double binWidth, int half, int* first, int* last, int* step)
{
    *first = NearestBin(startFreq / binWidth, 1 - half, half);
    *last = std::max(*first, NearestBin(stopFreq / binWidth, 1 - half, half));
    *step = static_cast<int>(std::clamp(std::round(freqStep / binWidth), 1.0, static_cast<double>(2 * half)));
    startFreq = *first * binWidth;
    stopFreq = *last * binWidth;
    freqStep = *step * binWidth;
}

void CKCorrelateTimeFreq::AllocateMemory(int lags, int length)
{
    if (lags != numLags || !magnitude || !norm || !coefficients) {
        magnitude.reset();
        norm.reset();
        coefficients.reset();
        numLags = 0;
        magnitude = AllocFloatBuffer(lags);
        norm = AllocFloatBuffer(lags);
        coefficients = AllocComplexBuffer(lags);
        numLags = lags;
    }
    if (length != fftLength || !refPower || !refSpectrumConj || !signalSpectrum || !shiftedSpectrum) {
        refPower.reset();
        refSpectrumConj.reset();
        signalSpectrum.reset();
        shiftedSpectrum.reset();
        fftLength = 0;
        refPower = AllocFloatBuffer(length);
        refSpectrumConj = AllocComplexBuffer(length);
        signalSpectrum = AllocComplexBuffer(length);
        shiftedSpectrum = AllocComplexBuffer(length);
        fftLength = length;
    }
}

void CKCorrelateTimeFreq::ComputeNorm(const CKComplex* signal, int n, const CKComplex* reference, int m)
{
    CKArrayMath::MagSqr(reference, refPower.get(), m);
    const double refEnergy = CKArrayMath::Sum(refPower.get(), m);
    // Unlike CKCorrelate, a reference without energy is refused here.
    if (refEnergy == 0.0)
        throw CKError("The waveform contains no signal.");
    // The signal's squared magnitudes take the reference's place (n < L).
    CKArrayMath::MagSqr(signal, refPower.get(), n);
    float* factors = norm.get();
    // One transform holds the whole signal: its round-off scales with all of it.
    const double silence = CKWindowEnergy::SilenceLevel(CKArrayMath::Sum(refPower.get(), n), fftLength);
    CKWindowEnergy::ForEach(refPower.get(), numLags, m, exactEnergyEvery, [&](int i, double energy) {
        // Windows whose energy is at or below the whole transform's silence level get a factor of
        // 0.
        factors[i] = energy > silence ? static_cast<float>(1.0 / std::sqrt(refEnergy * energy)) : 0.0f;
    });
}

// The signal moved down in frequency by 'offset' bins, correlated with the
// reference; the result is kept when its peak beats every earlier one.
void CKCorrelateTimeFreq::SearchOffset(int offset, double binWidth, double sampleRate)
{
    const int length = fftLength;
    // The shift is the offset modulo length, made nonnegative: offset -137 with length 65,536
    // gives 65,399. The two copies rotate the spectrum so that bin offset lands at bin 0.
    const int shift = ((offset % length) + length) % length;
    std::memcpy(shiftedSpectrum.get(), signalSpectrum.get() + shift, sizeof(CKComplex) * (length - shift));
    std::memcpy(shiftedSpectrum.get() + (length - shift), signalSpectrum.get(), sizeof(CKComplex) * shift);
    CKArrayMath::ArrayMult(shiftedSpectrum.get(), refSpectrumConj.get(), length);
    // After the inverse transform, the first numLags points are the lags' correlation sums, which
    // are then scaled by the per-lag factors.
    fft->ComputeInPlace(shiftedSpectrum.get(), length, 2);
    CKArrayMath::ArrayMult(shiftedSpectrum.get(), norm.get(), coefficients.get(), numLags);
    CKArrayMath::Magnitude(coefficients.get(), magnitude.get(), numLags);
    int index = 0;
    const float peak = CKArrayMath::FindMax(magnitude.get(), numLags, &index);
    // The test is strictly greater, so on a tie the earlier offset is kept.
    if (peak > peakMagnitude) {
        peakMagnitude = peak;
        peakIndex = index;
        bestValue = coefficients[index];
        bestFreq = offset * binWidth;
        result->Set(coefficients.get(), numLags, sampleRate, 0.0);
        result->SetCenterFreq(bestFreq);
    }
}

void CKCorrelateTimeFreq::FreeMemory()
{
    // Empties the result and drops the FFT; the next Compute recreates the FFT and reallocates
    // every buffer.
    if (result)
        result->Clear();
    fft.reset();
    magnitude.reset();
    norm.reset();
    refPower.reset();
    refSpectrumConj.reset();
    signalSpectrum.reset();
    shiftedSpectrum.reset();
    coefficients.reset();
    numLags = 0;
    fftLength = 0;
}
