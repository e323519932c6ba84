#pragma once

#include <memory>

#include "core/CKCArrayTD.h"
#include "dsp/CKTrigInterpolator.h"

// Delays a waveform circularly by any time, also a fraction of a sample:
// output[j] = x(j / fs - shift) of the waveform's periodic band-limited
// interpolant, so what leaves the end re-enters at the start. The transforms
// are rebuilt only when the shift (by more than 1e-12 s), the input length
// or its rate (by more than 1 Hz) changes. Not thread-safe.
class CKTimeShiftCircular
{
public:
    CKTimeShiftCircular() = default;
    CKTimeShiftCircular(const CKTimeShiftCircular&) = delete;
    CKTimeShiftCircular& operator=(const CKTimeShiftCircular&) = delete;

    // Seconds; positive delays.
    void SetShift(double seconds);
    // Borrowed; must stay alive until Compute.
    void SetInput(const CKCArrayTD* input);
    // The output keeps the input's length, rate, time of the first sample,
    // centre frequency and span.
    void Compute();
    void Initialize();
    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

private:
    bool initialized = false;
    int numPoints = 0;
    double sampleRate = 0.0;
    double timeShift = 0.0;
    double centerFreq = 0.0;
    const CKCArrayTD* input = nullptr;
    std::unique_ptr<CKCArrayTD> output;
    CKTrigInterpolator interpolator;
};
