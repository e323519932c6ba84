#include "dsp/CKCFIR.h"

#include <algorithm>
#include <cstring>

#include "core/CKError.h"
#include "core/CKThreadEnding.h"

namespace {

// Filters of at least this many taps run by FFT blocks when the input is at
// least as long as the filter.
constexpr int minTapsForBlocks = 64;

long long Modulo(long long value, long long n)
{
    const long long r = value % n;
    return r < 0 ? r + n : r;
}

// The sum of len products of complex samples with real taps stored twice
// each: a loop over interleaved floats with independent partial sums, so
// the compiler can keep it in vector registers.
CKComplex Dot(const CKComplex* x, const float* pairedTaps, int len)
{
    constexpr int lanes = 16;
    const float* values = reinterpret_cast<const float*>(x);
    const int count = 2 * len;
    float sums[lanes] = {};
    int t = 0;
    for (; t + lanes <= count; t += lanes) {
        for (int u = 0; u < lanes; u++)
            sums[u] += pairedTaps[t + u] * values[t + u];
    }
    for (int u = 0; t + u < count; u++)
        sums[u] += pairedTaps[t + u] * values[t + u];
    float re = 0.0f;
    float im = 0.0f;
    for (int u = 0; u < lanes; u += 2) {
        re += sums[u];
        im += sums[u + 1];
    }
    return CKComplex(re, im);
}

// dst[t] = x[(start + t) mod n] for t = 0 .. len - 1.
void CopyCircular(const CKComplex* x, int n, long long start, CKComplex* dst, int len)
{
    long long index = Modulo(start, n);
    while (len > 0) {
        const int run = static_cast<int>(std::min<long long>(len, n - index));
        std::memcpy(dst, x + index, sizeof(CKComplex) * run);
        dst += run;
        len -= run;
        index = 0;
    }
}

} // namespace

bool CKCFIR::FactorRate(int rate, int* count2, int* count3, int* count5, int* count7)
{
    if (rate <= 0)
        return false;
    int* counts[] = { count7, count5, count3, count2 };
    const int factors[] = { 7, 5, 3, 2 };
    for (int f = 0; f < 4; f++) {
        *counts[f] = 0;
        while (rate % factors[f] == 0) {
            rate /= factors[f];
            ++*counts[f];
        }
    }
    return rate == 1;
}

void CKCFIR::SetTaps(const float* newTaps, int n)
{
    try {
        if (n <= 0)
            throw CKError("Invalid number of filter coefficients.");
        if (!newTaps)
            throw CKError("Null pointer to filter coefficients.");
        if (n != numTaps) {
            taps.reset();
            pairedTaps.reset();
            numTaps = 0;
            taps = AllocFloatBuffer(n);
            pairedTaps = AllocFloatBuffer(2 * static_cast<long long>(n));
            numTaps = n;
        }
        std::memcpy(taps.get(), newTaps, sizeof(float) * n);
        for (int k = 0; k < n; k++)
            pairedTaps[2 * k] = pairedTaps[2 * k + 1] = newTaps[k];
        blockLength = 0;
        phaseFactor = 0;
    } catch (CKError& e) {
        e.AddTrace("CKCFIR::SetTaps");
        throw;
    }
}

void CKCFIR::CheckInput(const CKComplex* x, int n) const
{
    if (n < 1)
        throw CKError("Invalid number of input points.");
    if (!x)
        throw CKError("Null pointer to input data.");
}

void CKCFIR::PrepareOutput(long long n)
{
    if (n != numOutputPoints || !output) {
        output.reset();
        numOutputPoints = 0;
        output = AllocComplexBuffer(n);
        numOutputPoints = static_cast<int>(n);
    }
}

CKComplex CKCFIR::FilterPoint(const CKComplex* x, int n, long long start, const float* pointTaps, int len)
{
    if (start >= 0 && start + len <= n)
        return Dot(x + start, pointTaps, len);
    // Near the ends the window wraps round, possibly several times when the
    // filter is longer than the input.
    long long index = Modulo(start, n);
    float re = 0.0f;
    float im = 0.0f;
    for (int k = 0; k < len; k++) {
        re += pointTaps[2 * k] * x[index].re;
        im += pointTaps[2 * k + 1] * x[index].im;
        if (++index == n)
            index = 0;
    }
    return CKComplex(re, im);
}

void CKCFIR::Apply(const CKComplex* x, int n)
{
    try {
        CheckInput(x, n);
        if (numTaps == 0)
            throw CKError("Invalid number of filter coefficients.");
        if (numTaps >= minTapsForBlocks && n >= numTaps) {
            ApplyByBlocks(x, n);
            return;
        }
        PrepareOutput(n);
        const int centre = numTaps / 2;
        for (int i = 0; i < n; i++)
            output[i] = FilterPoint(x, n, i - centre, pairedTaps.get(), numTaps);
    } catch (CKError& e) {
        e.AddTrace("CKCFIR::Apply");
        throw;
    }
}

