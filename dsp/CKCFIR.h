#pragma once

#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFT.h"

// A complex FIR filter with real taps, centred on its middle tap, that treats
// the input as one period of a periodic signal: no start-up transient, no
// delay, and without decimation exactly as many outputs as inputs. With N
// taps h, centre c = N / 2 and n inputs x:
//
//     y[i] = sum over k of h[k] x[(i - c + k) mod n]            (Apply)
//     y[j] = sum over k of h[k] x[(R j - c + k) mod n]          (decimating)
//
// Long filters run by overlap-save FFT blocks, short ones and the decimating
// and zero-stuffed forms by direct sums that only visit the points they
// need; the results agree within single-precision rounding. Not thread-safe.
class CKCFIR
{
public:
    CKCFIR() = default;
    CKCFIR(const CKCFIR&) = delete;
    CKCFIR& operator=(const CKCFIR&) = delete;

    // Copies n taps.
    void SetTaps(const float* taps, int n);

    // n outputs.
    void Apply(const CKComplex* x, int n);
    // n / R outputs, centred on the inputs 0, R, 2R, ...; at least R inputs.
    void Apply(const CKComplex* x, int n, int R);
    // n x L outputs: the filter applied to the input zero-stuffed by L (x[i]
    // times L at position L i, zeros between), without multiplying the zeros.
    void ApplyZeroStuffed(const CKComplex* x, int n, int L);

    // The last result, lent.
    CKComplex* GetOutput() { return output.get(); }
    int GetNumOutputPoints() const { return numOutputPoints; }
    int GetNumTaps() const { return numTaps; }

    // Splits rate into 7^count7 5^count5 3^count3 2^count2. False (counts
    // untouched) for rate <= 0; otherwise true exactly when nothing else remains.
    static bool FactorRate(int rate, int* count2, int* count3, int* count5, int* count7);

private:
    void CheckInput(const CKComplex* x, int n) const;
    void PrepareOutput(long long n);
    // One output: the len taps of 'taps' (each stored twice, for the real and
    // the imaginary part) against x[(start + k) mod n].
    static CKComplex FilterPoint(const CKComplex* x, int n, long long start, const float* taps, int len);
    void ApplyFIRFilterWithDecimation(const CKComplex* x, int n, int R);
    void ApplyByBlocks(const CKComplex* x, int n);
    void PrepareBlockSpectrum(int blockLength);
    void PreparePhases(int L);

    int numTaps = 0;
    int numOutputPoints = 0;
    CKFloatBuffer taps;        // numTaps
    CKFloatBuffer pairedTaps;  // 2 numTaps: each tap twice
    CKComplexBuffer output;

    // Overlap-save: the spectrum of the reversed taps for blocks of blockLength.
    int blockLength = 0;
    CKComplexBuffer tapSpectrum;
    CKComplexBuffer block;
    CKFFT fft;

    // Zero-stuffed form: phase p holds L x h[p + t L], each twice.
    int phaseFactor = 0;
    int phaseStride = 0;
    CKFloatBuffer phaseTaps;
};
