#pragma once

#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "dsp/CKAltTDSpgm.h"
#include "dsp/CKDSPWindow.h"
#include "plotting/CWBitmap.h"
#include "plotting/CWColorMap.h"
#include "plotting/CWPlotSpgmSettings.h"

// The model of a spectrogram window: one spectrogram cell per plot pixel
// (rows are times, bottom up; columns frequencies), computed from the part
// of the block that the window's settings select, and its colour image.
class CWPlotSpgm
{
public:
    CWPlotSpgm();
    CWPlotSpgm(const CWPlotSpgm&) = delete;
    CWPlotSpgm& operator=(const CWPlotSpgm&) = delete;

    // Unchanged counts do nothing; new ones resize the spectrogram and the
    // image and clear 'computed'.
    void SetNumPoints(int rows, int columns);
    // Positions first .. first + n - 1 of the block (zeros outside it) become
    // the input, read from the block itself (which must stay as it is until
    // the computation); the block's centre frequency is kept.
    void SetInputData(const CKCArrayTD& block, int first, int n);
    // The spectrogram of the input under the model's fields.
    void ComputeSpgm();
    // The whole computation for a block: resolves the settings (storing the
    // corrections and the values used), takes the input and computes.
    void Compute(CWPlotSpgmSettings& settings, const CKCArrayTD& block);

    // The input of the last SetInputData (a copy, zeros included) and the
    // time of its first sample.
    std::vector<CKComplex> GetInput() const;
    double GetInputTime() const { return timeOfFirstSample; }
    // The computed cells in dBm, mapped from powerMin .. powerMax through the
    // colour map into the image (row 0 the bottom row). Nothing until computed.
    void DrawSpgm();

    const CKAltTDSpgm& GetSpgm() const { return spgm; }
    CKAltTDSpgm& GetSpgm() { return spgm; }

    bool computed = false;
    bool drawn = false;
    bool oneSampleTimeStep = true;
    int numTimePoints = 0;
    int numFreqPoints = 0;
    float powerMin = -50.0f;
    float powerMax = 10.0f;
    double timeRange = 0.0001;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double rbw = 10000.0;
    double centerFreq = 0.0;
    double startTime = 0.0;
    double stopTime = 0.0;
    double timeSpan = 0.0;
    int dspWindow = DSPWINDOW_GAUSSIAN_70DB;
    CWBitmap image;
    CWColorMap colorMap;

private:
    // Points whose powers are taken in one pass while drawing: 16 kB of
    // floats, well inside the first-level cache.
    static constexpr int kPointsPerPass = 4096;

    // The input: inputCount points, of which inputFirst .. inputFirst +
    // inputSamples - 1 are the block's samples from inputData; zeros around.
    const CKComplex* inputData = nullptr;
    int inputCount = 0;
    int inputFirst = 0;
    int inputSamples = 0;
    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
    CKAltTDSpgm spgm;
    // Powers in dBm of the rows being drawn.
    std::vector<float> powerBuffer;
};
