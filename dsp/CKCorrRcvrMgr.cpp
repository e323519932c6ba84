/*
 * Runs one correlation per received block as a step machine with three states: Start creates the
 * correlator on first use and checks both waveforms, SetUpStep selects normalisation type 1, and
 * RunStep correlates once and then ends the run on its next call.
 */
#include "dsp/CKCorrRcvrMgr.h"

#include <cmath>

#include "core/CKError.h"
#include "dsp/CKCorrelate.h"

CKCorrRcvrMgr::CKCorrRcvrMgr()
    : CKStepwiseMgr("CKCorrRcvrMgr")
    , reference(std::make_unique<CKCArrayTD>())
{
}

CKCorrRcvrMgr::~CKCorrRcvrMgr() = default;

void CKCorrRcvrMgr::Start()
{
    if (!correlator)
        correlator = std::make_unique<CKCorrelate>();
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    if (!reference->GetData())
        throw CKError("Null pointer to signal data.");
    state = stateSetUp;
    step = 1;
}

void CKCorrRcvrMgr::SetUpStep()
{
    correlator->SetNormalizationType(1);
    state = stateRun;
    step = 1;
}

void CKCorrRcvrMgr::RunStep()
{
    if (step == 1) {
        Correlate();
        // Any step other than 1 makes the next RunStep mark the run done.
        step = 4;
    } else {
        state = stateDone;
    }
}

void CKCorrRcvrMgr::Correlate()
{
    if (std::fabs(input->GetSampleRate() - reference->GetSampleRate()) > 1.0)
        throw CKError("The input waveform and the signal to find have different sample rates.");
    correlator->Compute(input->GetData(), input->GetNumPoints(), reference->GetData(), reference->GetNumPoints());
    // Dropping the previous block first lets the pool hand it out again once no one else still
    // shares it.
    output.reset();
    std::shared_ptr<CKCArrayTD> result = outputPool.Take();
    result->Set(correlator->GetCorrelation(), correlator->GetNumPoints(), input->GetSampleRate(), 0.0);
    output = std::move(result);
}

void CKCorrRcvrMgr::Reset()
{
    reference->Clear();
    if (correlator)
        correlator->Reset();
}
