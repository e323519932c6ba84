/*
 * Turns a stretch of a time-domain block into a spectrogram and paints it as a colour bitmap.
 * Compute resolves the window's settings, then SetInputData records a pointer into the block along
 * with the zero-padding bounds. ComputeSpgm lends that pointer to the spectrogram object and
 * computes, so the block must stay unchanged until it returns. DrawSpgm converts the rows to dBm
 * in batches and maps them through the colour map into the image. The 'computed' flag links the
 * steps: SetNumPoints clears it, ComputeSpgm sets it, and DrawSpgm does nothing without it.
 */
#include "plotting/CWPlotSpgm.h"

#include <algorithm>
#include <cstdint>

#include "core/CKArrayEdit.h"
#include "core/CKArrayMath.h"
#include "core/CKError.h"

CWPlotSpgm::CWPlotSpgm()
{
    colorMap.SetType(0);
}

void CWPlotSpgm::SetNumPoints(int rows, int columns)
{
    try {
        if (rows <= 0)
            throw CKError("Invalid number of time points.");
        if (columns <= 0)
            throw CKError("Invalid number of frequency points.");
        // Unchanged sizes return before 'computed' is cleared, so a redundant call keeps the
        // current spectrogram.
        if (rows == numTimePoints && columns == numFreqPoints)
            return;
        spgm.SetSize(rows, columns);
        // The image takes width first: columns are frequencies and rows are times.
        image.SetSize(columns, rows);
        numTimePoints = rows;
        numFreqPoints = columns;
        computed = false;
    } catch (CKError& e) {
        e.AddTrace("CWPlotSpgm::SetNumPoints");
        throw;
    }
}

void CWPlotSpgm::SetInputData(const CKCArrayTD& block, int first, int n)
{
    const std::int64_t count = std::max(n, 0);
    const std::int64_t size = block.GetNumPoints();
    // Input positions [inside, after) hold block samples; zeros elsewhere.
    const std::int64_t inside = std::clamp<std::int64_t>(-std::int64_t(first), 0, count);
    const std::int64_t after = std::clamp<std::int64_t>(size - first, inside, count);
    // The offset is applied only when some samples fall inside. A window wholly past the block,
    // such as first = 7 with 5 samples, keeps the block's start pointer and uses no samples.
    inputData = after > inside ? block.GetData() + first + inside : block.GetData();
    inputCount = static_cast<int>(count);
    inputFirst = static_cast<int>(inside);
    inputSamples = static_cast<int>(after - inside);
    sampleRate = block.GetSampleRate();
    // The input starts 'first' samples away from the block's first sample, so its time shifts by
    // that many sample periods.
    timeOfFirstSample = block.GetTimeOfFirstSample() + CKArrayEdit::TimeShift(first, sampleRate);
    centerFreq = block.GetCenterFreq();
}

std::vector<CKComplex> CWPlotSpgm::GetInput() const
{
    std::vector<CKComplex> input(inputCount);
    // Only the block's samples are copied; the positions around them keep the vector's initial
    // values.
    if (inputSamples > 0)
        std::copy(inputData, inputData + inputSamples, input.begin() + inputFirst);
    return input;
}

void CWPlotSpgm::ComputeSpgm()
{
    // With no input there is nothing to compute, and 'computed' keeps its previous value.
    if (inputCount == 0)
        return;
    try {
        spgm.SetParameters(oneSampleTimeStep, numTimePoints, numFreqPoints, startFreq, stopFreq, timeRange, rbw);
        spgm.SetDSPWindowShape(dspWindow);
        // The block stays as it is through the computation.
        spgm.LendInputData(
            inputData, inputCount, inputFirst, inputSamples, sampleRate, timeOfFirstSample, centerFreq);
        spgm.Compute();
        startTime = spgm.GetStartTime();
        stopTime = spgm.GetStopTime();
        timeSpan = stopTime - startTime;
        computed = true;
    } catch (CKError& e) {
        e.AddTrace("CWPlotSpgm::ComputeSpgm");
        throw;
    }
}

void CWPlotSpgm::Compute(CWPlotSpgmSettings& settings, const CKCArrayTD& block)
{
    const CWSpgmRequest used = settings.Resolve(block, numTimePoints);
    SetInputData(block, used.firstSample, used.numInputPoints);
    // A call through Compute always clears this flag; its default of true only matters for direct
    // ComputeSpgm calls.
    oneSampleTimeStep = false;
    timeRange = used.timeRange;
    startFreq = used.startFreq;
    stopFreq = used.stopFreq;
    rbw = used.rbw;
    dspWindow = settings.dspWindow;
    powerMin = settings.powerScaleMin;
    powerMax = settings.powerScaleMax;
    ComputeSpgm();
    // The values used are stored only after the computation succeeds; a throw leaves the settings'
    // stored values as they were.
    settings.StoreUsed(used);
}

void CWPlotSpgm::DrawSpgm()
{
    if (!computed)
        return;
    try {
        const int rows = spgm.GetNumTimePoints();
        const int columns = spgm.GetNumFreqPoints();
        if (rows <= 0)
            throw CKError("Invalid number of time domain points.");
        if (columns <= 0)
            throw CKError("Invalid number of frequency domain points.");
        if (!spgm.GetDataPtr())
            throw CKError("NULL pointer to output array.");
        // Only the width must match; the spectrogram may have fewer rows than the image.
        if (numFreqPoints != columns)
            throw CKError("Bitmap width is not equal to the number of frequency points.");
        // The powers of several rows are taken in one call, which sets up
        // the logarithm once for them all, while they still stay in cache.
        const int rowsPerPass = std::max(1, kPointsPerPass / columns);
        powerBuffer.resize(static_cast<size_t>(rowsPerPass) * columns);
        // The spectrogram may hold fewer rows than the image (a short input).
        const int drawnRows = std::min(numTimePoints, rows);
        for (int first = 0; first < drawnRows; first += rowsPerPass) {
            const int count = std::min(rowsPerPass, drawnRows - first);
            CKArrayMath::LogMagdBm(spgm.GetRowPtr(first), powerBuffer.data(), count * columns, -200.0f);
            for (int i = 0; i < count; i++)
                image.SetRow(first + i, powerBuffer.data() + static_cast<size_t>(i) * columns, columns, powerMax,
                    powerMin, &colorMap);
        }
        drawn = true;
    } catch (std::bad_alloc&) {
        // A failed buffer allocation is reported as the program's allocation error.
        throw CKError(CKERR_ALLOC_MEMORY, "CWPlotSpgm::DrawSpgm");
    } catch (CKError& e) {
        e.AddTrace("CWPlotSpgm::DrawSpgm");
        throw;
    }
}
