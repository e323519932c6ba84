/*
 * Resolves the spectrogram settings against a block's sample rate and length and the plot's row
 * count, giving the CWSpgmRequest a computation uses. Manual values found out of range are
 * corrected in the settings at once, while automatic ones reach the settings only through
 * StoreUsed after a successful computation. Refusal runs the same resolution on a trial copy of a
 * dialog's values, so the dialog can refuse what a computation would throw on. ToDialog and
 * FromDialog move values to and from the dialog record, and CalcInputDataPoints sizes the input
 * span.
 */
#include "plotting/CWPlotSpgmSettings.h"

#include <cmath>
#include <cstdint>

#include "core/CKArrayMath.h"
#include "core/CKError.h"
#include "plotting/CWDialogChange.h"
#include "plotting/CWImagePlotLimits.h"

CWSpgmRequest CWPlotSpgmSettings::Resolve(const CWBlockShape& block, int rows)
{
    const double fs = block.sampleRate;
    const int n = block.numPoints;
    CWSpgmRequest used;

    CWImagePlotLimits::ResolvePowerScale(powerScaleMin, powerScaleMax);

    used.startFreq = startFreq;
    used.stopFreq = stopFreq;
    CWImagePlotLimits::ResolveFreq(block, autoFreq, used.startFreq, used.stopFreq);
    // Corrected manual frequencies are written back at once so that the next dialog shows them.
    if (!autoFreq) {
        startFreq = used.startFreq;
        stopFreq = used.stopFreq;
    }

    // Automatic RBW is a 400th of the rate, e.g. 2500 Hz at 1 MHz; a manual RBW not above fs/n
    // (1000 Hz for 1000 samples at 1 MHz), or NaN, is replaced by it.
    used.rbw = fs / 400.0;
    if (!autoRBW) {
        if (!(rbw > fs / n))
            rbw = used.rbw;
        used.rbw = rbw;
    }

    // The automatic range is the whole block; a manual one shorter than one sample per row or
    // longer than the block, or NaN, falls back to it.
    used.timeRange = n / fs;
    if (!autoTimeRange) {
        if (!(timeRange >= rows / fs && timeRange <= n / fs))
            timeRange = used.timeRange;
        used.timeRange = timeRange;
    }

    CalcInputDataPoints(fs, used.rbw, used.timeRange, dspWindow, rows, used.halfWindow, used.numInputPoints);
    if (used.numInputPoints == 0)
        throw CKError("RBW too large. Please select a smaller value.");
    // The transform starts half a window before the start time's sample, so it may be negative:
    // startTime 0 and halfWindow 64 give -64; NaN also fails the check before the cast.
    const double first = std::round(startTime * fs) - used.halfWindow;
    if (!(std::fabs(first) < INT32_MAX))
        throw CKError("Invalid time range.");
    used.firstSample = static_cast<int>(first);
    return used;
}

std::string CWPlotSpgmSettings::Refusal(const CWPlotSpgmDlgRecord& accepted)
{
    // Before the first block, or without rows, there is nothing to check against, so everything is
    // accepted.
    if (!accepted.block.Known() || accepted.rows <= 0)
        return {};
    // A trial copy, so the corrections Resolve stores never touch live settings.
    CWPlotSpgmSettings trial;
    trial.autoTimeRange = accepted.autoTimeRange;
    trial.timeRange = accepted.timeRange;
    trial.autoFreq = accepted.autoFreq;
    trial.startFreq = accepted.startFreq;
    trial.stopFreq = accepted.stopFreq;
    trial.autoRBW = accepted.autoRBW;
    trial.rbw = accepted.rbw;
    trial.dspWindow = accepted.dspWindow;
    trial.powerScaleMin = accepted.powerMin;
    trial.powerScaleMax = accepted.powerMax;
    trial.startTime = accepted.startTime;
    try {
        trial.Resolve(accepted.block, accepted.rows);
    } catch (const CKError& e) {
        return e.GetMessageUTF8();
    }
    return {};
}

CWPlotSpgmDlgRecord CWPlotSpgmSettings::ToDialog() const
{
    CWPlotSpgmDlgRecord record;
    // The fields not copied below (frequencies, RBW, powers and their automatic flags) are filled
    // by ShowInDialog.
    CWImagePlotLimits::ShowInDialog(*this, record);
    record.autoTimeRange = autoTimeRange;
    record.timeRange = timeRange;
    record.dspWindow = dspWindow;
    record.colorMapType = colorMapType;
    record.startTime = startTime;
    return record;
}

CWSpgmDialogChange CWPlotSpgmSettings::FromDialog(const CWPlotSpgmDlgRecord& accepted)
{
    bool changed = CWDialogChange::TakeIfDifferent(autoTimeRange, accepted.autoTimeRange);
    if (!autoTimeRange)
        changed |= CWDialogChange::TakeIfMoved(timeRange, accepted.timeRange, 1e-9);
    changed |= CWImagePlotLimits::TakeFromDialog(*this, accepted);
    changed |= CWDialogChange::TakeIfDifferent(dspWindow, accepted.dspWindow);
    // Kept apart so the window can rebuild the colour scale before it recomputes.
    const bool colorMap = CWDialogChange::TakeIfDifferent(colorMapType, accepted.colorMapType);
    return { changed, colorMap };
}

void CWPlotSpgmSettings::StoreUsed(const CWSpgmRequest& used)
{
    // A manual RBW already holds any correction Resolve stored.
    if (autoRBW)
        rbw = used.rbw;
    timeRange = used.timeRange;
    startFreq = used.startFreq;
    stopFreq = used.stopFreq;
}

void CWPlotSpgmSettings::CalcInputDataPoints(
    double fs, double rbw, double timeRange, int shape, int rows, int& halfWindow, int& numInputPoints)
{
    halfWindow = 0;
    numInputPoints = 0;
    int length = 0;
    try {
        length = CKDSPWindow::CalcNumPoints(fs, rbw, shape);
    } catch (CKError& e) {
        e.AddTrace("CWPlotSpgmWndw::CalcInputDataPoints");
        throw;
    }
    if (length < 2)
        return;
    // Window length 128 gives 64, and 127 gives 63.
    const std::int64_t half = length % 2 == 0 ? (std::int64_t(length) + 1) / 2 : (length - 1) / 2;
    const std::int64_t r = rows - 1;
    std::int64_t step = 0;
    std::int64_t extra = 0;
    if (r > 0) {
        // Samples per gap between rows, rounded; e extends each gap by one when rounding left the
        // range short. For fs 1 MHz, T 1 ms and 300 rows: r 299, step round(3.34) = 3, 897 µs < 1
        // ms so e = 1, and with half 64, points = 299 x 4 + 129 = 1325. A single row gives r 0 and
        // just one window.
        step = std::llround(fs * timeRange / r);
        extra = timeRange > static_cast<double>(r * step) / fs ? 1 : 0;
    }
    // 64-bit, so a large row count or step cannot overflow before the size check.
    const std::int64_t points = r * (step + extra) + 2 * half + 1;
    if (points > CKArrayMath::maxComplex)
        throw CKError(CKERR_ALLOC_MEMORY, "CWPlotSpgmWndw::CalcInputDataPoints");
    halfWindow = static_cast<int>(half);
    numInputPoints = static_cast<int>(points);
}
