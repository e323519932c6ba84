#include "dsp/CKTimeShiftCircular.h"

#include <cmath>

#include "core/CKError.h"

void CKTimeShiftCircular::SetShift(double seconds)
{
    if (std::fabs(seconds - timeShift) > 1e-12) {
        timeShift = seconds;
        initialized = false;
    }
}

void CKTimeShiftCircular::SetInput(const CKCArrayTD* newInput)
{
    input = newInput;
    if (input)
        centerFreq = input->GetCenterFreq();
}

void CKTimeShiftCircular::Initialize()
{
    try {
        initialized = false;
        interpolator.Initialize(numPoints, sampleRate, numPoints, sampleRate, -timeShift);
        initialized = true;
    } catch (CKError& e) {
        e.AddTrace("CKTimeShiftCircular::Initialize");
        throw;
    }
}

void CKTimeShiftCircular::Compute()
{
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    const int n = input->GetNumPoints();
    if (n != numPoints || std::fabs(input->GetSampleRate() - sampleRate) > 1.0) {
        numPoints = n;
        sampleRate = input->GetSampleRate();
        initialized = false;
    }
    if (!output)
        output = std::make_unique<CKCArrayTD>();
    if (!initialized)
        Initialize();
    try {
        interpolator.Compute(input->GetData());
        output->Set(interpolator.GetOutputI(), interpolator.GetOutputQ(), numPoints, input->GetSampleRate(),
            input->GetTimeOfFirstSample());
        output->SetCenterFreq(centerFreq);
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace("CKTimeShiftCircular::Compute");
        throw;
    }
}
