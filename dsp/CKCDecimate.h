#pragma once

#include <memory>
#include <vector>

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
    // The samples between stages: held by the last stage's filter.
    struct Stage
    {
        const CKComplex* data;
        int numPoints;
        double sampleRate;
        double span;
    };

    void CheckInput(const CKComplex* data, int n, double sampleRate) const;
    // Runs the stages from the samples and puts the result in the output,
    // also when a stage fails (then the result of the stages before it).
    void RunStages(Stage stage, double timeOfFirstSample);
    void DecimateBy(int factor, int index, Stage& stage);

    int rate = 0;
    int count2 = 0;
    int count3 = 0;
    int count5 = 0;
    int count7 = 0;
    // One filter per stage, kept so that blocks of the same length reuse
    // their buffers.
    std::vector<std::unique_ptr<CKCFIR>> filters;
    std::unique_ptr<CKCArrayTD> output;
};
