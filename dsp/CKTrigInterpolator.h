#pragma once

#include "core/CKComplex.h"
#include "dsp/CKCZT.h"
#include "dsp/CKComplexBuffer.h"

// Band-limited (trigonometric) interpolation of a periodic waveform, I and Q
// each as a real signal: a chirp-z transform onto the one-sided DFT grid of
// the n input points (bins k fsIn / n, k = 0 .. floor(n / 2)), then an
// inverse chirp-z transform evaluated at m output times startTime + j /
// fsOut (relative to the first input sample). Bin 0, and for even n the
// last bin, count once, every other bin twice, so the interpolant passes
// through every input sample for odd and even n alike. The shared engine of
// the resampler and the circular time shift.
class CKTrigInterpolator
{
public:
    // Builds both transforms.
    void Initialize(int n, double inSampleRate, int m, double outSampleRate, double startTime);
    // Interpolates the n samples of the last Initialize into m points.
    void Compute(const CKComplex* input);

    int GetNumInputPoints() const { return numInPoints; }
    int GetNumOutputPoints() const { return numOutPoints; }
    // Lent: the m interpolated I and Q values.
    const float* GetOutputI() const { return outI.get(); }
    const float* GetOutputQ() const { return outQ.get(); }

private:
    void InterpolateComponent(const float* in, float* out);

    int numInPoints = 0;
    int numOutPoints = 0;
    int numBins = 0;
    CKCZT forwardCZT;
    CKCZT inverseCZT;
    CKFloatBuffer inI, inQ, outI, outQ;
    CKComplexBuffer workA, workB;
};
