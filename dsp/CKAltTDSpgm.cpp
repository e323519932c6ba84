/*
 * Builds a spectrogram from IQ samples that are either copied into ownInput or lent by the caller.
 * Compute reads them through InputAt, which pads with zeros where a window reaches outside the
 * held samples. Compute settles an odd window length from the resolution bandwidth and picks the
 * step between rows. It then sizes the inherited array and sets its time and frequency ranges, and
 * runs one chirp-z transform per row with the window as input weights. SetParameters and an input
 * must come before Compute; the settings are only checked there.
 */
#include "dsp/CKAltTDSpgm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/CKError.h"

CKAltTDSpgm::CKAltTDSpgm()
{
    // Gaussian 70 dB is the shape until SetDSPWindowShape changes it.
    window.SetShape(DSPWINDOW_GAUSSIAN_70DB);
}

void CKAltTDSpgm::SetParameters(bool oneStep, int desiredPoints, int numFreqPoints, double startFreq,
    double stopFreq, double range, double newRBW)
{
    // Only stores the settings; Compute checks them.
    oneSampleTimeStep = oneStep;
    desiredTimePoints = desiredPoints;
    numFreqPointsSetting = numFreqPoints;
    startFreqSetting = startFreq;
    stopFreqSetting = stopFreq;
    timeRange = range;
    rbw = newRBW;
}

void CKAltTDSpgm::SetDSPWindowShape(int shape)
{
    try {
        window.SetShape(shape);
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::SetDSPWindowShape");
        throw;
    }
}

void CKAltTDSpgm::SetInputData(const CKCArrayTD* data)
{
    try {
        if (!data)
            throw CKError("Null pointer to input data.");
        SetInputData(data->GetData(), data->GetNumPoints(), data->GetSampleRate(), data->GetTimeOfFirstSample(),
            data->GetCenterFreq());
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::SetInputData");
        throw;
    }
}

void CKAltTDSpgm::SetInputData(const CKComplex* data, int n, double rate, double firstTime, double centre)
{
    try {
        CheckInput(data, n, rate);
        // A copy holds every point, so inputFirst is 0 and inputSamples is n.
        ownInput.assign(data, data + n);
        UseInput(ownInput.data(), n, 0, n, rate, firstTime, centre);
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::SetInputData");
        throw;
    }
}

void CKAltTDSpgm::LendInputData(
    const CKComplex* data, int n, int first, int count, double rate, double firstTime, double centre)
{
    try {
        CheckInput(data, n, rate);
        // Written as count > n - first so that first + count cannot overflow int.
        if (first < 0 || count < 0 || count > n - first)
            throw CKError("Invalid number of input points.");
        UseInput(data, n, first, count, rate, firstTime, centre);
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::LendInputData");
        throw;
    }
}

void CKAltTDSpgm::CheckInput(const CKComplex* data, int n, double rate)
{
    if (!data)
        throw CKError("Null pointer to input data.");
    if (n <= 0)
        throw CKError("Invalid number of input points.");
    if (rate <= 0.0)
        throw CKError("Invalid input sample rate.");
}

void CKAltTDSpgm::UseInput(
    const CKComplex* data, int n, int first, int count, double rate, double firstTime, double centre)
{
    input = data;
    inputCount = n;
    inputFirst = first;
    inputSamples = count;
    sampleRate = rate;
    timeOfFirstSample = firstTime;
    centerFreq = centre;
}

const CKComplex* CKAltTDSpgm::InputAt(std::int64_t start, int f)
{
    // Example: inputFirst 100, inputSamples 50, start 80, f 40 give from = -20, lo 0, hi 20, so
    // input[0 .. 19] land in edgeRow[20 .. 39] and edgeRow[0 .. 19] stay zero.
    const std::int64_t from = start - inputFirst;
    if (from >= 0 && from + f <= inputSamples)
        return input + from;
    // edgeRow is reused, so the returned pointer holds only until the next call.
    edgeRow.assign(f, CKComplex());
    const std::int64_t lo = std::max<std::int64_t>(from, 0);
    const std::int64_t hi = std::min<std::int64_t>(from + f, inputSamples);
    if (hi > lo)
        std::copy(input + lo, input + hi, edgeRow.begin() + (lo - from));
    return edgeRow.data();
}

