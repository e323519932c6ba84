#pragma once

#include <cstdint>
#include <vector>

class CKComplex;
class CKInputFile;
class CKOutputFile;

// Conversions between complex samples and the little-endian int16 I, Q pairs
// of the 16-bit file formats, done in chunks straight into the destination so
// that no buffer of the whole file's size is needed.
class CKInt16Samples
{
public:
    // Reads count pairs from offset, each value times scale, into
    // destination; false when the file ends first.
    static bool Read(const CKInputFile& file, int64_t offset, int64_t count, float scale, CKComplex* destination);

    // Writes count samples, each value times factor, limited to +-32767 and
    // rounded to the nearest integer; false when a write fails.
    static bool Write(CKOutputFile& file, const CKComplex* samples, int64_t count, float factor);

    // Pairs per conversion chunk (1 MB of int16 data).
    static constexpr int64_t chunkPairs = 1 << 18;
};
