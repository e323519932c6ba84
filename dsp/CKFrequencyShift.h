#pragma once

#include <memory>

#include "core/CKCArrayTD.h"

// Moves a waveform in frequency: sample i is multiplied by
// exp(j 2 pi f (i + 1) / fs), and the centre frequency drops by f. Not
// thread-safe.
class CKFrequencyShift
{
public:
    CKFrequencyShift() = default;
    CKFrequencyShift(const CKFrequencyShift&) = delete;
    CKFrequencyShift& operator=(const CKFrequencyShift&) = delete;

    // The output keeps the input's time of the first sample and span; its
    // centre frequency is the input's less shiftHz, or -shiftHz for a real
    // input (one that is not marked complex).
    void Compute(const CKCArrayTD* input, double shiftHz);
    // The shifted samples at sampleRate; the other fields of the output stay.
    void Compute(const CKComplex* data, int n, double sampleRate, double shiftHz);
    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

private:
    std::unique_ptr<CKCArrayTD> output;
};
