/*
 * Compute checks the borrowed input and marks the transforms stale when its length or rate has
 * moved. It rebuilds them through the subclass's Build by way of Initialize, then runs the
 * interpolator and fills the owned output using the subclass's rate and time.
 */
#include "dsp/CKTrigInterpolation.h"

#include <cmath>
#include <string>

#include "core/CKError.h"

CKTrigInterpolation::CKTrigInterpolation(const char* className)
    : className(className)
{
}

void CKTrigInterpolation::SetInput(const CKCArrayTD* newInput)
{
    // The centre frequency is taken here, not in Compute, so a later change to the input's centre
    // frequency does not reach the output.
    input = newInput;
    if (input)
        centerFreq = input->GetCenterFreq();
}

void CKTrigInterpolation::Initialize()
{
    try {
        // Cleared before Build so that a Build that throws leaves the transforms marked stale, and
        // the next Compute retries it.
        initialized = false;
        Build();
        initialized = true;
    } catch (CKError& e) {
        e.AddTrace((std::string(className) + "::Initialize").c_str());
        throw;
    }
}

void CKTrigInterpolation::Compute()
{
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    const int n = input->GetNumPoints();
    // For example, a stored rate of 1e6 Hz is kept for an input at 1000000.5 Hz but rebuilt for
    // one at 1000002 Hz.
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
            OutputRate(*input), OutputTime(*input));
        output->SetCenterFreq(centerFreq);
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace((std::string(className) + "::Compute").c_str());
        throw;
    }
}
