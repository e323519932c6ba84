#include "dsp/CKCResampleCZT.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

void CKCResampleCZT::SetOutputParameters(double newRate, double newOffset)
{
    if (!(newRate > 0.0))
        throw CKError("Invalid output sample rate.", "CKCResampleCZT::SetOutputParameters");
    if (std::fabs(newRate - outSampleRate) > 1.0) {
        outSampleRate = newRate;
        initialized = false;
    }
    if (std::fabs(newOffset - timeOffset) > 1e-12) {
        timeOffset = newOffset;
        initialized = false;
    }
}

void CKCResampleCZT::SetInput(const CKCArrayTD* newInput)
{
    input = newInput;
    if (input)
        centerFreq = input->GetCenterFreq();
}

void CKCResampleCZT::Initialize()
{
    try {
        initialized = false;
        const double duration = numInPoints / inSampleRate - std::fabs(timeOffset);
        const double m = std::floor(outSampleRate * duration + 0.5);
        if (m > static_cast<double>(CKArrayMath::maxComplex))
            throw CKError(CKERR_ALLOC_MEMORY);
        interpolator.Initialize(numInPoints, inSampleRate, static_cast<int>(m), outSampleRate, timeOffset);
        initialized = true;
    } catch (CKError& e) {
        e.AddTrace("CKCResampleCZT::Initialize");
        throw;
    }
}

void CKCResampleCZT::Compute()
{
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    const int n = input->GetNumPoints();
    if (n != numInPoints || std::fabs(input->GetSampleRate() - inSampleRate) > 1.0) {
        numInPoints = n;
        inSampleRate = input->GetSampleRate();
        initialized = false;
    }
    if (!output)
        output = std::make_unique<CKCArrayTD>();
    if (!initialized)
        Initialize();
    try {
        interpolator.Compute(input->GetData());
        output->Set(interpolator.GetOutputI(), interpolator.GetOutputQ(), interpolator.GetNumOutputPoints(),
            outSampleRate, input->GetTimeOfFirstSample() + timeOffset);
        output->SetCenterFreq(centerFreq);
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace("CKCResampleCZT::Compute");
        throw;
    }
}
