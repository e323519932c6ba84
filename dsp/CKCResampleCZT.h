#pragma once

#include <memory>

#include "core/CKCArrayTD.h"
#include "dsp/CKTrigInterpolator.h"

// Changes the sample rate of a waveform by any ratio with band-limited
// (trigonometric) interpolation of I and Q. The transforms are rebuilt only
// when the input length, the input rate (by more than 1 Hz), the output rate
// (by more than 1 Hz) or the time offset (by more than 1e-12 s) changes.
//
// A non-zero time offset d gives the resampled waveform from d on: the
// output starts at the input's time plus d and lasts the input's duration
// less |d|. Not thread-safe.
class CKCResampleCZT
{
public:
    CKCResampleCZT() = default;
    CKCResampleCZT(const CKCResampleCZT&) = delete;
    CKCResampleCZT& operator=(const CKCResampleCZT&) = delete;

    void SetOutputParameters(double outSampleRate, double timeOffset);
    // Borrowed; must stay alive until Compute.
    void SetInput(const CKCArrayTD* input);
    // The output gets int(fsOut x (n / fsIn - |d|) + 0.5) points at fsOut,
    // the input's centre frequency and span.
    void Compute();
    void Initialize();
    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

private:
    bool initialized = false;
    int numInPoints = 0;
    double inSampleRate = 0.0;
    double outSampleRate = 0.0;
    double timeOffset = 0.0;
    double centerFreq = 0.0;
    const CKCArrayTD* input = nullptr;
    std::unique_ptr<CKCArrayTD> output;
    CKTrigInterpolator interpolator;
};
