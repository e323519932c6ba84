#include "dsp/CKCZT.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "dsp/CKFFTPlanCache.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.28318530718;
// Chirp values are evaluated exactly every this many indices.
constexpr int kAnchorInterval = 50;

struct Phasor {
    double re;
    double im;
};

Phasor Exp(double phase)
{
    return { std::cos(phase), std::sin(phase) };
}

Phasor Mult(Phasor a, Phasor b)
{
    return { a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re };
}

// out[j * stride] = scale exp(j (p2 m^2 + p1 m + p0)) for m = first + j,
// j = 0 .. count-1. Between exact anchors the phasor advances by a double-
// precision recursion: value(m+1) = value(m) step(m), step(m+1) = step(m) exp(j 2 p2).
void FillChirp(CKComplex* out, std::ptrdiff_t stride, int first, int count, double p2, double p1, double p0,
    double scale)
{
    const Phasor stepStep = Exp(2.0 * p2);
    Phasor value {}, step {};
    for (int j = 0; j < count; j++) {
        const double m = first + j;
        if (j % kAnchorInterval == 0) {
            value = Exp(p2 * m * m + p1 * m + p0);
            step = Exp(p2 * (2.0 * m + 1.0) + p1);
        } else {
            value = Mult(value, step);
            step = Mult(step, stepStep);
        }
        out[j * stride] = CKComplex(static_cast<float>(scale * value.re), static_cast<float>(scale * value.im));
    }
}

} // namespace

void CKCZT::SetTimeParameters(double newStartTime, double newTimeStep, int numTimePoints)
{
    if (numTimePoints < 2)
        throw CKError("Invalid number of time domain points.", "CKCZT::SetTimeParameters");
    startTime = newStartTime;
    timeStep = newTimeStep;
    nTime = numTimePoints;
}

void CKCZT::SetFreqParameters(double newStartFreq, double newFreqStep, int numFreqPoints)
{
    if (numFreqPoints <= 0)
        throw CKError("Invalid number of frequency domain points.", "CKCZT::SetFreqParameters");
    startFreq = newStartFreq;
    freqStep = newFreqStep;
    nFreq = numFreqPoints;
}

void CKCZT::FreeMemory()
{
    output.reset();
    inputChirp.reset();
    vTransform.reset();
    outputChirp.reset();
    work.reset();
}

void CKCZT::Initialize(int newDirection)
{
    try {
        initialized = false;
        FreeMemory();
        if (newDirection != 1 && newDirection != 2)
            throw CKError("Invalid transform direction.");
        if (nTime < 2)
            throw CKError("Invalid number of time domain points.");
        if (nFreq < 1)
            throw CKError("Invalid number of frequency domain points.");
        direction = newDirection;
        nIn = direction == 1 ? nTime : nFreq;
        nOut = direction == 1 ? nFreq : nTime;
        const std::int64_t total = static_cast<std::int64_t>(nTime) + nFreq;
        if (total > (1 << 30))
            throw CKError(CKERR_ALLOC_MEMORY);
        fftLength = CKFFT::NextPowerOf2(static_cast<int>(total));
        const double scale = direction == 1 ? static_cast<float>(1.0 / nTime) : 1.0;

        // Rate a, input term b, output linear term c and constant term e:
        // exp(-+j 2 pi f_k t_n) = exp(j 2 pi (a k n - b n + c k + e)).
        double a, b, c, e;
        if (direction == 1) {
            a = -timeStep * freqStep;
            b = startFreq * timeStep;
            c = -freqStep * startTime;
            e = -startFreq * startTime;
        } else {
            a = timeStep * freqStep;
            b = -freqStep * startTime;
            c = startFreq * timeStep;
            e = startFreq * startTime;
        }
        dftLength = DFTGridLength(a);
        output = AllocComplexBuffer(nOut);
        inputChirp = AllocComplexBuffer(nIn);
        outputChirp = AllocComplexBuffer(nOut);
        if (dftLength > 0) {
            // exp(j 2 pi a k n) is a DFT kernel of dftLength points: one FFT
            // between the linear phase terms replaces the chirp convolution.
            work = AllocComplexBuffer(dftLength);
            FillChirp(inputChirp.get(), 1, 0, nIn, 0.0, -kTwoPi * b, 0.0, 1.0);
            FillChirp(outputChirp.get(), 1, 0, nOut, 0.0, kTwoPi * c, kTwoPi * e, scale);
            PlanDFT(a < 0.0 ? FFTW_FORWARD : FFTW_BACKWARD);
        } else {
            vTransform = AllocComplexBuffer(fftLength);
            work = AllocComplexBuffer(fftLength);
            FillChirp(inputChirp.get(), 1, 0, nIn, kPi * a, -kTwoPi * b, 0.0, 1.0);
            ComputeVArray(a);
            FillChirp(outputChirp.get(), 1, 0, nOut, kPi * a, kTwoPi * c, kTwoPi * e, scale);
        }
        initialized = true;
    } catch (CKError& e) {
        e.AddTrace("CKCZT::Initialize");
        throw;
    }
}

