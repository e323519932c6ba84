#include "dsp/CKTrigInterpolator.h"

#include "core/CKArrayMath.h"

void CKTrigInterpolator::Initialize(int n, double inSampleRate, int m, double outSampleRate, double startTime)
{
    const int bins = n / 2 + 1;
    const double binStep = inSampleRate / n;
    forwardCZT.SetTimeParameters(0.0, 1.0 / inSampleRate, n);
    forwardCZT.SetFreqParameters(0.0, binStep, bins);
    forwardCZT.Initialize(1);
    inverseCZT.SetTimeParameters(startTime, 1.0 / outSampleRate, m);
    inverseCZT.SetFreqParameters(0.0, binStep, bins);
    inverseCZT.Initialize(2);
    if (n != numInPoints) {
        // The count is zeroed before allocating, so a throwing allocation leaves it at zero and
        // the next Initialize allocates again.
        numInPoints = 0;
        inI = AllocFloatBuffer(n);
        inQ = AllocFloatBuffer(n);
        workA = AllocComplexBuffer(n);
        numInPoints = n;
    }
    if (m != numOutPoints) {
        numOutPoints = 0;
        outI = AllocFloatBuffer(m);
        outQ = AllocFloatBuffer(m);
        numOutPoints = m;
    }
    if (bins != numBins) {
        numBins = 0;
        workB = AllocComplexBuffer(bins);
        numBins = bins;
    }
}

void CKTrigInterpolator::Compute(const CKComplex* input)
{
    CKArrayMath::CopyArray(input, inI.get(), inQ.get(), numInPoints);
    InterpolateComponent(inI.get(), outI.get());
    InterpolateComponent(inQ.get(), outQ.get());
}

void CKTrigInterpolator::InterpolateComponent(const float* in, float* out)
{
    CKArrayMath::CopyArray(in, workA.get(), numInPoints);
    forwardCZT.Compute(workA.get());
    const CKComplex* spectrum = forwardCZT.GetOutput();
    const int last = numBins - 1;
    for (int k = 0; k < numBins; k++) {
        // For n = 8 there are 5 bins: k = 0 and k = 4 weigh 1 and k = 1..3 weigh 2. For n = 7
        // there are 4 bins, and only k = 0 weighs 1.
        const bool single = k == 0 || (k == last && numInPoints % 2 == 0);
        const float weight = single ? 1.0f : 2.0f;
        workB[k] = CKComplex(weight * spectrum[k].re, weight * spectrum[k].im);
    }
    inverseCZT.Compute(workB.get());
    CKArrayMath::CopyArray(inverseCZT.GetOutput(), out, numOutPoints);
}
