/*
 * Decimates complex samples in a chain of stages. SetDecimationRate factors the rate into counts
 * of 7, 5, 3 and 2. RunStages then passes a Stage record from one stage to the next, and each
 * stage's filter holds the samples the next stage reads. The output array is created on first use
 * and filled from the final Stage even when a stage throws. SetDecimationRate must succeed before
 * either Decimate.
 */
#include "dsp/CKCDecimate.h"

#include <algorithm>

#include "core/CKError.h"
#include "dsp/CKCFIR.h"
#include "dsp/CKFilterTables.h"

namespace {

const char* StageTrace(int factor)
{
    // Only the factors 2, 3, 5 and 7 come from RunStages, so the default stands for 7.
    switch (factor) {
    case 2: return "CKCDecimate::DecimateBy2";
    case 3: return "CKCDecimate::DecimateBy3";
    case 5: return "CKCDecimate::DecimateBy5";
    default: return "CKCDecimate::DecimateBy7";
    }
}

} // namespace

CKCDecimate::CKCDecimate() = default;
CKCDecimate::~CKCDecimate() = default;

bool CKCDecimate::SetDecimationRate(int R)
{
    // Temporaries, so that a rate that does not factor leaves the stored counts as they were.
    int c2, c3, c5, c7;
    if (!CKCFIR::FactorRate(R, &c2, &c3, &c5, &c7))
        return false;
    rate = R;
    count2 = c2;
    count3 = c3;
    count5 = c5;
    count7 = c7;
    return true;
}

void CKCDecimate::CheckInput(const CKComplex* data, int n, double sampleRate) const
{
    if (!data)
        throw CKError("Null pointer to input data.");
    if (n < 1)
        throw CKError("Invalid number of input points.");
    if (!(sampleRate > 0.0))
        throw CKError("Invalid input sample rate.");
    // A rate of 0 means SetDecimationRate has never succeeded.
    if (rate == 0)
        throw CKError("Coding error: Call SetDecimationRate() first.");
}

void CKCDecimate::Decimate(const CKCArrayTD* input)
{
    try {
        if (!input)
            throw CKError("Null pointer to input data.");
        CheckInput(input->GetData(), input->GetNumPoints(), input->GetSampleRate());
        if (!output)
            output = std::make_unique<CKCArrayTD>();
        // Only this overload copies a centre frequency; the raw overload keeps the output's.
        output->SetCenterFreq(input->GetCenterFreq());
        RunStages({ input->GetData(), input->GetNumPoints(), input->GetSampleRate(), input->GetSpan() },
            input->GetTimeOfFirstSample());
    } catch (CKError& e) {
        e.AddTrace("CKCDecimate::Decimate");
        throw;
    }
}

void CKCDecimate::Decimate(const CKComplex* data, int n, double sampleRate)
{
    try {
        CheckInput(data, n, sampleRate);
        if (!output)
            output = std::make_unique<CKCArrayTD>();
        // The raw samples start from the span the output already holds.
        RunStages({ data, n, sampleRate, output->GetSpan() }, 0.0);
    } catch (CKError& e) {
        e.AddTrace("CKCDecimate::Decimate");
        throw;
    }
}

void CKCDecimate::RunStages(Stage stage, double timeOfFirstSample)
{
    // Example: R 12 gives count3 1 and count2 2, so the stages run 3, 2, 2 with filter indices 0,
    // 1 and 2; the index counts stages across factors, so each stage position keeps its own
    // filter.
    const int counts[] = { count7, count5, count3, count2 };
    const int factors[] = { 7, 5, 3, 2 };
    try {
        int index = 0;
        for (int f = 0; f < 4; f++) {
            for (int i = 0; i < counts[f]; i++)
                DecimateBy(factors[f], index++, stage);
        }
    } catch (CKError&) {
        // The stage record holds the last completed stage's samples, still owned by that stage's
        // filter.
        output->Set(stage.data, stage.numPoints, stage.sampleRate, timeOfFirstSample);
        output->SetSpan(stage.span);
        throw;
    }
    output->Set(stage.data, stage.numPoints, stage.sampleRate, timeOfFirstSample);
    output->SetSpan(stage.span);
}

// One stage by 'factor' with the stage's own filter. A stage given fewer
// points than its factor is refused before it changes anything, so the
// output keeps what the earlier stages made. The span is limited to 0.8 x
// the new rate (0, no bandwidth information, stays 0).
void CKCDecimate::DecimateBy(int factor, int index, Stage& stage)
{
    try {
        if (!stage.data)
            throw CKError("Null pointer to input data.");
        // Fewer points than the factor would leave no output point.
        if (stage.numPoints <= 0 || stage.numPoints < factor)
            throw CKError("Invalid number of input points.");
        if (static_cast<int>(filters.size()) <= index)
            filters.resize(index + 1);
        if (!filters[index])
            filters[index] = std::make_unique<CKCFIR>();
        CKCFIR& filter = *filters[index];
        const CKFilterTables::Table table = CKFilterTables::GetDecimationTable(factor);
        // The filter's buffers are reallocated only when the tap count changes.
        filter.SetTaps(table.taps, table.numTaps);
        filter.Apply(stage.data, stage.numPoints, factor);
        stage.data = filter.GetOutput();
        stage.numPoints = filter.GetNumOutputPoints();
        // Example: 1000 points at 1 MHz by 5 give 200 points at 200 kHz, with the span limited to
        // 160 kHz.
        stage.sampleRate /= factor;
        stage.span = std::min(stage.span, 0.8 * stage.sampleRate);
    } catch (CKError& e) {
        e.AddTrace(StageTrace(factor));
        throw;
    }
}
