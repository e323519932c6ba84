#include "dsp/CKSegmentSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CKError.h"

CKSegmentSpectrum::CKSegmentSpectrum()
{
    window.SetShape(DSPWINDOW_GAUSSIAN_100DB);
}

void CKSegmentSpectrum::CheckSettings(const Settings& settings, double sampleRate)
{
    if (!settings.autoFreqLimits) {
        double start = settings.startFreq;
        double stop = settings.stopFreq;
        LimitToBand(sampleRate, start, stop);
        // Limits that are not numbers leave no band either.
        if (!(start < stop))
            throw CKError("Invalid frequency limits.");
    }
    if (!settings.autoRBW && !(settings.rbw > 0.0))
        throw CKError("Invalid resolution bandwidth.");
    if (!settings.autoNumFreqs) {
        if (settings.numFreqs < 2)
            throw CKError("Invalid number of frequencies.");
        CheckMostFreqs(settings.numFreqs);
    }
}

void CKSegmentSpectrum::CheckMostFreqs(std::int64_t count)
{
    // The frequencies are the grid of one chirp-z transform.
    CKCZT::CheckPoints("Invalid number of frequencies:", count);
}

CKSegmentSpectrum::Settings CKSegmentSpectrum::GetSettings() const
{
    return { autoFreqLimits, startFreq, stopFreq, autoRBW, rbw, autoNumFreqs, numFreqs };
}

void CKSegmentSpectrum::LimitToBand(double fs, double& start, double& stop)
{
    if (fs > 0.0) {
        start = std::max(start, -fs / 2.0);
        stop = std::min(stop, fs / 2.0);
    }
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
    CheckSettings(GetSettings(), fs);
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
    LimitToBand(fs, startFreq, stopFreq);
}

// The window length follows the bandwidth; where the length must change
// (at least 4 points, at most the input) the stored bandwidth follows it.
void CKSegmentSpectrum::SettleBandwidth(double fs, int n)
{
    const int shape = window.GetShape();
    if (autoRBW)
        rbw = fs / 400.0;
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
        CheckMostFreqs(count);
        numFreqs = static_cast<int>(count);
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

void CKSegmentSpectrum::PrefetchSegment(int k) const
{
    constexpr std::int64_t kCacheLine = 64;
    const char* first = reinterpret_cast<const char*>(input->GetData() + static_cast<std::int64_t>(k) * hop);
    const std::int64_t bytes = static_cast<std::int64_t>(windowLength) * static_cast<std::int64_t>(sizeof(CKComplex));
    for (std::int64_t offset = 0; offset < bytes; offset += kCacheLine)
        __builtin_prefetch(first + offset);
}
