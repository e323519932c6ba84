/*
 * Raises the sample rate by chaining one zero-stuff-and-filter stage per prime factor of the rate:
 * all the 2s, then the 3s, 5s and 7s. SetInterpolationRate must come first and stores the factor
 * counts. Compute validates the input, points work at the caller's samples, and each InterpolateBy
 * filters work into one of two alternating CKCFIR objects and re-points work at that filter's
 * output. After the last stage the output array is set from work, and both filters are released,
 * so they hold memory only during a computation.
 */
#include "dsp/CKCInterpolate.h"

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "dsp/CKCFIR.h"
#include "dsp/CKFilterTables.h"

namespace {

// Any factor other than 2, 3 or 5 gets the By7 name; InterpolateBy is only called with 2, 3, 5 and
// 7.
const char* StageTrace(int factor)
{
    switch (factor) {
    case 2: return "CKCInterpolate::InterpolateBy2";
    case 3: return "CKCInterpolate::InterpolateBy3";
    case 5: return "CKCInterpolate::InterpolateBy5";
    default: return "CKCInterpolate::InterpolateBy7";
    }
}

} // namespace

CKCInterpolate::CKCInterpolate() = default;
CKCInterpolate::~CKCInterpolate() = default;

bool CKCInterpolate::SetInterpolationRate(int L)
{
    int c2, c3, c5, c7;
    // The counts are written only after a successful split, so a rejected L leaves the old rate
    // intact; L = 12 gives c2 = 2 and c3 = 1, that is stages 2, 2, 3.
    if (!CKCFIR::FactorRate(L, &c2, &c3, &c5, &c7))
        return false;
    rate = L;
    count2 = c2;
    count3 = c3;
    count5 = c5;
    count7 = c7;
    return true;
}

void CKCInterpolate::FreeMemory()
{
    output.reset();
}

void CKCInterpolate::Compute(const CKCArrayTD* input)
{
    try {
        if (!input)
            throw CKError("Null pointer to input data.");
        Compute(input->GetData(), input->GetNumPoints(), input->GetSampleRate());
        // The raw-sample Compute leaves time 0; the input's time, centre frequency and span are
        // applied afterwards.
        output->SetTimeOfFirstSample(input->GetTimeOfFirstSample());
        output->SetCenterFreq(input->GetCenterFreq());
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace("CKCInterpolate::Compute");
        throw;
    }
}

void CKCInterpolate::Compute(const CKComplex* data, int n, double inputRate)
{
    try {
        if (!data)
            throw CKError("Null pointer to input data.");
        if (n < 1)
            throw CKError("Invalid number of input points.");
        if (!(inputRate > 0.0))
            throw CKError("Invalid input sample rate.");
        if (rate == 0)
            throw CKError("Coding error: Call SetInterpolationRate() first.");
        // An output longer than any array fails before the stages run.
        if (static_cast<long long>(n) * rate > CKArrayMath::maxComplex)
            throw CKError(CKERR_ALLOC_MEMORY);
        numPoints = n;
        sampleRate = inputRate;
        if (!output)
            output = std::make_unique<CKCArrayTD>();
        output->Clear();
        // The first stage reads the caller's data directly; later stages read the previous
        // filter's output.
        work = data;
        // Resetting the alternation makes every computation start with filter 0.
        nextStageFilter = 0;
        for (int i = 0; i < count2; i++)
            InterpolateBy(2);
        for (int i = 0; i < count3; i++)
            InterpolateBy(3);
        for (int i = 0; i < count5; i++)
            InterpolateBy(5);
        for (int i = 0; i < count7; i++)
            InterpolateBy(7);
        output->Set(work, numPoints, sampleRate, 0.0);
        // work pointed into a filter's buffer, so it is cleared before the filters are released.
        work = nullptr;
        for (auto& filter : stageFilters)
            filter.reset();
    } catch (CKError& e) {
        // On failure the same release happens, so no pointer into a freed filter survives.
        work = nullptr;
        for (auto& filter : stageFilters)
            filter.reset();
        e.AddTrace("CKCInterpolate::Compute");
        throw;
    }
}

// One stage: the work samples zero-stuffed by the factor and filtered with
// its table at the raised rate. The stage filters alternate, so each stage
// reads the previous stage's output in place.
void CKCInterpolate::InterpolateBy(int factor)
{
    try {
        if (!work)
            throw CKError("Null pointer to input data.");
        if (numPoints <= 0)
            throw CKError("Invalid number of input points.");
        CKThreadEnding::Check();
        // A stage must not write into the buffer it reads, and the previous output lives in the
        // other filter; stages 2, 2, 3 use filters 0, 1, 0, the third reading filter 1's output.
        auto& filter = stageFilters[nextStageFilter];
        nextStageFilter = 1 - nextStageFilter;
        if (!filter)
            filter = std::make_unique<CKCFIR>();
        const CKFilterTables::Table table = CKFilterTables::GetInterpolationTable(factor);
        filter->SetTaps(table.taps, table.numTaps);
        filter->ApplyZeroStuffed(work, numPoints, factor);
        work = filter->GetOutput();
        numPoints = filter->GetNumOutputPoints();
        sampleRate *= factor;
    } catch (CKError& e) {
        e.AddTrace(StageTrace(factor));
        throw;
    }
}
