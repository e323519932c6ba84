#pragma once

#include <memory>

#include "core/CKCArrayTD.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFT.h"

// The normalised correlation of CKCorrelate (type 1) repeated for a range of
// frequency offsets of the signal, each a shift of its spectrum by whole FFT
// bins, keeping the correlation of the offset with the highest peak. The
// search range and step are rounded to whole bins of sampleRate / L, L =
// NextPowerOf2(n + m), and stored back so. Not thread-safe.
class CKCorrelateTimeFreq
{
public:
    CKCorrelateTimeFreq();
    ~CKCorrelateTimeFreq();
    CKCorrelateTimeFreq(const CKCorrelateTimeFreq&) = delete;
    CKCorrelateTimeFreq& operator=(const CKCorrelateTimeFreq&) = delete;

    void SetStartFreq(double hz) { startFreq = hz; }
    void SetStopFreq(double hz) { stopFreq = hz; }
    void SetFreqStep(double hz) { freqStep = hz; }
    double GetStartFreq() const { return startFreq; }
    double GetStopFreq() const { return stopFreq; }
    double GetFreqStep() const { return freqStep; }

    // n - m + 1 lags.
    void Compute(const CKComplex* signal, int n, const CKComplex* reference, int m, double sampleRate);
    void Compute(const CKComplex* signal, int n, const CKComplex* reference, int m, double sampleRate, int numLags);

    // The coefficients of the best offset at the sample rate, time of the
    // first sample 0, centre frequency the best offset. Lent; null before the
    // first computation.
    CKCArrayTD* GetOutput() { return result.get(); }
    int GetPeakIndex() const { return peakIndex; }
    float GetPeakMagnitude() const { return peakMagnitude; }
    double GetBestFreq() const { return bestFreq; }
    CKComplex GetBestValue() const { return bestValue; }

    // Empties the result (it stays allocated) and frees everything else.
    void FreeMemory();

private:
    void SetBinGrid(double binWidth, int half, int* first, int* last, int* step);
    void AllocateMemory(int lags, int length);
    void ComputeNorm(const CKComplex* signal, int n, const CKComplex* reference, int m);
    void SearchOffset(int offset, double binWidth, double sampleRate);

    int numLags = 0;
    int fftLength = 0;
    int peakIndex = 0;
    float peakMagnitude = 0.0f;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double freqStep = 0.0;
    double bestFreq = 0.0;
    CKComplex bestValue;
    std::unique_ptr<CKCArrayTD> result;
    std::unique_ptr<CKFFT> fft;
    CKFloatBuffer magnitude, norm, refPower;
    CKComplexBuffer refSpectrumConj, signalSpectrum, shiftedSpectrum, coefficients;
};
