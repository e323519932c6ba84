#pragma once

#include <fftw3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"

// Chirp-z transform (Bluestein) between nTime time points t_n = t0 + n dt
// and nFreq frequency points f_k = f0 + k df:
//   direction 1: X[k] = (1/nTime) sum_n x[n] exp(-j 2 pi f_k t_n)
//   direction 2: x[n] = sum_k X[k] exp(+j 2 pi f_k t_n)
// Initialize builds the chirps and the transformed convolution chirp for the
// grids set; each Compute then costs two FFTs of the fastest length that
// holds the convolution (nTime + nFreq - 1 points), or a single shorter one
// when the grids are those of a DFT. Where the kernel repeats within the
// input (grids whose phase step is a whole DFT), the inputs that meet the
// same kernel values are summed first, so that the convolution (or the DFT)
// only spans one period of the kernel. Optional input
// weights (a DSP window) are folded into the input chirp, so a windowed
// transform costs no extra pass. Not thread-safe: one owner thread.
class CKCZT
{
public:
    // The most points a grid may have, and the longest FFT a transform may
    // run: the most complex values CKArrayMath allocates. The setters refuse
    // larger grids, and Initialize refuses grids whose transform needs a
    // longer FFT before it allocates anything.
    static constexpr int kMaxPoints = static_cast<int>(CKArrayMath::maxComplex);
    // Refuses a count above kMaxPoints with the error
    // "<what> <count> (at most <kMaxPoints>)." (trace 'where', if any).
    static void CheckPoints(const std::string& what, std::int64_t count, const char* where = nullptr);
    // Refuses grids of nTime and nFreq points (each at most kMaxPoints) with
    // steps timeStep and freqStep that no transform takes: fewer than 2 time
    // or 1 frequency points (as the setters), or a transform that needs an
    // FFT longer than kMaxPoints: "Transform too long: <nTime> time and <nFreq> frequency
    // points need an FFT length of <length> (at most <kMaxPoints>)." The
    // check Initialize makes before it allocates, so a caller can ask
    // beforehand whether a transform can run.
    static void CheckTransform(int nTime, double timeStep, int nFreq, double freqStep);
    // The most frequency points a transform from nTime time points (at
    // least 2) takes whatever the grids' steps: its convolution, nTime +
    // nFreq - 1 points rounded up to a fast length, needs an FFT of at most
    // kMaxPoints. Every count from 1 up to it passes CheckTransform; a
    // larger one passes only where the grids are a DFT's of at most
    // kMaxPoints points. 0 when none does.
    static int MostFreqPoints(int nTime);

    CKCZT() = default;
    CKCZT(const CKCZT&) = delete;
    CKCZT& operator=(const CKCZT&) = delete;

    void SetTimeParameters(double startTime, double timeStep, int numTimePoints);
    void SetFreqParameters(double startFreq, double freqStep, int numFreqPoints);
    // Weights that multiply the input before the transform, one per input
    // point (copied); null or n = 0 for none. Take effect at Initialize.
    void SetInputWeights(const float* weights, int n);
    // 1: time to frequency, 2: frequency to time. Call again after any change
    // of the grids or weights; a call that changes nothing keeps what was
    // built and costs no transform.
    void Initialize(int direction);
    // Transforms nIn points (nTime for direction 1, nFreq for 2) into nOut,
    // into the transform's output or the caller's array of nOut points.
    void Compute(const CKComplex* input);
    void Compute(const CKComplex* input, CKComplex* out);
    // sum[k] += |X[k]|^2 for the nOut outputs X that Compute would give:
    // for power spectra, without the output's phase terms (their magnitude is
    // the same everywhere) and without writing the output.
    void AddPower(const CKComplex* input, float* sum);
    // Lent; valid until the next Initialize, FreeMemory or destruction.
    const CKComplex* GetOutput() const { return output.get(); }
    // Frees the buffers; Compute then needs a new Initialize.
    void FreeMemory();

