#pragma once

#include <memory>

#include "core/CKDArray.h"
#include "core/CKFArray.h"

// One power spectrum with its frequency axis: point i lies at
// centerFreq + startFreq + i x freqStep. stopFreq is startFreq +
// (numPoints - 1) x freqStep after Set and SetFreqAxis; editing the values
// does not move the axis.
class CKFArrayFD : public CKFArray
{
public:
    // Tests the source and the count (changing nothing when one fails), then
    // copies the values and sets the axis and the time. centerFreq, rbw and
    // noiseBW stay as they are.
    void Set(const float* src, int n, double startFreq, double freqStep, double time);
    // Copies the values and every other field; an empty source fails with
    // "Null pointer to data." and empties this spectrum.
    void Set(const CKFArrayFD* src);

    void SetFreqAxis(double startFreq, double freqStep);
    void SetCenterFreq(double value) { centerFreq = value; }
    void SetRBW(double value) { rbw = value; }
    void SetNoiseBW(double value) { noiseBW = value; }
    void SetTime(double value) { time = value; }

    double GetStartFreq() const { return startFreq; }
    double GetStopFreq() const { return stopFreq; }
    double GetFreqStep() const { return freqStep; }
    double GetTime() const { return time; }
    double GetCenterFreq() const { return centerFreq; }
    double GetRBW() const { return rbw; }
    double GetNoiseBW() const { return noiseBW; }

    // The absolute frequencies of the points; an empty spectrum fails with
    // CKERR_ALLOC_MEMORY.
    std::unique_ptr<CKDArray> MakeCopyOfFreq() const;

protected:
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double freqStep = 0.0;
    double time = 0.0;
    double centerFreq = 0.0;
    double rbw = 0.0;
    double noiseBW = 0.0;
};
