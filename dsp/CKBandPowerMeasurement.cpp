#include "dsp/CKBandPowerMeasurement.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

namespace {

// The nearest index (halves away from zero) limited to 0 .. n-1.
int NearestIndex(double position, int n)
{
    const double index = std::round(position);
    if (!(index > 0.0))
        return 0;
    if (index >= n)
        return n - 1;
    return static_cast<int>(index);
}

} // namespace

void CKBandPowerMeasurement::SetSpectrum(const CKFArrayFD* source)
{
    if (!source)
        return;
    if (!spectrum)
        spectrum = std::make_unique<CKFArrayFD>();
    spectrum->Set(source);
}

float CKBandPowerMeasurement::WattsTodBm(double watts)
{
    if (watts <= 0.0)
        return -200.0f;
    return static_cast<float>(10.0 * std::log10(watts) + 30.0);
}

void CKBandPowerMeasurement::CheckSpectrum() const
{
    if (!spectrum || !spectrum->GetData())
        throw CKError("Null pointer to input data.");
    if (spectrum->GetNumPoints() <= 0)
        throw CKError("Invalid number of input points.");
    if (noiseBW == 0.0)
        throw CKError("Programming error: SetNoiseBW() must be called before Compute().");
}

double CKBandPowerMeasurement::BandPower(double centre, double width) const
{
    const int n = spectrum->GetNumPoints();
    const double t = spectrum->GetStartFreq();
    const double d = spectrum->GetFreqStep();
    const int first = NearestIndex((centre - width / 2.0 - t) / d, n);
    // The last index is raised to first + 1 when below the first (a band
    // wholly below the spectrum still sums its first two points) and
    // lowered to n - 1.
    const double lastPosition = std::round((centre + width / 2.0 - t) / d);
    int last = n - 1;
    if (lastPosition < first)
        last = first + 1;
    else if (lastPosition < n - 1)
        last = static_cast<int>(lastPosition);
    if (last > n - 1)
        last = n - 1;
    const float sum = CKArrayMath::Sum(spectrum->GetData() + first, last - first + 1);
    return sum * d / noiseBW;
}
