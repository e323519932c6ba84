#pragma once

#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFT.h"

// Chirp-z transform (Bluestein) between nTime time points t_n = t0 + n dt
// and nFreq frequency points f_k = f0 + k df:
//   direction 1: X[k] = (1/nTime) sum_n x[n] exp(-j 2 pi f_k t_n)
//   direction 2: x[n] = sum_k X[k] exp(+j 2 pi f_k t_n)
// Initialize builds the chirps and the transformed convolution chirp for the
// grids set; each Compute then costs two FFTs of NextPowerOf2(nTime + nFreq),
// or a single shorter one when the grids are those of a DFT.
// Not thread-safe: one owner thread.
class CKCZT
{
public:
    CKCZT() = default;
    CKCZT(const CKCZT&) = delete;
    CKCZT& operator=(const CKCZT&) = delete;

    void SetTimeParameters(double startTime, double timeStep, int numTimePoints);
    void SetFreqParameters(double startFreq, double freqStep, int numFreqPoints);
    // 1: time to frequency, 2: frequency to time. Call again after any change
    // of the grids.
    void Initialize(int direction);
    // Transforms nIn points (nTime for direction 1, nFreq for 2) into nOut.
    void Compute(const CKComplex* input);
    // Lent; valid until the next Initialize, FreeMemory or destruction.
    const CKComplex* GetOutput() const { return output.get(); }
    void FreeMemory();

    int GetNumTimePoints() const { return nTime; }
    int GetNumFreqPoints() const { return nFreq; }
    int GetFFTLength() const { return fftLength; }

private:
    int DFTGridLength(double rate) const;
    void PlanDFT(int sign);
    void ComputeVArray(double rate);
    void ComputeOnDFTGrid(const CKComplex* input);
    void ComputeByConvolution(const CKComplex* input);

    bool initialized = false;
    int nTime = 0;
    int nFreq = 0;
    int fftLength = 0;
    int nIn = 0;
    int nOut = 0;
    double startTime = 0.0;
    double timeStep = 0.0;
    double startFreq = 0.0;
    double freqStep = 0.0;
    int direction = 1;
    CKFFT fft;
    // Grids whose phase step is a whole DFT (|dt df| = 1/M) take one FFT of
    // M points instead of the convolution; 0 otherwise.
    int dftLength = 0;
    fftwf_plan dftPlan = nullptr;
    CKComplexBuffer output;
    CKComplexBuffer inputChirp;
    CKComplexBuffer vTransform;
    CKComplexBuffer outputChirp;
    CKComplexBuffer work;
};
