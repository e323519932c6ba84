#pragma once

#include <memory>

#include "core/CKCArray.h"
#include "core/CKDArray.h"
#include "core/CKDateTime.h"
#include "core/CKFArrayTD.h"

// A waveform: complex samples with their sample rate, the time of the first
// sample (sample i is at timeOfFirstSample + i / sampleRate), the centre
// frequency, the usable bandwidth (span) and the wall-clock time stamp.
// Only PrependZeroData and SkipNumPoints move the time of the first sample;
// while the sample rate is still 0 they leave it where it is.
class CKCArrayTD : public CKCArray
{
public:
    CKCArrayTD() = default;
    // n zero samples; n <= 0 fails like an exhausted heap (CKERR_ALLOC_MEMORY).
    explicit CKCArrayTD(int n);

    double GetSampleRate() const { return sampleRate; }
    void SetSampleRate(double value) { sampleRate = value; }
    double GetTimeOfFirstSample() const { return timeOfFirstSample; }
    void SetTimeOfFirstSample(double value) { timeOfFirstSample = value; }
    double GetCenterFreq() const { return centerFreq; }
    void SetCenterFreq(double value) { centerFreq = value; }
    double GetSpan() const { return span; }
    void SetSpan(double value) { span = value; }

    // The tests (source, count, rate) change nothing when they fail; then
    // CKCArray::Set and the rate and time. centerFreq, span and dateTime stay.
    void Set(const CKComplex* src, int n, double sampleRate, double timeOfFirstSample);
    void Set(const float* re, const float* im, int n, double sampleRate, double timeOfFirstSample);
    // Copies the samples, rate, time, centre frequency, span and isComplex
    // (an empty source empties this array); never dateTime.
    void Set(const CKCArrayTD* src);
    // Rate, time, centre frequency, span and dateTime zero, complex, as a
    // new array; the samples stay.
    void ClearDescription();

    void PrependZeroData(int n) override;
    void SkipNumPoints(int n) override;

    // New arrays that the caller owns; none carries a dateTime.
    std::unique_ptr<CKCArrayTD> MakeCopy() const;
    // Exactly max(n, 0) samples from positions first .. first + n - 1;
    // positions outside this array read as zeros. Its time is that of
    // position first.
    std::unique_ptr<CKCArrayTD> MakeCopyOfSubset(int first, int n) const;
    std::unique_ptr<CKFArrayTD> MakeCopyOfReal() const;
    std::unique_ptr<CKFArrayTD> MakeCopyOfImag() const;
    // The time of every sample.
    std::unique_ptr<CKDArray> MakeCopyOfTime() const;
    // The instantaneous frequency in Hz.
    std::unique_ptr<CKFArrayTD> MakeCopyOfDerivUWPhaseDeg() const;

    // Wall-clock date and time of the first sample; all zero when unknown.
    // Set directly by the file readers, writers and plot windows.
    CKDateTime dateTime {};

protected:
    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
    double centerFreq = 0.0;
    double span = 0.0;

private:
    void CopyDescriptionTo(CKCArrayTD& copy) const;
    std::unique_ptr<CKFArrayTD> OnTimeAxis(const CKFArray& values) const;
};
