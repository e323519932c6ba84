#include "dsp/CKCDecimate.h"

#include <algorithm>

#include "core/CKError.h"
#include "dsp/CKCFIR.h"
#include "dsp/CKFilterTables.h"

namespace {

const char* StageTrace(int factor)
{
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
        output->Set(input->GetData(), input->GetNumPoints(), input->GetSampleRate(), input->GetTimeOfFirstSample());
        output->SetCenterFreq(input->GetCenterFreq());
        output->SetSpan(input->GetSpan());
        RunStages();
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
        output->Set(data, n, sampleRate, 0.0);
        RunStages();
    } catch (CKError& e) {
        e.AddTrace("CKCDecimate::Decimate");
        throw;
    }
}

void CKCDecimate::RunStages()
{
    for (int i = 0; i < count7; i++)
        DecimateBy(7);
    for (int i = 0; i < count5; i++)
        DecimateBy(5);
    for (int i = 0; i < count3; i++)
        DecimateBy(3);
    for (int i = 0; i < count2; i++)
        DecimateBy(2);
}

// One stage on the output array. A stage given fewer points than its factor
// is refused before anything changes, so the array keeps what the earlier
// stages made.
void CKCDecimate::DecimateBy(int factor)
{
    try {
        if (!output)
            throw CKError("Null pointer to input data.");
        const int n = output->GetNumPoints();
        if (n <= 0 || n < factor)
            throw CKError("Invalid number of input points.");
        const double fs = output->GetSampleRate();
        const double span = std::min(output->GetSpan(), 0.8 * fs / factor);
        if (!filter)
            filter = std::make_unique<CKCFIR>();
        const CKFilterTables::Table table = CKFilterTables::GetDecimationTable(factor);
        filter->SetTaps(table.taps, table.numTaps);
        filter->Apply(output->GetData(), n, factor);
        output->Set(filter->GetOutput(), filter->GetNumOutputPoints(), fs / factor, output->GetTimeOfFirstSample());
        output->SetSpan(span);
    } catch (CKError& e) {
        e.AddTrace(StageTrace(factor));
        throw;
    }
}
