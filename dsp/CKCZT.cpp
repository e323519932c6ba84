#include "dsp/CKCZT.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKVectorClones.h"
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

// The per-segment passes of the spectra run at the widest vector width the
// processor has.

// sum[i] += a[i] b[i], i = 0 .. n-1.
CK_VECTOR_CLONES
void MultAdd(const CKComplex* a, const CKComplex* b, CKComplex* sum, int n)
{
    for (int i = 0; i < n; i++) {
        sum[i].re += a[i].re * b[i].re - a[i].im * b[i].im;
        sum[i].im += a[i].re * b[i].im + a[i].im * b[i].re;
    }
}

// sum[i] += scale |z[i]|^2, i = 0 .. n-1.
CK_VECTOR_CLONES
void AddScaledPower(const CKComplex* z, float scale, float* sum, int n)
{
    for (int i = 0; i < n; i++)
        sum[i] += scale * (z[i].re * z[i].re + z[i].im * z[i].im);
}

fftwf_complex* AsFFTW(CKComplex* p)
{
    return reinterpret_cast<fftwf_complex*>(p);
}

} // namespace

void CKCZT::CheckPoints(const std::string& what, std::int64_t count, const char* where)
{
    if (count <= kMaxPoints)
        return;
    const std::string message = what + " " + std::to_string(count) + " (at most " + std::to_string(kMaxPoints) + ").";
    throw CKError(message.c_str(), where);
}

bool CKCZT::HasOnlyFactors2357(int n)
{
    if (n <= 0)
        return false;
    for (int factor : { 2, 3, 5, 7 })
        while (n % factor == 0)
            n /= factor;
    return n == 1;
}

int CKCZT::FastFFTLength(int n)
{
    if (n > (1 << 30))
        throw CKError(CKERR_ALLOC_MEMORY, "CKCZT::FastFFTLength");
    std::int64_t best = 1;
    while (best < n)
        best *= 2;
    for (std::int64_t power = 1; 5 * power < best; power *= 2)
        if (5 * power >= n)
            return static_cast<int>(5 * power);
    return static_cast<int>(best);
}

int CKCZT::FoldedFFTLength(int n)
{
    const int fast = FastFFTLength(n);
    int three = 3;
    while (three < n && three < kLongestShortThree)
        three *= 2;
    return three >= n && three < fast ? three : fast;
}

void CKCZT::SetTimeParameters(double newStartTime, double newTimeStep, int numTimePoints)
{
    if (numTimePoints < 2)
        throw CKError("Invalid number of time domain points.", "CKCZT::SetTimeParameters");
    CheckPoints("Too many time domain points:", numTimePoints, "CKCZT::SetTimeParameters");
    wanted.startTime = newStartTime;
    wanted.timeStep = newTimeStep;
    wanted.nTime = numTimePoints;
}

void CKCZT::SetFreqParameters(double newStartFreq, double newFreqStep, int numFreqPoints)
{
    if (numFreqPoints <= 0)
        throw CKError("Invalid number of frequency domain points.", "CKCZT::SetFreqParameters");
    CheckPoints("Too many frequency domain points:", numFreqPoints, "CKCZT::SetFreqParameters");
    wanted.startFreq = newStartFreq;
    wanted.freqStep = newFreqStep;
    wanted.nFreq = numFreqPoints;
}

void CKCZT::SetInputWeights(const float* newWeights, int n)
{
    if (!newWeights || n <= 0) {
        weightsChanged = weightsChanged || !weights.empty();
        weights.clear();
        return;
    }
    if (static_cast<int>(weights.size()) == n && std::equal(newWeights, newWeights + n, weights.begin()))
        return;
    weights.assign(newWeights, newWeights + n);
    weightsChanged = true;
}

void CKCZT::FreeMemory()
{
    initialized = false;
    output.reset();
    inputChirp.reset();
    vTransform.reset();
    outputChirp.reset();
    work.reset();
    spectrum.reset();
    convolution.reset();
}

void CKCZT::Initialize(int newDirection)
{
    try {
        if (newDirection != 1 && newDirection != 2) {
            FreeMemory();
            throw CKError("Invalid transform direction.");
        }
        Setup next = wanted;
        next.direction = newDirection;
        if (initialized && !weightsChanged && next == built)
            return;
        FreeMemory();
        built = next;
        Build();
        weightsChanged = false;
        initialized = true;
    } catch (CKError& e) {
        e.AddTrace("CKCZT::Initialize");
        throw;
    }
}

