/*
 * Corrects a window's frequency and power-scale limits in place: automatic or unusable frequency
 * limits are taken from the block's sample rate and span, and an unusable power scale gets a fixed
 * default.
 */
#include "plotting/CWImagePlotLimits.h"

#include <cmath>

void CWImagePlotLimits::ResolveFreq(const CWBlockShape& block, bool autoFreq, double& startFreq, double& stopFreq)
{
    const double fs = block.sampleRate;
    const double span = block.span;
    if (autoFreq) {
        if (!block.isComplex) {
            startFreq = 0.0;
            stopFreq = span > 0.0 ? span : fs / 2.0;
        } else if (span > 0.0) {
            startFreq = -span / 2.0;
            stopFreq = span / 2.0;
        } else {
            startFreq = -fs / 2.0;
            stopFreq = fs / 2.0;
        }
    } else if (!std::isfinite(startFreq) || !std::isfinite(stopFreq) || !(stopFreq > startFreq)) {
        startFreq = -fs / 2.0;
        stopFreq = fs / 2.0;
    }
}

void CWImagePlotLimits::ResolvePowerScale(float& powerMin, float& powerMax)
{
    // The negated comparison also catches NaN limits, whose comparisons are all false.
    if (!std::isfinite(powerMin) || !std::isfinite(powerMax) || !(powerMax > powerMin + 1.0f)) {
        powerMin = -100.0f;
        powerMax = 0.0f;
    }
}
