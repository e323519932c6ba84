#pragma once

#include <memory>

#include "core/CKCArrayTD.h"
#include "dsp/CKTrigInterpolator.h"

// What the transforms built on CKTrigInterpolator share: a borrowed input
// whose length and rate are watched, the rebuild of the transforms only when
// something they depend on has changed (the input length, its rate by more
// than 1 Hz, or what the subclass watches), and the output array, which gets
// the input's centre frequency and span. Not thread-safe.
class CKTrigInterpolation
{
public:
    CKTrigInterpolation(const CKTrigInterpolation&) = delete;
    CKTrigInterpolation& operator=(const CKTrigInterpolation&) = delete;

    // Borrowed; must stay alive until Compute.
    void SetInput(const CKCArrayTD* input);
    void Compute();
    void Initialize();
    // Lent; null before the first computation.
    CKCArrayTD* GetOutput() { return output.get(); }

protected:
    // className names the transform in the traces.
    explicit CKTrigInterpolation(const char* className);
    virtual ~CKTrigInterpolation() = default;

    // Builds the interpolator for numInPoints input points at inSampleRate.
    virtual void Build() = 0;
    // The rate and the time of the first sample of the output of input.
    virtual double OutputRate(const CKCArrayTD& input) const = 0;
    virtual double OutputTime(const CKCArrayTD& input) const = 0;

    // False when the transforms must be rebuilt before the next computation.
    bool initialized = false;
    int numInPoints = 0;
    double inSampleRate = 0.0;
    CKTrigInterpolator interpolator;

private:
    const char* className;
    double centerFreq = 0.0;
    const CKCArrayTD* input = nullptr;
    std::unique_ptr<CKCArrayTD> output;
};
