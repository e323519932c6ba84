#pragma once

#include <memory>

#include "core/CKBlockPool.h"
#include "core/CKCArrayTD.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "dsp/CKStepwiseMgr.h"

class CKCInterpolate;
class CKCDecimate;
class CKCResampleCZT;
class CKFrequencyShift;
class CKTimeShiftCircular;
class CKCLowPassFIR;

// One channel's processing chain, run on one waveform: interpolation,
// decimation, arbitrary resampling, frequency shift, circular time shift,
// phase, low-pass filter, gain, noise and a limit on the number of samples,
// each only when switched on. With "Do freq shift first" the frequency shift
// runs before the rate changes. A step-wise machine: ComputeIncremental does
// one step, ComputeAll runs them all. Not thread-safe (the engine thread
// owns it).
class CKSampleRateMgr : public CKStepwiseMgr
{
public:
    CKSampleRateMgr();
    ~CKSampleRateMgr();
    CKSampleRateMgr(const CKSampleRateMgr&) = delete;
    CKSampleRateMgr& operator=(const CKSampleRateMgr&) = delete;

    // Copies every field that differs from the current settings and sets
    // 'changed' for each. Rates and frequency shifts count as different when
    // more than 1 Hz apart, the delay when more than 1e-12 s apart, phase,
    // gain and noise level when more than 0.01 apart.
    void SetSettings(const CKSampleRateMgrSettings* settings);
    // A copy of the current settings, owned by the manager: read it at once.
    const CKSampleRateMgrSettings* GetSettings();

    // The result of the last run (the working array).
    const CKCArrayTD* GetOutput() const { return output.get(); }
    // The same result, shared: it never changes again, as each run works in
    // a block of its own (reusing the buffer of one nobody holds any more).
    std::shared_ptr<const CKCArrayTD> ShareOutput() const { return output; }

    // Set by every copied setting, cleared at the end of each run; the engine
    // reads and writes it.
    bool changed = true;
    // Borrowed; set by the owner before each computation.
    const CKCArrayTD* input = nullptr;

private:
    void Start() override;
    void SetUpStep() override;
    void RunStep() override;
    void Replace(const CKCArrayTD* result);
    CKCArrayTD& Working();

    CKSampleRateMgrSettings settings;
    CKSampleRateMgrSettings settingsCopy;
    std::shared_ptr<CKCArrayTD> output;
    CKBlockPool outputPool;
    // What the next step works on: the input until a step has produced a
    // result in the working array (so that a chain whose first step changes
    // the length never copies the whole input), then the working array.
    const CKCArrayTD* source = nullptr;
    std::unique_ptr<CKCInterpolate> interpolate;
    std::unique_ptr<CKCDecimate> decimate;
    std::unique_ptr<CKCResampleCZT> resample;
    std::unique_ptr<CKFrequencyShift> freqShift;
    std::unique_ptr<CKTimeShiftCircular> timeShift;
    std::unique_ptr<CKCLowPassFIR> lowPass;
};
