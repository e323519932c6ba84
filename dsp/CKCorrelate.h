#pragma once

#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFT.h"

// Normalised cross-correlation of a signal x (n points) with a reference r
// (m points) for the lags i = 0 .. numLags - 1:
//
//     c[i] = (sum over k of x[i + k] conj(r[k])) x norm[i]
//
// Normalisation type 1 (the default) divides by sqrt(Eref x E_i), the
// energies of the reference and of the signal window, so |c| <= 1 and 1 where
// the window is a scaled copy of the reference; windows without signal
// energy get 0. Type 2 divides by Eref alone. The sums are computed by FFT
// blocks; the largest magnitude (first occurrence) is found afterwards. Not
// thread-safe.
class CKCorrelate
{
public:
    CKCorrelate() = default;
    CKCorrelate(const CKCorrelate&) = delete;
    CKCorrelate& operator=(const CKCorrelate&) = delete;

    void SetNormalizationType(int type) { normalizationType = type; }
    // n - m + 1 lags.
    void Compute(const CKComplex* signal, int n, const CKComplex* reference, int m);
    void ComputeWithNormalization(const CKComplex* signal, int n, const CKComplex* reference, int m, int numLags);

    // The coefficients, lent.
    CKComplex* GetCorrelation() { return correlation.get(); }
    int GetNumPoints() const { return numLags; }
    int GetPeakIndex() const { return peakIndex; }
    float GetPeakMagnitude() const { return peakMagnitude; }
    CKComplex GetPeakValue() const { return peakValue; }

    void FreeMemory();
    // FreeMemory and the FFT's buffers.
    void Reset();

private:
    void AllocateMemory(int n, int lags, int blockLength);
    void ComputeNorm(const CKComplex* signal, int n, const CKComplex* reference, int m);
    void ComputeSums(const CKComplex* signal, int n, const CKComplex* reference, int m);
    void FindMax();

    int numLags = 0;
    int signalLength = 0;
    int fftLength = 0;
    int peakIndex = 0;
    float peakMagnitude = 0.0f;
    int normalizationType = 1;
    CKComplex peakValue;
    CKFloatBuffer magnitude;
    CKFloatBuffer norm;
    CKFloatBuffer power;
    CKComplexBuffer correlation;
    CKComplexBuffer work;
    CKComplexBuffer refSpectrumConj;
    CKFFT fft;
};
