/*
 * Computes the normalised cross-correlation of a signal with a reference over a range of lags.
 * ComputeWithNormalization validates the input and picks a power-of-two block length. It then
 * calls AllocateMemory, ComputeNorm, ComputeSums and FindMax in that order: ComputeNorm needs the
 * buffers and the block length set, and ComputeSums scales each block's sums by the per-lag
 * factors that ComputeNorm wrote. Buffers are kept between calls and reallocated only when a size
 * changes.
 */
#include "dsp/CKCorrelate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "dsp/CKWindowEnergy.h"

namespace {

// The running window energies are re-summed exactly every this many lags.
constexpr int exactEnergyEvery = 200;
// Blocks are at least this long, and about four reference lengths, so that
// most of each transform yields lags; a problem that fits one block is one
// transform of NextPowerOf2(n + m).
constexpr int minBlockLength = 1 << 14;

} // namespace

void CKCorrelate::Compute(const CKComplex* signal, int n, const CKComplex* reference, int m)
{
    // The default lag count covers every window that lies wholly inside the signal; m > n makes it
    // 0 or less, which is refused.
    ComputeWithNormalization(signal, n, reference, m, n - m + 1);
}

void CKCorrelate::ComputeWithNormalization(
    const CKComplex* signal, int n, const CKComplex* reference, int m, int lags)
{
    try {
        if (normalizationType != 1 && normalizationType != 2)
            throw CKError("Invalid type of normalization for computation of a correlation.");
        if (!signal || !reference)
            throw CKError("Null pointer to input array.");
        if (n <= 0 || m <= 0)
            throw CKError("Invalid number of input points for an array.");
        if (lags <= 0)
            throw CKError("Invalid number of time correlation points.");
        // The last lag's window ends at point lags + m - 2, which must lie inside the signal; the
        // sum is formed in long long so it cannot overflow.
        if (static_cast<long long>(n) < static_cast<long long>(lags) + m - 1)
            throw CKError("Too few signal points for the requested number of correlation points.");
        if (!CKWindowEnergy::AllFinite(reinterpret_cast<const float*>(signal), 2 * n)
            || !CKWindowEnergy::AllFinite(reinterpret_cast<const float*>(reference), 2 * m))
            throw CKError("The signal or the reference holds a sample that is not a finite number.");
        // Example: n = 1,000,000 and m = 10,000 give whole = 2^20 and blockLength = min(2^20,
        // max(16384, 65536)) = 65536, so each block yields 55,537 lags; a short problem takes
        // whole as its only block.
        const int whole = CKFFT::NextPowerOf2(static_cast<int>(std::min<long long>(1 << 30, 1LL * n + m)));
        const int blockLength = std::min(whole, std::max(minBlockLength, CKFFT::NextPowerOf2(4 * m)));
        AllocateMemory(n, lags, blockLength);
        ComputeNorm(signal, n, reference, m);
        ComputeSums(signal, n, reference, m);
        FindMax();
    } catch (CKError& e) {
        e.AddTrace("CKCorrelate::ComputeWithNormalization");
        throw;
    }
}

void CKCorrelate::AllocateMemory(int n, int lags, int blockLength)
{
    try {
        if (lags != numLags || !magnitude || !norm || !correlation) {
            magnitude.reset();
            norm.reset();
            correlation.reset();
            // Counts are zeroed before allocating, so a count never describes buffers that failed
            // to allocate.
            numLags = 0;
            magnitude = AllocFloatBuffer(lags);
            norm = AllocFloatBuffer(lags);
            correlation = AllocComplexBuffer(lags);
            numLags = lags;
        }
        if (n != signalLength || !power) {
            power.reset();
            signalLength = 0;
            // Holds the reference's m powers and then the signal's n; m <= n holds after the
            // checks in ComputeWithNormalization.
            power = AllocFloatBuffer(n);
            signalLength = n;
        }
        if (blockLength != fftLength || !work || !refSpectrumConj) {
            work.reset();
            refSpectrumConj.reset();
            fftLength = 0;
            work = AllocComplexBuffer(blockLength);
            refSpectrumConj = AllocComplexBuffer(blockLength);
            fftLength = blockLength;
        }
    } catch (CKError& e) {
        e.AddTrace("CKCorrelate::AllocateMemory");
        throw;
    }
}