    int GetNumTimePoints() const { return wanted.nTime; }
    int GetNumFreqPoints() const { return wanted.nFreq; }
    int GetFFTLength() const { return fftLength; }
    // The length of the single FFT a Compute runs on a DFT grid; 0 off it.
    int GetDFTLength() const { return dftLength; }

    // The smallest n' >= n of the form 2^a or 5 x 2^a: the lengths whose
    // FFTW_ESTIMATE plans run fastest. (Measured: other lengths of small
    // prime factors, 1440 or 1750 say, run 2 to 3.6 times slower than 2048.)
    // n <= 1 gives 1.
    static int FastFFTLength(int n);
    // Whether n is a product of 2, 3, 5 and 7 only (1 included); false for
    // 0 and negative n.
    static bool HasOnlyFactors2357(int n);

private:
    struct Setup {
        int direction = 0;
        double startTime = 0.0, timeStep = 0.0;
        int nTime = 0;
        double startFreq = 0.0, freqStep = 0.0;
        int nFreq = 0;
        bool operator==(const Setup&) const = default;
    };

    // The FFT lengths a transform between the grids runs (see Build) and
    // the kernel's period.
    struct Lengths {
        int convolution = 0;
        int dft = 0;
        int period = 0;
    };
    // The lengths for grids of nTime and nFreq points whose kernel's phase
    // rate is 'rate' (dt df, either sign); refuses those the check of
    // CheckTransform refuses. The convolution's length is that of the
    // whole input, the longest a transform between the grids runs.
    static Lengths TransformLengths(int nTime, int nFreq, double rate);
    static int KernelPeriod(double rate, int nTime, int nFreq);
    // The length of a convolution over one period of the kernel (n points):
    // FastFFTLength(n), or 3 x 2^a where that is shorter and at most
    // kLongestShortThree. (Measured: FFTW_ESTIMATE's plans of 96, 192 and
    // 384 points run as fast per point as the powers of two; from 768 on,
    // 3 x 2^a runs 1.2 to 1.6 times slower per point.) The spectrogram's
    // rows of 161 to 192 columns take 384 points instead of 512.
    static constexpr int kLongestShortThree = 384;
    static int FoldedFFTLength(int n);

    void Build();
    fftwf_plan Plan(int length, int sign);
    void ComputeVArray(double rate);
    // The weighted, chirped input summed over the kernel's periods into work.
    void FoldInput(const CKComplex* input);
    void CheckCompute(const CKComplex* input) const;
    // The transform without the output's phase terms: output k is the
    // result's point k modulo the result's length (dftLength on the DFT
    // grid, else fftLength); lent.
    const CKComplex* Transform(const CKComplex* input);
    const CKComplex* TransformOnDFTGrid(const CKComplex* input);
    const CKComplex* TransformByConvolution(const CKComplex* input);

    bool initialized = false;
    // The grids as set, and as built by the last successful Initialize.
    Setup wanted;
    Setup built;
    std::vector<float> weights;
    bool weightsChanged = false;
    int fftLength = 0;
    int nIn = 0;
    int nOut = 0;
    // Grids whose phase step is a whole DFT (|dt df| = 1/M) take one FFT of
    // M points instead of the convolution where M has small factors; 0
    // otherwise.
    int dftLength = 0;
    // The input points that the transform spans after summing inputs that
    // meet the same kernel values: the kernel's period M where it is
    // shorter than the input, else nIn.
    int foldLength = 0;
    // The magnitude of every output phase term.
    float outputScale = 1.0f;
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan backwardPlan = nullptr;
    CKComplexBuffer output;
    CKComplexBuffer inputChirp;
    CKComplexBuffer vTransform;
    CKComplexBuffer outputChirp;
    // The weighted, chirped input with its zero padding; its transform; the
    // convolution's result.
    CKComplexBuffer work;
    CKComplexBuffer spectrum;
    CKComplexBuffer convolution;
};
