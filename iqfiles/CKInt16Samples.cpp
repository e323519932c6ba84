/*
 * Read fetches up to chunkPairs pairs per pass into a reused int16 buffer, converts them into the
 * destination's floats and scales them in place. Write scales each chunk into a float buffer,
 * clamps it to plus or minus 32767, converts it to int16 and writes it. The static_assert lets the
 * file's bytes be used as int16 values without swapping.
 */
#include "iqfiles/CKInt16Samples.h"

#include <algorithm>
#include <bit>

#include "core/CKArrayMath.h"
#include "core/CKOutputFile.h"
#include "iqfiles/CKInputFile.h"

static_assert(std::endian::native == std::endian::little, "the file formats are little-endian");

bool CKInt16Samples::Read(const CKInputFile& file, int64_t offset, int64_t count, float scale, CKComplex* destination)
{
    // The buffer is sized for the smaller of count and chunkPairs, so reading 10 pairs allocates
    // 20 values rather than 2^19.
    std::vector<int16_t> raw(static_cast<size_t>(2 * std::min(count, chunkPairs)));
    for (int64_t done = 0; done < count;) {
        const int64_t pairs = std::min(count - done, chunkPairs);
        const size_t bytes = static_cast<size_t>(pairs) * 4;
        // Each pair takes 4 bytes, so the second chunk starts at offset + 1048576.
        if (file.ReadAt(offset + done * 4, raw.data(), bytes) != bytes)
            return false;
        // The pairs read in this pass are written as 2 * pairs floats, starting at sample done.
        auto* values = reinterpret_cast<float*>(destination + done);
        CKArrayMath::CopyArray(raw.data(), values, static_cast<int>(2 * pairs));
        CKArrayMath::ArrayScalarMult(values, scale, static_cast<int>(2 * pairs));
        done += pairs;
    }
    return true;
}

bool CKInt16Samples::Write(CKOutputFile& file, const CKComplex* samples, int64_t count, float factor)
{
    const size_t chunk = static_cast<size_t>(2 * std::min(count, chunkPairs));
    std::vector<float> scaled(chunk);
    std::vector<int16_t> raw(chunk);
    for (int64_t done = 0; done < count;) {
        const int values = static_cast<int>(2 * std::min(count - done, chunkPairs));
        CKArrayMath::ArrayScalarMult(reinterpret_cast<const float*>(samples + done), factor, scaled.data(), values);
        // Values are clamped before conversion, so -32768 is never written.
        CKArrayMath::LimitMaxValue(scaled.data(), 32767.0f, values);
        CKArrayMath::LimitMinValue(scaled.data(), -32767.0f, values);
        CKArrayMath::CopyArray(scaled.data(), raw.data(), values);
        if (!file.Write(raw.data(), static_cast<size_t>(values) * 2))
            return false;
        // values counts floats, so halving it gives the number of samples written.
        done += values / 2;
    }
    return true;
}
