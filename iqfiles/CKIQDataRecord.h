#pragma once

#include <cstdint>
#include <memory>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"

// One read request to a data manager together with its answer: the caller
// asks for a block (firstSample, numSamples) or the whole file; the data
// manager fills in the file's parameters and the samples.
class CKIQDataRecord
{
public:
    CKIQDataRecord();

    // blockRead true, the numbers 0, data emptied; dateTime unchanged.
    void Reset();

    bool blockRead = true;
    int64_t firstSample = 0;
    int32_t numSamples = 0;
    int64_t numSamplesInFile = 0;
    double centerFreq = 0.0;
    double sampleRate = 0.0;
    CKDateTime dateTime;
    std::unique_ptr<CKCArrayTD> data;
};