int CKAltTDSpgm::CalcTimeStepIncrement(int desiredPoints, double range, double rate)
{
    try {
        if (desiredPoints <= 0)
            throw CKError("Invalid desired number of plot points.");
        if (range <= 0.0)
            throw CKError("Invalid time range.");
        if (rate <= 0.0)
            throw CKError("Invalid sample rate.");
        // A single row needs no spacing.
        if (desiredPoints == 1)
            return 1;
        // Example: 1 ms at 1 MHz with 101 points gives 1000 / 100 = 10 samples per row.
        const double step = std::round(range * rate / (desiredPoints - 1));
        // Negated so that an infinite or NaN quotient also returns INT32_MAX instead of reaching
        // the cast.
        if (!(step < INT32_MAX))
            return INT32_MAX;
        return std::max(static_cast<int>(step), 1);
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::CalcTimeStepIncrement");
        throw;
    }
}

// The odd window length for the bandwidth: d, or for an even d the next odd
// length, one less when d is the whole input.
int CKAltTDSpgm::SettleWindowLength() const
{
    const int n = inputCount;
    const int d = CKDSPWindow::CalcNumPoints(sampleRate, rbw, window.GetShape());
    if (d < 2)
        throw CKError("Resolution bandwidth too large.");
    int f = d;
    // Odd so that the window has a middle sample at f/2. Examples: d 200 with n 1000 gives 201,
    // and d 1000 with n 1000 gives 999.
    if (d % 2 == 0)
        f = d == n ? d - 1 : d + 1;
    if (n < f)
        throw CKError("Resolution bandwidth too small for the number of input data points.");
    return f;
}

void CKAltTDSpgm::Compute()
{
    try {
        if (!input)
            throw CKError("Null pointer to input data.");
        if (sampleRate <= 0.0)
            throw CKError("Invalid input sample rate.");
        if (rbw <= 0.0)
            throw CKError("The resolution bandwidth is <= 0.\nPlease set it to a positive value.");
        if (numFreqPointsSetting <= 0)
            throw CKError("The number of frequency points is <= 0.\nPlease set it to a positive value.");
        const int n = inputCount;
        const int f = SettleWindowLength();
        windowLength = f;
        const int g = oneSampleTimeStep ? 1 : CalcTimeStepIncrement(desiredTimePoints, timeRange, sampleRate);
        timeStepIncrement = g;
        const int shape = window.GetShape();
        actualRBW = CKDSPWindow::CalcRBW(sampleRate, f, shape);
        timeResolution = CKDSPWindow::CalcTimeResolution(sampleRate, f, shape);

        // Rows whose windows fit in the n points, capped by desiredTimePoints. Example: n 1000, f
        // 201, g 10 give 799 / 10 + 1 = 80 rows.
        const int rows = std::min((n - f) / g + 1, desiredTimePoints);
        // The middle sample of the first window: f 201 at 1 MHz puts the first row 100 µs after
        // the first sample.
        const double firstTime = timeOfFirstSample + (f / 2) / sampleRate;
        SetSize(rows, numFreqPointsSetting);
        SetTimeRange(firstTime, firstTime + static_cast<double>(rows - 1) * g / sampleRate);
        SetFreqRange(startFreqSetting, stopFreqSetting);

        window.SetNumPoints(f);
        window.Make();
        windowCenterValue = window.GetValue(f / 2);

        const int columns = numFreqPointsSetting;
        czt.SetTimeParameters(0.0, 1.0 / sampleRate, f);
        // Columns spaced evenly from start to stop frequency; a single column gets step 0.
        czt.SetFreqParameters(
            startFreqSetting, columns > 1 ? (stopFreqSetting - startFreqSetting) / (columns - 1) : 0.0, columns);
        // The transform applies the window as it reads each row's samples.
        czt.SetInputWeights(window.GetData(), f);
        czt.Initialize(1);
        for (int i = 0; i < rows; i++)
            czt.Compute(InputAt(static_cast<std::int64_t>(i) * g, f), GetRowPtr(i));
    } catch (CKError& e) {
        e.AddTrace("CKAltTDSpgm::Compute");
        throw;
    }
}
