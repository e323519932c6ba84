#pragma once

#include "core/CKCIArray.h"
#include "core/CKDateTime.h"

// 16-bit complex samples with the description of a CKCArrayTD. Prepending
// zeros and skipping samples move the time of the first sample (not while
// the sample rate is still 0).
class CKCIArrayTD : public CKCIArray
{
public:
    void PrependZeroData(int n) override;
    void SkipNumPoints(int n) override;

    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
    double centerFreq = 0.0;
    double span = 0.0;
    CKDateTime dateTime {};
};
