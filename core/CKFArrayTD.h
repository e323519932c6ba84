#pragma once

#include "core/CKFArray.h"

// A real trace on a time axis: sample i is at timeOfFirstSample + i / sampleRate.
// Prepending zeros and skipping samples move the time of the first sample.
class CKFArrayTD : public CKFArray
{
public:
    // Tests the source, the count and the rate (changing nothing when one
    // fails), then copies as CKFArray::Set does.
    void Set(const float* src, int n, double sampleRate, double timeOfFirstSample);
    // An empty source fails with "Null pointer to data." and empties this array.
    void Set(const CKFArray* src, double sampleRate, double timeOfFirstSample);

    double GetSampleRate() const { return sampleRate; }
    double GetTimeOfFirstSample() const { return timeOfFirstSample; }

    void PrependZeroData(int n) override;
    void SkipNumPoints(int n) override;

protected:
    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
};
