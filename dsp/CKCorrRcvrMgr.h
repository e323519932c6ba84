#pragma once

#include <memory>

#include "core/CKCArrayTD.h"
#include "dsp/CKStepwiseMgr.h"

class CKCorrelate;

// The find-signal correlator of one receiver: correlates each received block
// with the reference waveform (normalisation type 1) and yields the complex
// coefficient per lag at the block's sample rate. A step-wise machine whose
// run is one correlation.
class CKCorrRcvrMgr : public CKStepwiseMgr
{
public:
    CKCorrRcvrMgr();
    ~CKCorrRcvrMgr();
    CKCorrRcvrMgr(const CKCorrRcvrMgr&) = delete;
    CKCorrRcvrMgr& operator=(const CKCorrRcvrMgr&) = delete;

    // Empties the reference and resets the correlator (at every start of a run).
    void Reset();

    // The waveform to find, owned; filled by the engine.
    CKCArrayTD* GetReference() { return reference.get(); }
    // The coefficients of the last block; null before the first.
    CKCArrayTD* GetOutput() { return output.get(); }

    // Borrowed: the received block.
    const CKCArrayTD* input = nullptr;

private:
    void Start() override;
    void SetUpStep() override;
    void RunStep() override;
    void Correlate();

    std::unique_ptr<CKCArrayTD> reference;
    std::unique_ptr<CKCArrayTD> output;
    std::unique_ptr<CKCorrelate> correlator;
};
