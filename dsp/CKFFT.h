#pragma once

#include <fftw3.h>

#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"

// Complex single-precision FFT of power-of-two length on FFTW: direction 1
// forward (unscaled), 2 inverse (scaled by 1/L). Out of place, the input is
// zero-padded to the next power of two; in place, the length must already be
// one. Buffers and plans are kept until the length changes; the plans come
// from the process-wide CKFFTPlanCache. Not thread-safe: one owner thread.
class CKFFT
{
public:
    CKFFT() = default;
    CKFFT(const CKFFT&) = delete;
    CKFFT& operator=(const CKFFT&) = delete;

    // Transforms n points zero-padded to L = NextPowerOf2(n); the L result
    // points are read with GetOutput.
    void Compute(const CKComplex* input, int n, int direction);
    // Transforms n points (a power of two) over themselves. The out-of-place
    // buffers are left as they were.
    void ComputeInPlace(CKComplex* data, int n, int direction);
    // Frees the buffers and forgets the plans.
    void Reset();

    // Lent; valid until the next Compute or Reset.
    const CKComplex* GetOutput() const { return outputBuffer.get(); }
    int GetFFTLength() const { return fftLength; }
    int GetDirection() const { return direction; }
    int GetNumPoints() const { return numPoints; }

    // The smallest power of two >= n; 1 for n <= 1. Sizes above 2^30 cannot
    // be allocated and are refused with an allocation error.
    static int NextPowerOf2(int n);

private:
    static void CheckArguments(const void* data, int n, int direction);
    // The plan of the current order for this direction and placement.
    fftwf_plan GetPlan(int length, int direction, CKComplex* in, CKComplex* out);
    void Execute(fftwf_plan plan, int length, int direction, CKComplex* in, CKComplex* out);

    int direction = 1;
    int numPoints = 0;
    int fftLength = 0;
    int order = 0;
    CKComplexBuffer inputBuffer;
    CKComplexBuffer outputBuffer;
    int builtOrder = 0;
    // [in place][direction - 1], all of order builtOrder.
    fftwf_plan plans[2][2] = { { nullptr, nullptr }, { nullptr, nullptr } };
};