void CKCorrelate::ComputeNorm(const CKComplex* signal, int n, const CKComplex* reference, int m)
{
    try {
        CKArrayMath::MagSqr(reference, power.get(), m);
        const double refEnergy = CKArrayMath::Sum(power.get(), m);
        float* factors = norm.get();
        // Type 2 needs no window energies: one factor, 1/Eref, serves all lags.
        if (normalizationType == 2) {
            // A reference without energy correlates to 0 everywhere.
            const float factor = refEnergy > 0.0 ? static_cast<float>(1.0 / refEnergy) : 0.0f;
            std::fill(factors, factors + numLags, factor);
            return;
        }
        CKArrayMath::MagSqr(signal, power.get(), n);
        // Each transform block's lags are judged against the round-off of
        // that block's sums (see ComputeSums).
        const int lagsPerBlock = fftLength - m + 1;
        std::vector<double> silence;
        for (int first = 0; first < numLags; first += lagsPerBlock) {
            const int count = std::min(fftLength, n - first);
            // One silence level per transform block, from the energy of the count input points
            // that block reads; this loop steps exactly as the one in ComputeSums, so silence has
            // one entry per block.
            silence.push_back(CKWindowEnergy::SilenceLevel(CKArrayMath::Sum(power.get() + first, count), fftLength));
        }
        CKWindowEnergy::ForEach(power.get(), numLags, m, exactEnergyEvery, [&](int i, double energy) {
            // The 1e-20 keeps the product above zero, so a reference without energy gives a finite
            // factor times sums that are all 0; i / lagsPerBlock picks the block in which lag i is
            // computed.
            const float product = static_cast<float>(refEnergy * energy + 1e-20);
            factors[i] = energy > silence[i / lagsPerBlock] ? 1.0f / std::sqrt(product) : 0.0f;
        });
    } catch (CKError& e) {
        e.AddTrace("CKCorrelate::ComputeNorm");
        throw;
    }
}

// The correlation sums by overlap-save: the conjugate spectrum of the
// zero-padded reference times the spectrum of each signal block gives,
// after the inverse transform, the sums of the block's first
// fftLength - m + 1 lags.
void CKCorrelate::ComputeSums(const CKComplex* signal, int n, const CKComplex* reference, int m)
{
    CKComplex* w = work.get();
    std::memcpy(w, reference, sizeof(CKComplex) * m);
    std::fill(w + m, w + fftLength, CKComplex());
    fft.ComputeInPlace(w, fftLength, 1);
    // The reference, zero-padded to the block length, is transformed once, and its conjugate is
    // reused for every block.
    CKArrayMath::Conjugate(w, refSpectrumConj.get(), fftLength);

    const int lagsPerBlock = fftLength - m + 1;
    for (int first = 0; first < numLags; first += lagsPerBlock) {
        const int count = std::min(fftLength, n - first);
        std::memcpy(w, signal + first, sizeof(CKComplex) * count);
        std::fill(w + count, w + fftLength, CKComplex());
        fft.ComputeInPlace(w, fftLength, 1);
        CKArrayMath::ArrayMult(w, refSpectrumConj.get(), fftLength);
        fft.ComputeInPlace(w, fftLength, 2);
        // The result is a circular correlation: past lag fftLength - m the window wraps into the
        // block's start, so only lagsPerBlock lags are kept, and fewer in the last block. Example:
        // with 990,001 lags and 55,537 per block, the 18th block keeps 45,872.
        const int lags = std::min(lagsPerBlock, numLags - first);
        CKArrayMath::ArrayMult(w, norm.get() + first, correlation.get() + first, lags);
    }
}

void CKCorrelate::FindMax()
{
    try {
        if (!correlation || numLags == 0)
            throw CKError("No correlation coefficients.");
        if (!magnitude)
            throw CKError("Null pointer to correlation magnitude.");
        CKArrayMath::Magnitude(correlation.get(), magnitude.get(), numLags);
        // FindMax gives the first index of the largest magnitude.
        peakMagnitude = CKArrayMath::FindMax(magnitude.get(), numLags, &peakIndex);
        peakValue = correlation[peakIndex];
    } catch (CKError& e) {
        e.AddTrace("CKCorrelate::FindMax");
        throw;
    }
}

void CKCorrelate::FreeMemory()
{
    magnitude.reset();
    norm.reset();
    power.reset();
    correlation.reset();
    work.reset();
    refSpectrumConj.reset();
    // Zeroed counts make the next AllocateMemory reallocate every buffer.
    numLags = 0;
    signalLength = 0;
    fftLength = 0;
}

void CKCorrelate::Reset()
{
    FreeMemory();
    fft.Reset();
}
