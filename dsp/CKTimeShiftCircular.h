#pragma once

#include "dsp/CKTrigInterpolation.h"

// Delays a waveform circularly by any time, also a fraction of a sample:
// output[j] = x(j / fs - shift) of the waveform's periodic band-limited
// interpolant, so what leaves the end re-enters at the start. The transforms
// are rebuilt only when the shift (by more than 1e-12 s), the input length
// or its rate (by more than 1 Hz) changes. Not thread-safe.
//
// The output of Compute keeps the input's length, rate, time of the first
// sample, centre frequency and span.
class CKTimeShiftCircular : public CKTrigInterpolation
{
public:
    CKTimeShiftCircular();

    // Seconds; positive delays.
    void SetShift(double seconds);

private:
    void Build() override;
    double OutputRate(const CKCArrayTD& input) const override;
    double OutputTime(const CKCArrayTD& input) const override;

    double timeShift = 0.0;
};
