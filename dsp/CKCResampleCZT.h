#pragma once

#include "dsp/CKTrigInterpolation.h"

// Changes the sample rate of a waveform by any ratio with band-limited
// (trigonometric) interpolation of I and Q. The transforms are rebuilt only
// when the input length, the input rate (by more than 1 Hz), the output rate
// (by more than 1 Hz) or the time offset (by more than 1e-12 s) changes.
//
// A non-zero time offset d gives the resampled waveform from d on: the
// output starts at the input's time plus d and lasts the input's duration
// less |d|. Not thread-safe.
//
// Compute gives the output int(fsOut x (n / fsIn - |d|) + 0.5) points at
// fsOut, the input's centre frequency and span.
class CKCResampleCZT : public CKTrigInterpolation
{
public:
    CKCResampleCZT();

    void SetOutputParameters(double outSampleRate, double timeOffset);

private:
    void Build() override;
    double OutputRate(const CKCArrayTD& input) const override;
    double OutputTime(const CKCArrayTD& input) const override;

    double outSampleRate = 0.0;
    double timeOffset = 0.0;
};
