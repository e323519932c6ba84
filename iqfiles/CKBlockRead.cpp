#include "iqfiles/CKBlockRead.h"

#include "core/CKArrayMath.h"
#include "core/CKCArrayTD.h"
#include "core/CKError.h"

#include <cstdint>
#include <sys/mman.h>

namespace {

// Asks for huge pages for the untouched buffer of a large read, so that
// filling it takes a few hundred page faults instead of tens of thousands.
void AdviseHugePages(void* buffer, int64_t bytes)
{
    constexpr uintptr_t hugePage = 2 << 20;
    if (bytes < 8 * static_cast<int64_t>(hugePage))
        return;
    const uintptr_t start = (reinterpret_cast<uintptr_t>(buffer) + hugePage - 1) & ~(hugePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + static_cast<uintptr_t>(bytes)) & ~(hugePage - 1);
    if (end > start)
        madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

} // namespace

CKBlockRead CKBlockRead::Plan(bool blockRead, int64_t firstSample, int32_t numSamplesToRead, int64_t numSamples,
                              double sampleRate, double timeOrigin)
{
    CKBlockRead plan;
    plan.time = timeOrigin;
    if (!blockRead) {
        if (numSamples <= 0) {
            CKError empty(CKERR_ALLOC_MEMORY, "CKArrayMath::AllocComplex");
            empty.AddMessageLine("The file holds no samples.");
            throw empty;
        }
        if (numSamples > CKArrayMath::maxComplex)
            throw CKError("File too large to read whole.");
        plan.readCount = numSamples;
        return plan;
    }
    if (numSamplesToRead < 0)
        throw CKError("Invalid number of input points.");
    const int64_t n = numSamplesToRead;
    const int64_t f = firstSample;
    if (sampleRate > 0.0)
        plan.time = timeOrigin + static_cast<double>(f) / sampleRate;
    if (f <= -n) {
        plan.zerosBefore = n; // wholly before the file
        return plan;
    }
    if (f >= numSamples) {
        plan.zerosAfter = n; // wholly after the file
        return plan;
    }
    plan.readStart = f < 0 ? 0 : f;
    plan.zerosBefore = plan.readStart - f;
    const int64_t end = f + n; // no overflow: f < numSamples and n < 2^31
    plan.readCount = (end > numSamples ? numSamples : end) - plan.readStart;
    plan.zerosAfter = end > numSamples ? end - numSamples : 0;
    return plan;
}

CKComplex* CKBlockRead::Prepare(CKCArrayTD& data, double sampleRate, double centerFreq) const
{
    // Total() is at most the block length or the checked file length, both
    // within int; larger requests fail in the allocation.
    const int64_t total = Total();
    if (total > CKArrayMath::maxComplex)
        throw CKError(CKERR_ALLOC_MEMORY, "CKArrayMath::AllocComplex");
    const int oldSize = data.GetNumPoints();
    data.SetSize(static_cast<int>(total));
    if (data.GetNumPoints() != oldSize)
        AdviseHugePages(data.GetData(), total * static_cast<int64_t>(sizeof(CKComplex)));
    data.SetIsComplex(true);
    data.SetSampleRate(sampleRate);
    data.SetTimeOfFirstSample(time);
    data.SetCenterFreq(centerFreq);
    if (total == 0)
        return nullptr;
    CKComplex* samples = data.GetData();
    if (zerosBefore > 0)
        CKArrayMath::ZeroFill(samples, static_cast<int>(zerosBefore));
    if (zerosAfter > 0)
        CKArrayMath::ZeroFill(samples + zerosBefore + readCount, static_cast<int>(zerosAfter));
    return readCount > 0 ? samples + zerosBefore : nullptr;
}

void CKBlockRead::ClearData(CKCArrayTD& data)
{
    data.Clear();
}