// The length M of a DFT whose kernel exp(j 2 pi a k n) is, that is
// |a| = 1/M, when such a transform is cheaper than the chirp convolution:
// M no shorter than the input, no longer than the convolution's FFT, and of
// small prime factors; 0 otherwise. The phase error of taking exactly 1/M
// stays far below single precision over the whole grid.
int CKCZT::DFTGridLength(double rate) const
{
    if (rate == 0.0)
        return 0;
    const double length = std::round(1.0 / std::fabs(rate));
    if (length < nIn || length > fftLength)
        return 0;
    const double phaseError = kTwoPi * nIn * static_cast<double>(nOut) * std::fabs(std::fabs(rate) - 1.0 / length);
    if (phaseError > 1e-9)
        return 0;
    int rest = static_cast<int>(length);
    for (int factor : { 2, 3, 5, 7 })
        while (rest % factor == 0)
            rest /= factor;
    return rest == 1 ? static_cast<int>(length) : 0;
}

void CKCZT::PlanDFT(int sign)
{
    auto* data = reinterpret_cast<fftwf_complex*>(work.get());
    dftPlan = CKFFTPlanCache::Instance().GetPlan(dftLength, sign, data, data);
    if (!dftPlan)
        throw CKError("Error initializing FFT routine.");
}

// v[m] = exp(-j pi a m^2) for m = 0 .. nOut-1 and, wrapped, v[L-m] for
// m = 1 .. nIn-1; zero in between. vTransform = FFT(v).
void CKCZT::ComputeVArray(double rate)
{
    try {
        CKComplex* v = vTransform.get();
        std::fill(v, v + fftLength, CKComplex());
        FillChirp(v, 1, 0, nOut, -kPi * rate, 0.0, 0.0, 1.0);
        FillChirp(v + fftLength - 1, -1, 1, nIn - 1, -kPi * rate, 0.0, 0.0, 1.0);
        fft.ComputeInPlace(v, fftLength, 1);
    } catch (CKError& e) {
        e.AddTrace("CKCZT::ComputeVArray");
        throw;
    }
}

void CKCZT::Compute(const CKComplex* input)
{
    try {
        if (!input)
            throw CKError("Null pointer to input data.");
        if (!initialized)
            throw CKError("Initialize must be called before Compute.");
        if (dftLength > 0)
            ComputeOnDFTGrid(input);
        else
            ComputeByConvolution(input);
    } catch (CKError& e) {
        e.AddTrace("CKCZT::Compute");
        throw;
    }
}

void CKCZT::ComputeOnDFTGrid(const CKComplex* input)
{
    CKComplex* w = work.get();
    CKArrayMath::ArrayMult(input, inputChirp.get(), w, nIn);
    std::fill(w + nIn, w + dftLength, CKComplex());
    fftwf_execute_dft(dftPlan, reinterpret_cast<fftwf_complex*>(w), reinterpret_cast<fftwf_complex*>(w));
    // Frequencies beyond the DFT's length wrap round to its first bins.
    for (int k = 0; k < nOut; k += dftLength)
        CKArrayMath::ArrayMult(w, outputChirp.get() + k, output.get() + k, std::min(dftLength, nOut - k));
}

void CKCZT::ComputeByConvolution(const CKComplex* input)
{
    CKComplex* w = work.get();
    CKArrayMath::ArrayMult(input, inputChirp.get(), w, nIn);
    std::fill(w + nIn, w + fftLength, CKComplex());
    fft.ComputeInPlace(w, fftLength, 1);
    CKArrayMath::ArrayMult(w, vTransform.get(), fftLength);
    fft.ComputeInPlace(w, fftLength, 2);
    CKArrayMath::ArrayMult(w, outputChirp.get(), output.get(), nOut);
}
