#include "dsp/CKSegmentSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

CKSegmentSpectrum::CKSegmentSpectrum()
{
    window.SetShape(DSPWINDOW_GAUSSIAN_100DB);
}

void CKSegmentSpectrum::PrepareSegments(bool alwaysTwoSided, int autoNumSegments, int& numSegments)
{
    if (!input || !input->GetData())
        throw CKError("Null pointer to input data.");
    const int n = input->GetNumPoints();
    if (n < 1)
        throw CKError("Invalid number of input points.");
    const double fs = input->GetSampleRate();
    if (fs <= 0.0)
        throw CKError("Invalid sample rate.");
    SettleFreqLimits(fs, input->GetSpan(), input->IsComplex(), alwaysTwoSided);
    SettleBandwidth(fs, n);
    SettleNumFreqs(fs);
    if (autoNumSegments > 0)
        numSegments = autoNumSegments;
    numSegments = std::max(numSegments, 1);
    hop = (n - windowLength) / numSegments;
    if (hop < 1) {
        numSegments = n - windowLength + 1;
        hop = 1;
    }
}

void CKSegmentSpectrum::SettleFreqLimits(double fs, double span, bool isComplex, bool alwaysTwoSided)
{
    if (autoFreqLimits) {
        if (isComplex || alwaysTwoSided) {
            const double s = span > 0.0 ? span : fs;
            startFreq = -s / 2.0;
            stopFreq = s / 2.0;
        } else {
            startFreq = 0.0;
            stopFreq = span > 0.0 ? span : fs / 2.0;
        }
        return;
    }
    startFreq = std::max(startFreq, -fs / 2.0);
    stopFreq = std::min(stopFreq, fs / 2.0);
    if (startFreq >= stopFreq)
        throw CKError("Invalid frequency limits.");
}

// The window length follows the bandwidth; where the length must change
// (at least 4 points, at most the input) the stored bandwidth follows it.
void CKSegmentSpectrum::SettleBandwidth(double fs, int n)
{
    const int shape = window.GetShape();
    if (autoRBW)
        rbw = fs / 400.0;
    else if (rbw <= 0.0)
        throw CKError("Invalid resolution bandwidth.");
    windowLength = CKDSPWindow::CalcNumPoints(fs, rbw, shape);
    if (windowLength < 4) {
        windowLength = 4;
        rbw = CKDSPWindow::CalcRBW(fs, 4, shape);
    }
    if (n < windowLength) {
        windowLength = n;
        rbw = CKDSPWindow::CalcRBW(fs, n, shape);
    }
    actualRBW = CKDSPWindow::CalcRBW(fs, windowLength, shape);
}

void CKSegmentSpectrum::SettleNumFreqs(double fs)
{
    if (autoNumFreqs) {
        // Four points per resolution bandwidth, both ends included.
        const std::int64_t count = 4 * std::llround(fs / rbw) + 1;
        if (count > CKArrayMath::maxComplex)
            throw CKError(CKERR_ALLOC_MEMORY);
        numFreqs = static_cast<int>(count);
    } else if (numFreqs < 2) {
        throw CKError("Invalid number of frequencies.");
    }
    freqStep = (stopFreq - startFreq) / (numFreqs - 1);
}

void CKSegmentSpectrum::SetUpTransform()
{
    window.SetNumPoints(windowLength);
    window.Make();
    czt.SetTimeParameters(0.0, 1.0 / input->GetSampleRate(), windowLength);
    czt.SetFreqParameters(startFreq, freqStep, numFreqs);
    czt.SetInputWeights(window.GetData(), windowLength);
    czt.Initialize(1);
}

const CKComplex* CKSegmentSpectrum::TransformSegment(int k)
{
    // The transform applies the window as it reads the segment.
    czt.Compute(input->GetData() + static_cast<std::int64_t>(k) * hop);
    return czt.GetOutput();
}

void CKSegmentSpectrum::AddSegmentPower(int k, float* sum)
{
    czt.AddPower(input->GetData() + static_cast<std::int64_t>(k) * hop, sum);
}
