#pragma once

#include <memory>

#include "core/CKCArrayTD.h"

class CKCFIR;

// Lowers the sample rate by R = 2^a 3^b 5^c 7^d in stages of 7, 5, 3 and 2,
// each a fixed low-pass filter evaluated only at the kept points (circular,
// centred: no delay). Each stage limits the span to 0.8 x its output rate
// (a span of 0, no bandwidth information, stays 0). Not thread-safe.
class CKCDecimate
{
public:
    CKCDecimate();
    ~CKCDecimate();
    CKCDecimate(const CKCDecimate&) = delete;
    CKCDecimate& operator=(const CKCDecimate&) = delete;

    // True, storing R, when R factors into 2, 3, 5 and 7; false and nothing
    // changes otherwise.
    bool SetDecimationRate(int R);
    int GetDecimationRate() const { return rate; }

    // n / R points at the input's rate / R, with its centre frequency and time
    // of the first sample and the span limited as above.
    void Decimate(const CKCArrayTD* input);
    // The same on raw samples: time of the first sample 0, centre frequency
    // and span as the output held them.
    void Decimate(const CKComplex* data, int n, double sampleRate);

    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

private:
    void CheckInput(const CKComplex* data, int n, double sampleRate) const;
    void RunStages();
    void DecimateBy(int factor);

    int rate = 0;
    int count2 = 0;
    int count3 = 0;
    int count5 = 0;
    int count7 = 0;
    std::unique_ptr<CKCFIR> filter;
    std::unique_ptr<CKCArrayTD> output;
};
