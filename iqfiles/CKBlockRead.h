#pragma once

#include <cstdint>

class CKCArrayTD;
class CKComplex;

// The block read that every reader shares. A whole-file read returns the
// file's N samples from the time origin t0. A block of n samples from
// firstSample f returns exactly n samples whose first lies at t0 + f / rate:
// the file's samples at their own indices and zeros where the block lies
// before or after the file.
struct CKBlockRead
{
    int64_t readStart = 0;   // first file sample read
    int64_t readCount = 0;   // number of file samples read
    int64_t zerosBefore = 0;
    int64_t zerosAfter = 0;
    double time = 0.0;       // time of the block's first sample

    // Checks the request against the array limits before anything is
    // allocated: a whole file of more than the largest array fails with "File
    // too large to read whole.", an empty one as an allocation would
    // (CKERR_ALLOC_MEMORY), with the line "The file holds no samples."; a
    // negative block length with "Invalid number of input points.".
    static CKBlockRead Plan(bool blockRead, int64_t firstSample, int32_t numSamplesToRead, int64_t numSamples,
                            double sampleRate, double timeOrigin);

    int64_t Total() const { return zerosBefore + readCount + zerosAfter; }

    // Sizes data to the block, zeroes the padding and gives it the rate, the
    // time, the centre frequency and isComplex true. Returns where the
    // readCount file samples go (null when there are none).
    CKComplex* Prepare(CKCArrayTD& data, double sampleRate, double centerFreq) const;

    // Prepare, then fill(destination) for the file's samples; when fill
    // throws, data is emptied before the error goes on.
    template <class Fill> void Run(CKCArrayTD& data, double sampleRate, double centerFreq, Fill fill) const
    {
        CKComplex* destination = Prepare(data, sampleRate, centerFreq);
        try {
            if (destination != nullptr)
                fill(destination);
        } catch (...) {
            ClearData(data);
            throw;
        }
    }

private:
    static void ClearData(CKCArrayTD& data);
};
