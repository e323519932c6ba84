/*
 * Fills the borrowed band record from the copied spectrum. It takes the frequency of the
 * spectrum's middle point, measures the centre band there plus centerOffset, then measures the
 * adjacent pairs and the extra band around either that middle or the centre band. Each power and
 * each ratio is folded into a running average whose weight stops shrinking once numAvgs results
 * have been taken. Errors from the spectrum checks or band sums get this method's name added and
 * are rethrown, with resultsValid left false.
 */
#include "dsp/CKACPRMeasurement.h"

#include <algorithm>

#include "core/CKError.h"

namespace {

// The first result sets the average; later ones weigh the old average by
// (k-1)/k and the new value by 1/k.
void Average(float& average, double value, int k)
{
    average = k == 1 ? static_cast<float>(value) : static_cast<float>((k - 1.0) / k * average + 1.0 / k * value);
}

} // namespace

void CKACPRMeasurement::Compute()
{
    // A missing record returns quietly, before the spectrum is even checked.
    if (!bands)
        return;
    try {
        CheckSpectrum();
        CKACPRMeasBands& b = *bands;
        // Cleared before any work so that a throw below leaves the record marked invalid.
        b.resultsValid = false;
        const int n = spectrum->GetNumPoints();
        // The frequency of the middle point: for example 1001 points, 1 kHz apart from 0 Hz, give
        // (1000 x 1 kHz) / 2 = 500 kHz.
        double reference = (n - 1) * spectrum->GetFreqStep() * 0.5 + spectrum->GetStartFreq();
        const double centre = BandPower(reference + b.centerOffset, b.centerBW);
        if (b.relative)
            reference += b.centerOffset;
        const double lower = BandPower(reference - b.adjOffset, b.adjBW);
        const double upper = BandPower(reference + b.adjOffset, b.adjBW);

        b.numAvgs = std::max(b.numAvgs, 1);
        // Capped at numAvgs, so with numAvgs 4 the fifth and later results keep k = 4 and each new
        // value weighs 1/4 against 3/4 for the old average.
        b.avgsSoFar = std::min(b.avgsSoFar + 1, b.numAvgs);
        const int k = b.avgsSoFar;
        b.centerPower = static_cast<float>(centre);
        b.lowerPower = static_cast<float>(lower);
        b.upperPower = static_cast<float>(upper);
        Average(b.avgCenterPower, centre, k);
        Average(b.avgLowerPower, lower, k);
        Average(b.avgUpperPower, upper, k);
        // The ratio of this result is averaged, not the ratio of the averaged powers.
        Average(b.lowerRatio, lower / centre, k);
        Average(b.upperRatio, upper / centre, k);
        if (b.adj2On) {
            const double lower2 = BandPower(reference - b.adj2Offset, b.adj2BW);
            const double upper2 = BandPower(reference + b.adj2Offset, b.adj2BW);
            b.lower2Power = static_cast<float>(lower2);
            b.upper2Power = static_cast<float>(upper2);
            Average(b.avgLower2Power, lower2, k);
            Average(b.avgUpper2Power, upper2, k);
            Average(b.lower2Ratio, lower2 / centre, k);
            Average(b.upper2Ratio, upper2 / centre, k);
        }
        if (b.extraOn) {
            const double extra = BandPower(reference + b.extraOffset, b.extraBW);
            b.extraPower = static_cast<float>(extra);
            Average(b.avgExtraPower, extra, k);
            Average(b.extraRatio, extra / centre, k);
        }
        b.resultsValid = true;
    } catch (CKError& e) {
        e.AddTrace("CKACPRMeasurement::Compute");
        throw;
    }
}
