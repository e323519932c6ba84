#pragma once

#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "dsp/CKAltTDSpgmArray.h"
#include "dsp/CKCZT.h"
#include "dsp/CKDSPWindow.h"

// The spectrogram of an IQ block: an odd-length window of the chosen shape
// slides along the input in steps of g samples; each windowed segment is
// evaluated on the frequency grid by a chirp-z transform into one row of
// the inherited array (cells scaled by 1/window length, unit-mean window).
// A row's time is that of its window's middle sample.
class CKAltTDSpgm : public CKAltTDSpgmArray
{
public:
    CKAltTDSpgm();

    void SetParameters(bool oneSampleTimeStep, int desiredTimePoints, int numFreqPoints, double startFreq,
        double stopFreq, double timeRange, double rbw);
    void SetDSPWindowShape(int shape);
    // Copies the samples and their description.
    void SetInputData(const CKCArrayTD* data);
    void SetInputData(const CKComplex* data, int n, double sampleRate, double timeOfFirstSample, double centerFreq);
    // An input of n points whose points first .. first + count - 1 are the
    // caller's samples data[0 .. count - 1] and all others zeros, as
    // SetInputData takes it, but neither copied nor padded: the samples
    // must stay as they are until Compute returns (a block of 2^20 samples
    // is 8 MB).
    void LendInputData(const CKComplex* data, int n, int first, int count, double sampleRate,
        double timeOfFirstSample, double centerFreq);
    void Compute();

    int GetWindowLength() const { return windowLength; }
    float GetWindowCenterValue() const { return windowCenterValue; }
    int GetTimeStepIncrement() const { return timeStepIncrement; }
    double GetActualRBW() const { return actualRBW; }
    double GetTimeResolution() const { return timeResolution; }
    double GetCenterFreq() const { return centerFreq; }

    // Samples between rows so that desiredPoints rows cover timeRange: the
    // nearest whole number to timeRange x fs / (desiredPoints - 1), at least 1.
    static int CalcTimeStepIncrement(int desiredPoints, double timeRange, double sampleRate);

private:
    // Refuses a missing input, no samples or a sample rate <= 0.
    static void CheckInput(const CKComplex* data, int n, double sampleRate);
    void UseInput(const CKComplex* data, int n, int first, int count, double sampleRate, double timeOfFirstSample,
        double centerFreq);
    // The f input points from 'start': the samples themselves where they
    // hold them all, else a zero-padded copy.
    const CKComplex* InputAt(std::int64_t start, int f);
    int SettleWindowLength() const;

    bool oneSampleTimeStep = true;
    int timeStepIncrement = 1;
    int desiredTimePoints = 0;
    int numFreqPointsSetting = 0;
    int windowLength = 0;
    float windowCenterValue = 0.0f;
    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
    double centerFreq = 0.0;
    double startFreqSetting = 0.0;
    double stopFreqSetting = 0.0;
    double timeRange = 0.0;
    double rbw = 0.0;
    double actualRBW = 0.0;
    double timeResolution = 0.0;
    // The samples Compute reads, ownInput's or lent: points inputFirst ..
    // inputFirst + inputSamples - 1 of the inputCount points; zeros around.
    const CKComplex* input = nullptr;
    int inputCount = 0;
    int inputFirst = 0;
    int inputSamples = 0;
    std::vector<CKComplex> ownInput;
    std::vector<CKComplex> edgeRow;
    CKDSPWindow window;
    CKCZT czt;
};