void CKCZT::Build()
{
    const Setup& s = built;
    const Lengths lengths = TransformLengths(s.nTime, s.nFreq, s.timeStep * s.freqStep);
    nIn = s.direction == 1 ? s.nTime : s.nFreq;
    nOut = s.direction == 1 ? s.nFreq : s.nTime;
    if (!weights.empty() && static_cast<int>(weights.size()) != nIn)
        throw CKError("Invalid number of input weights.");
    dftLength = lengths.dft;
    if (dftLength > 0)
        foldLength = dftLength;
    else
        foldLength = lengths.period > 0 && lengths.period < nIn ? lengths.period : nIn;
    // Summed over the kernel's periods, the input spans foldLength points.
    fftLength = dftLength == 0 && foldLength < nIn ? FoldedFFTLength(foldLength + nOut - 1) : lengths.convolution;
    const double scale = s.direction == 1 ? static_cast<float>(1.0 / s.nTime) : 1.0;
    outputScale = static_cast<float>(scale);

    // Rate a, input term b, output linear term c and constant term e:
    // exp(-+j 2 pi f_k t_n) = exp(j 2 pi (a k n - b n + c k + e)).
    double a, b, c, e;
    if (s.direction == 1) {
        a = -s.timeStep * s.freqStep;
        b = s.startFreq * s.timeStep;
        c = -s.freqStep * s.startTime;
        e = -s.startFreq * s.startTime;
    } else {
        a = s.timeStep * s.freqStep;
        b = -s.freqStep * s.startTime;
        c = s.startFreq * s.timeStep;
        e = s.startFreq * s.startTime;
    }
    output = AllocComplexBuffer(nOut);
    inputChirp = AllocComplexBuffer(nIn);
    outputChirp = AllocComplexBuffer(nOut);
    if (dftLength > 0) {
        // exp(j 2 pi a k n) is a DFT kernel of dftLength points: one FFT
        // between the linear phase terms replaces the chirp convolution.
        work = AllocComplexBuffer(dftLength);
        spectrum = AllocComplexBuffer(dftLength);
        std::fill(work.get(), work.get() + dftLength, CKComplex());
        FillChirp(inputChirp.get(), 1, 0, nIn, 0.0, -kTwoPi * b, 0.0, 1.0);
        FillChirp(outputChirp.get(), 1, 0, nOut, 0.0, kTwoPi * c, kTwoPi * e, scale);
        forwardPlan = Plan(dftLength, a < 0.0 ? FFTW_FORWARD : FFTW_BACKWARD);
    } else {
        vTransform = AllocComplexBuffer(fftLength);
        work = AllocComplexBuffer(fftLength);
        spectrum = AllocComplexBuffer(fftLength);
        convolution = AllocComplexBuffer(fftLength);
        forwardPlan = Plan(fftLength, FFTW_FORWARD);
        backwardPlan = Plan(fftLength, FFTW_BACKWARD);
        // The quadratic term follows the kernel's period, the linear one
        // the input: exp(j 2 pi (a m^2 / 2 - b n)) with m = n mod foldLength.
        for (int first = 0; first < nIn; first += foldLength)
            FillChirp(inputChirp.get() + first, 1, 0, std::min(foldLength, nIn - first), kPi * a, -kTwoPi * b,
                -kTwoPi * b * first, 1.0);
        ComputeVArray(a);
        std::fill(work.get(), work.get() + fftLength, CKComplex());
        FillChirp(outputChirp.get(), 1, 0, nOut, kPi * a, kTwoPi * c, kTwoPi * e, scale);
    }
    if (!weights.empty())
        for (int n = 0; n < nIn; n++)
            inputChirp[n] = CKComplex(inputChirp[n].re * weights[n], inputChirp[n].im * weights[n]);
}

void CKCZT::CheckTransform(int nTime, double timeStep, int nFreq, double freqStep)
{
    TransformLengths(nTime, nFreq, timeStep * freqStep);
}

CKCZT::Lengths CKCZT::TransformLengths(int nTime, int nFreq, double rate)
{
    if (nTime < 2)
        throw CKError("Invalid number of time domain points.");
    if (nFreq < 1)
        throw CKError("Invalid number of frequency domain points.");
    // Both grids hold at most kMaxPoints points (the setters see to it), so
    // the convolution's length stays far inside an int.
    Lengths lengths;
    lengths.convolution = FastFFTLength(nTime + nFreq - 1);
    lengths.period = KernelPeriod(rate, nTime, nFreq);
    // A DFT of the period's length where it is fast and no longer than the
    // convolution.
    if (lengths.period > 0 && lengths.period <= lengths.convolution && HasOnlyFactors2357(lengths.period))
        lengths.dft = lengths.period;
    // The message is built only for a refusal: the spectra ask for every block.
    const int longest = lengths.dft > 0 ? lengths.dft : lengths.convolution;
    if (longest > kMaxPoints)
        CheckPoints("Transform too long: " + std::to_string(nTime) + " time and " + std::to_string(nFreq)
                + " frequency points need an FFT length of",
            longest);
    return lengths;
}

int CKCZT::MostFreqPoints(int nTime)
{
    // The longest fast length within kMaxPoints: 2^a or 5 x 2^a.
    std::int64_t longest = 1;
    for (std::int64_t power = 1; power <= kMaxPoints; power *= 2)
        longest = std::max(longest, 5 * power <= kMaxPoints ? 5 * power : power);
    return static_cast<int>(std::max<std::int64_t>(longest - nTime + 1, 0));
}