void CKCFIR::Apply(const CKComplex* x, int n, int R)
{
    try {
        CheckInput(x, n);
        if (R <= 0)
            throw CKError("Invalid decimation rate.");
        if (n < R)
            throw CKError("Invalid number of input points.");
        if (numTaps == 0)
            throw CKError("Invalid number of filter coefficients.");
        ApplyFIRFilterWithDecimation(x, n, R);
    } catch (CKError& e) {
        e.AddTrace("CKCFIR::Apply");
        throw;
    }
}

void CKCFIR::ApplyFIRFilterWithDecimation(const CKComplex* x, int n, int R)
{
    try {
        const int numOut = n / R;
        PrepareOutput(numOut);
        const int centre = numTaps / 2;
        for (int j = 0; j < numOut; j++)
            output[j] = FilterPoint(x, n, static_cast<long long>(R) * j - centre, pairedTaps.get(), numTaps);
    } catch (CKError& e) {
        e.AddTrace("CKCFIR::ApplyFIRFilterWithDecimation");
        throw;
    }
}

void CKCFIR::ApplyZeroStuffed(const CKComplex* x, int n, int L)
{
    try {
        CheckInput(x, n);
        if (L <= 0)
            throw CKError("Invalid interpolation rate.");
        if (numTaps == 0)
            throw CKError("Invalid number of filter coefficients.");
        PrepareOutput(static_cast<long long>(n) * L);
        PreparePhases(L);
        // Output i meets the stuffed samples at the taps k = k0, k0 + L, ...
        // with k0 = (c - i) mod L, that is the inputs from (i - c + k0) / L on.
        const int centre = numTaps / 2;
        CKThreadEnding::InPieces(numOutputPoints, [&](long long first, long long end) {
            for (int i = static_cast<int>(first); i < end; i++) {
                const int k0 = static_cast<int>(Modulo(centre - i, L));
                const long long start = (static_cast<long long>(i) - centre + k0) / L;
                const int len = (numTaps - k0 + L - 1) / L;
                output[i] = FilterPoint(x, n, start, phaseTaps.get() + static_cast<long long>(k0) * phaseStride, len);
            }
        });
    } catch (CKError& e) {
        e.AddTrace("CKCFIR::ApplyZeroStuffed");
        throw;
    }
}

void CKCFIR::PreparePhases(int L)
{
    if (phaseFactor == L)
        return;
    phaseTaps.reset();
    phaseFactor = 0;
    phaseStride = 2 * ((numTaps + L - 1) / L);
    phaseTaps = AllocFloatBuffer(static_cast<long long>(phaseStride) * L);
    for (int p = 0; p < L; p++) {
        float* phase = phaseTaps.get() + static_cast<long long>(p) * phaseStride;
        for (int t = 0; 2 * t < phaseStride; t++) {
            const int k = p + t * L;
            phase[2 * t] = phase[2 * t + 1] = k < numTaps ? static_cast<float>(L) * taps[k] : 0.0f;
        }
    }
    phaseFactor = L;
}

void CKCFIR::PrepareBlockSpectrum(int length)
{
    if (blockLength == length)
        return;
    tapSpectrum.reset();
    block.reset();
    blockLength = 0;
    tapSpectrum = AllocComplexBuffer(length);
    block = AllocComplexBuffer(length);
    // Filtering with the taps in stored order is a convolution with them reversed.
    for (int t = 0; t < length; t++)
        tapSpectrum[t] = t < numTaps ? CKComplex(taps[numTaps - 1 - t], 0.0f) : CKComplex();
    fft.ComputeInPlace(tapSpectrum.get(), length, 1);
    blockLength = length;
}

void CKCFIR::ApplyByBlocks(const CKComplex* x, int n)
{
    // Overlap-save on the periodic input: block b holds x[(b - c + t) mod n],
    // and its circular convolution with the reversed taps is the filter
    // output for the points b .. b + step - 1 at offsets N - 1 onwards.
    const int length = std::min(CKFFT::NextPowerOf2(8 * numTaps), CKFFT::NextPowerOf2(n + numTaps - 1));
    PrepareBlockSpectrum(length);
    PrepareOutput(n);
    const int step = length - numTaps + 1;
    const int centre = numTaps / 2;
    for (int b = 0; b < n; b += step) {
        CopyCircular(x, n, static_cast<long long>(b) - centre, block.get(), length);
        fft.ComputeInPlace(block.get(), length, 1);
        CKArrayMath::ArrayMult(block.get(), tapSpectrum.get(), length);
        fft.ComputeInPlace(block.get(), length, 2);
        const int count = std::min(step, n - b);
        std::memcpy(output.get() + b, block.get() + numTaps - 1, sizeof(CKComplex) * count);
    }
}
