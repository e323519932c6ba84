/*
 * Shifts a waveform circularly in time. Build asks the shared interpolator for exactly as many
 * output points as input points, at the input rate, starting at minus the shift, so the output
 * keeps the input's grid and time of first sample.
 */
#include "dsp/CKTimeShiftCircular.h"

#include <cmath>

CKTimeShiftCircular::CKTimeShiftCircular()
    : CKTrigInterpolation("CKTimeShiftCircular")
{
}

void CKTimeShiftCircular::SetShift(double seconds)
{
    if (std::fabs(seconds - timeShift) > 1e-12) {
        timeShift = seconds;
        initialized = false;
    }
}

void CKTimeShiftCircular::Build()
{
    interpolator.Initialize(numInPoints, inSampleRate, numInPoints, inSampleRate, -timeShift);
}

double CKTimeShiftCircular::OutputRate(const CKCArrayTD& input) const
{
    return input.GetSampleRate();
}

double CKTimeShiftCircular::OutputTime(const CKCArrayTD& input) const
{
    return input.GetTimeOfFirstSample();
}