// The period M of the kernel exp(j 2 pi a k n) in n and k, that is
// |a| = 1/M, where the phase error of taking exactly 1/M stays far below
// single precision over the whole grid; 0 otherwise. Inputs M apart meet
// the same kernel values, so a longer input folds onto M points.
int CKCZT::KernelPeriod(double rate, int nTime, int nFreq)
{
    // A rate that is not a finite number (an infinite frequency step, say)
    // has no period: the convolution takes it.
    if (rate == 0.0 || !std::isfinite(rate))
        return 0;
    const double length = std::round(1.0 / std::fabs(rate));
    if (!(length >= 1.0) || length > kMaxPoints)
        return 0;
    const double phaseError
        = kTwoPi * nTime * static_cast<double>(nFreq) * std::fabs(std::fabs(rate) - 1.0 / length);
    if (phaseError > 1e-9)
        return 0;
    return static_cast<int>(length);
}

// Out of place, work to spectrum to convolution: at the lengths of the plot
// windows' grids FFTW_ESTIMATE's out-of-place plans run 15 to 30 % faster.
fftwf_plan CKCZT::Plan(int length, int sign)
{
    fftwf_plan plan = CKFFTPlanCache::Instance().GetPlan(length, sign, AsFFTW(work.get()), AsFFTW(spectrum.get()));
    if (!plan)
        throw CKError("Error initializing FFT routine.");
    return plan;
}

// v[m] = exp(-j pi a m^2) for m = 0 .. nOut-1 and, wrapped, v[L-m] for
// m = 1 .. nIn-1; zero in between. vTransform = FFT(v) / L: the inverse
// transform's scaling is folded in here.
void CKCZT::ComputeVArray(double rate)
{
    CKComplex* v = work.get();
    std::fill(v, v + fftLength, CKComplex());
    FillChirp(v, 1, 0, nOut, -kPi * rate, 0.0, 0.0, 1.0 / fftLength);
    FillChirp(v + fftLength - 1, -1, 1, foldLength - 1, -kPi * rate, 0.0, 0.0, 1.0 / fftLength);
    fftwf_execute_dft(forwardPlan, AsFFTW(v), AsFFTW(vTransform.get()));
}

void CKCZT::CheckCompute(const CKComplex* input) const
{
    if (!input)
        throw CKError("Null pointer to input data.");
    if (!initialized)
        throw CKError("Initialize must be called before Compute.");
}

void CKCZT::Compute(const CKComplex* input)
{
    Compute(input, output.get());
}

void CKCZT::Compute(const CKComplex* input, CKComplex* out)
{
    try {
        CheckCompute(input);
        if (!out)
            throw CKError("Null pointer to output data.");
        const CKComplex* result = Transform(input);
        // Beyond a DFT's length the frequencies wrap round to its first bins.
        const int period = dftLength > 0 ? dftLength : fftLength;
        for (int k = 0; k < nOut; k += period)
            CKArrayMath::ArrayMult(result, outputChirp.get() + k, out + k, std::min(period, nOut - k));
    } catch (CKError& e) {
        e.AddTrace("CKCZT::Compute");
        throw;
    }
}

void CKCZT::AddPower(const CKComplex* input, float* sum)
{
    try {
        CheckCompute(input);
        if (!sum)
            throw CKError("Null pointer to output data.");
        const CKComplex* result = Transform(input);
        const int period = dftLength > 0 ? dftLength : fftLength;
        const float scale2 = outputScale * outputScale;
        for (int k = 0; k < nOut; k += period)
            AddScaledPower(result, scale2, sum + k, std::min(period, nOut - k));
    } catch (CKError& e) {
        e.AddTrace("CKCZT::AddPower");
        throw;
    }
}

const CKComplex* CKCZT::Transform(const CKComplex* input)
{
    return dftLength > 0 ? TransformOnDFTGrid(input) : TransformByConvolution(input);
}

// Out-of-place transforms leave their input as it was: the zeros of the
// padding, set at Initialize, stay.
void CKCZT::FoldInput(const CKComplex* input)
{
    CKComplex* w = work.get();
    CKArrayMath::ArrayMult(input, inputChirp.get(), w, std::min(nIn, foldLength));
    // The kernel repeats every foldLength inputs: later ones add onto the first.
    for (int n = foldLength; n < nIn; n += foldLength)
        MultAdd(input + n, inputChirp.get() + n, w, std::min(foldLength, nIn - n));
}

const CKComplex* CKCZT::TransformOnDFTGrid(const CKComplex* input)
{
    FoldInput(input);
    fftwf_execute_dft(forwardPlan, AsFFTW(work.get()), AsFFTW(spectrum.get()));
    return spectrum.get();
}

const CKComplex* CKCZT::TransformByConvolution(const CKComplex* input)
{
    FoldInput(input);
    CKComplex* w = work.get();
    fftwf_execute_dft(forwardPlan, AsFFTW(w), AsFFTW(spectrum.get()));
    CKArrayMath::ArrayMult(spectrum.get(), vTransform.get(), fftLength);
    fftwf_execute_dft(backwardPlan, AsFFTW(spectrum.get()), AsFFTW(convolution.get()));
    return convolution.get();
}
