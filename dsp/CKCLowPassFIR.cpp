/*
 * Wraps one CKCFIR loaded from a tap table. SetType only marks the taps dirty when the type
 * actually changes; Compute reloads them once and then filters the input circularly into an output
 * of the same length.
 */
#include "dsp/CKCLowPassFIR.h"

#include "core/CKError.h"
#include "dsp/CKCFIR.h"
#include "dsp/CKFilterTables.h"

CKCLowPassFIR::CKCLowPassFIR()
    : fir(std::make_unique<CKCFIR>())
{
}

CKCLowPassFIR::~CKCLowPassFIR() = default;

void CKCLowPassFIR::SetType(int type)
{
    if (type != filterType) {
        filterType = type;
        tapsDirty = true;
    }
}

void CKCLowPassFIR::Compute()
{
    try {
        if (!output)
            output = std::make_unique<CKCArrayTD>();
        const float* taps = CKFilterTables::GetLowPassTaps(filterType);
        // The table is checked on every call, so an unknown type throws even when no reload is
        // pending.
        if (!taps)
            throw CKError("Unknown filter type.");
        if (!input)
            throw CKError("Null pointer to input data.");
        if (tapsDirty) {
            fir->SetTaps(taps, CKFilterTables::numLowPassTaps);
            tapsDirty = false;
        }
        fir->Apply(input->GetData(), input->GetNumPoints());
        output->Set(fir->GetOutput(), fir->GetNumOutputPoints(), input->GetSampleRate(), input->GetTimeOfFirstSample());
        output->SetCenterFreq(input->GetCenterFreq());
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace("CKCLowPassFIR::Compute");
        throw;
    }
}
