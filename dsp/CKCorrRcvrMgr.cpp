#include "dsp/CKCorrRcvrMgr.h"

#include <cmath>

#include "core/CKError.h"
#include "dsp/CKCorrelate.h"

CKCorrRcvrMgr::CKCorrRcvrMgr()
    : reference(std::make_unique<CKCArrayTD>())
{
}

CKCorrRcvrMgr::~CKCorrRcvrMgr() = default;

void CKCorrRcvrMgr::ComputeAll()
{
    try {
        state = stateStart;
        while (ComputeIncremental()) {
        }
    } catch (CKError& e) {
        e.AddTrace("CKCorrRcvrMgr::ComputeAll");
        throw;
    }
}

bool CKCorrRcvrMgr::ComputeIncremental()
{
    try {
        switch (state) {
        case stateStart:
            Start();
            return true;
        case stateSetUp:
            correlator->SetNormalizationType(1);
            state = stateRun;
            step = 1;
            return true;
        case stateRun:
            if (step == 1) {
                Correlate();
                step = 4;
            } else {
                state = stateDone;
            }
            return true;
        case stateDone:
            state = stateIdle;
            return false;
        default:
            return false;
        }
    } catch (CKError& e) {
        state = stateIdle;
        e.AddTrace("CKCorrRcvrMgr::ComputeIncremental");
        throw;
    }
}

void CKCorrRcvrMgr::Start()
{
    if (!output)
        output = std::make_unique<CKCArrayTD>();
    if (!correlator)
        correlator = std::make_unique<CKCorrelate>();
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    if (!reference->GetData())
        throw CKError("Null pointer to signal data.");
    state = stateSetUp;
    step = 1;
}

void CKCorrRcvrMgr::Correlate()
{
    if (std::fabs(input->GetSampleRate() - reference->GetSampleRate()) > 1.0)
        throw CKError("The input waveform and the signal to find have different sample rates.");
    correlator->Compute(input->GetData(), input->GetNumPoints(), reference->GetData(), reference->GetNumPoints());
    output->Set(correlator->GetCorrelation(), correlator->GetNumPoints(), input->GetSampleRate(), 0.0);
}

void CKCorrRcvrMgr::Reset()
{
    reference->Clear();
    if (correlator)
        correlator->Reset();
}
