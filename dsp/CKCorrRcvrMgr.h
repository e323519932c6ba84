#pragma once

#include <memory>

#include "core/CKBlockPool.h"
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
    const CKCArrayTD* GetOutput() const { return output.get(); }
    // The same, shared: it never changes again (each block is correlated
    // into a block of its own, reused once nobody holds it).
    std::shared_ptr<const CKCArrayTD> ShareOutput() const { return output; }

    // Borrowed: the received block.
    const CKCArrayTD* input = nullptr;

private:
    void Start() override;
    void SetUpStep() override;
    void RunStep() override;
    void Correlate();

    std::unique_ptr<CKCArrayTD> reference;
    std::shared_ptr<CKCArrayTD> output;
    CKBlockPool outputPool;
    std::unique_ptr<CKCorrelate> correlator;
};
