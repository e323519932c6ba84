/*
 * Supplies the base interpolation class with an output rate and start time, and sizes the
 * interpolator from the input's duration less the offset.
 */
#include "dsp/CKCResampleCZT.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

CKCResampleCZT::CKCResampleCZT()
    : CKTrigInterpolation("CKCResampleCZT")
{
}

void CKCResampleCZT::SetOutputParameters(double newRate, double newOffset)
{
    if (!(newRate > 0.0))
        throw CKError("Invalid output sample rate.", "CKCResampleCZT::SetOutputParameters");
    // Only changes above these thresholds clear initialized and force a rebuild.
    if (std::fabs(newRate - outSampleRate) > 1.0) {
        outSampleRate = newRate;
        initialized = false;
    }
    if (std::fabs(newOffset - timeOffset) > 1e-12) {
        timeOffset = newOffset;
        initialized = false;
    }
}

void CKCResampleCZT::Build()
{
    const double duration = numInPoints / inSampleRate - std::fabs(timeOffset);
    // For example, 1000 inputs at 1 MHz last 1 ms; an offset of 1e-4 leaves 0.9 ms, which at 2 MHz
    // gives floor(1800 + 0.5) = 1800 points.
    const double m = std::floor(outSampleRate * duration + 0.5);
    // The limit is checked while m is still a double, before the cast to int.
    if (m > static_cast<double>(CKArrayMath::maxComplex))
        throw CKError(CKERR_ALLOC_MEMORY);
    interpolator.Initialize(numInPoints, inSampleRate, static_cast<int>(m), outSampleRate, timeOffset);
}

double CKCResampleCZT::OutputRate(const CKCArrayTD&) const
{
    return outSampleRate;
}

double CKCResampleCZT::OutputTime(const CKCArrayTD& input) const
{
    return input.GetTimeOfFirstSample() + timeOffset;
}
