#pragma once

#include <memory>

#include "core/CKCArrayTD.h"

class CKCFIR;

// Raises the sample rate by L = 2^a 3^b 5^c 7^d in stages of 2, 3, 5 and 7,
// each a zero-stuffing by its factor followed by a fixed low-pass filter
// (circular, centred: no delay, no transient). Not thread-safe.
class CKCInterpolate
{
public:
    CKCInterpolate();
    ~CKCInterpolate();
    CKCInterpolate(const CKCInterpolate&) = delete;
    CKCInterpolate& operator=(const CKCInterpolate&) = delete;

    // True, storing L, when L factors into 2, 3, 5 and 7; false and nothing
    // changes otherwise.
    bool SetInterpolationRate(int L);
    int GetInterpolationRate() const { return rate; }

    // The input's samples at L times its rate, with its centre frequency, span
    // and time of the first sample.
    void Compute(const CKCArrayTD* input);
    // The same on raw samples; the output's time of the first sample is 0.
    void Compute(const CKComplex* data, int n, double sampleRate);

    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }
    // Drops the output (the object stays usable).
    void FreeMemory();

private:
    void InterpolateBy(int factor);

    int numPoints = 0;
    int rate = 0;
    int count2 = 0;
    int count3 = 0;
    int count5 = 0;
    int count7 = 0;
    double sampleRate = 0.0;
    // The samples between stages: the last stage's filter holds them.
    const CKComplex* work = nullptr;
    std::unique_ptr<CKCFIR> stageFilters[2];
    int nextStageFilter = 0;
    std::unique_ptr<CKCArrayTD> output;
};
