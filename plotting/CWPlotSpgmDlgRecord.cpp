/*
 * Checks the spectrogram dialog's form and copies it into the record. It also maps DSP window
 * shapes to and from their positions in the dialog's list. Accept reads the time range,
 * frequencies, resolution bandwidth, window and power scale in that order. It returns the first
 * error text with a prompt appended, or an empty string on success. Fields read before a failure
 * keep their new values.
 */
#include "plotting/CWPlotSpgmDlgRecord.h"

#include <optional>

#include "plotting/CWDlgNumber.h"

namespace {

const char* const pleaseEnter = "\nPlease enter a valid value, or press Cancel.";
const char* const pleaseReEnter = "\nPlease re-enter the values, or press Cancel.";

constexpr int shapes[] = { DSPWINDOW_RECTANGULAR, DSPWINDOW_GAUSSIAN_50DB, DSPWINDOW_GAUSSIAN_70DB,
    DSPWINDOW_GAUSSIAN_100DB };

} // namespace

int CWPlotSpgmDlgRecord::DSPWindowSelection(int shape)
{
    // Any shape not listed, including the 70 dB Gaussian, selects position 2.
    switch (shape) {
    case DSPWINDOW_RECTANGULAR:
        return 0;
    case DSPWINDOW_GAUSSIAN_50DB:
        return 1;
    case DSPWINDOW_GAUSSIAN_100DB:
        return 3;
    default:
        return 2;
    }
}

int CWPlotSpgmDlgRecord::DSPWindowShape(int selection)
{
    // The selection is not range-checked here; it must lie in 0..3, as Accept ensures before
    // calling.
    return shapes[selection];
}

std::string CWPlotSpgmDlgRecord::Accept(const CWPlotSpgmDlgForm& form)
{
    // The auto flag is stored before its value is checked, so it stays set even when the entry is
    // rejected.
    autoTimeRange = form.timeRangeAuto;
    if (!autoTimeRange) {
        const std::optional<double> range = CWDlgNumber::ReadFiniteDouble(form.timeRangeText);
        if (!range)
            return std::string("Invalid time range.") + pleaseEnter;
        // The typed number is scaled by the unit factor; for example, 2 with a factor of 0.001
        // gives 0.002.
        timeRange = *range * form.timeRangeFactor;
    }

    autoFreq = form.freqAuto;
    if (!autoFreq) {
        const std::optional<double> start = CWDlgNumber::ReadFiniteDouble(form.startFreqText);
        if (!start)
            return std::string("Invalid start frequency.") + pleaseEnter;
        const std::optional<double> stop = CWDlgNumber::ReadFiniteDouble(form.stopFreqText);
        if (!stop)
            return std::string("Invalid stop frequency.") + pleaseEnter;
        const double startHz = *start * form.startFreqFactor;
        const double stopHz = *stop * form.stopFreqFactor;
        // Equal start and stop frequencies are accepted.
        if (stopHz < startHz)
            return std::string("Stop frequency is less than start frequency.") + pleaseReEnter;
        startFreq = startHz;
        stopFreq = stopHz;
    }

    autoRBW = form.rbwAuto;
    if (!autoRBW) {
        const std::optional<double> value = CWDlgNumber::ReadFiniteDouble(form.rbwText);
        if (!value)
            return std::string("Invalid resolution bandwidth.") + pleaseEnter;
        rbw = *value * form.rbwFactor;
    }

    // A selection outside 0..3 leaves the current window shape unchanged.
    if (form.dspWindowSelection >= 0 && form.dspWindowSelection < 4)
        dspWindow = DSPWindowShape(form.dspWindowSelection);

    const std::optional<float> min = CWDlgNumber::ReadFiniteFloat(form.minPowerText);
    if (!min)
        return std::string("Invalid minimum power value.") + pleaseEnter;
    const std::optional<float> max = CWDlgNumber::ReadFiniteFloat(form.maxPowerText);
    if (!max)
        return std::string("Invalid maximum power value.") + pleaseEnter;
    // Equal limits are rejected, and so is a maximum below the minimum.
    if (!(*min < *max))
        return std::string("Minimum power must be less than maximum power.") + pleaseReEnter;
    powerMin = *min;
    powerMax = *max;
    // Every selection other than 1 becomes colour map type 0.
    colorMapType = form.colorsSelection == 1 ? 1 : 0;
    return {};
}
