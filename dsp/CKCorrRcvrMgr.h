#pragma once

#include <memory>

#include "core/CKCArrayTD.h"

class CKCorrelate;

// The find-signal correlator of one receiver: correlates each received block
// with the reference waveform (normalisation type 1) and yields the complex
// coefficient per lag at the block's sample rate. A step-wise machine like
// CKSampleRateMgr. Not thread-safe (the engine thread owns it).
class CKCorrRcvrMgr
{
public:
    enum State { stateStart = 1, stateSetUp = 2, stateRun = 3, stateDone = 4, stateIdle = 5 };

    CKCorrRcvrMgr();
    ~CKCorrRcvrMgr();
    CKCorrRcvrMgr(const CKCorrRcvrMgr&) = delete;
    CKCorrRcvrMgr& operator=(const CKCorrRcvrMgr&) = delete;

    void ComputeAll();
    // One step; true while there is more to do.
    bool ComputeIncremental();
    // Empties the reference and resets the correlator (at every start of a run).
    void Reset();

    int GetState() const { return state; }
    // The waveform to find, owned; filled by the engine.
    CKCArrayTD* GetReference() { return reference.get(); }
    // The coefficients of the last block; null before the first.
    CKCArrayTD* GetOutput() { return output.get(); }

    // Borrowed: the received block.
    const CKCArrayTD* input = nullptr;

private:
    void Start();
    void Correlate();

    int state = stateIdle;
    int step = 0;
    std::unique_ptr<CKCArrayTD> reference;
    std::unique_ptr<CKCArrayTD> output;
    std::unique_ptr<CKCorrelate> correlator;
};
