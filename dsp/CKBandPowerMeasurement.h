#pragma once

#include <memory>

#include "core/CKFArrayFD.h"

// What the power-in-band and the ACPR measurements share: their own copy of
// a power spectrum (watts per point, in the window's noise bandwidth), that
// window's noise bandwidth, and the power in a band of it.
class CKBandPowerMeasurement
{
public:
    void SetNoiseBW(double value) { noiseBW = value; }
    // Copies the spectrum; a null source leaves the copy as it was.
    void SetSpectrum(const CKFArrayFD* source);

    // 10 log10 W + 30, and -200 for 0 W or less.
    static float WattsTodBm(double watts);

protected:
    CKBandPowerMeasurement() = default;

    // Refuses a missing spectrum or a missing noise bandwidth.
    void CheckSpectrum() const;
    // Power in watts between centre -/+ width/2 (absolute Hz): the sum of
    // the points from the nearest to the lower edge to the nearest to the
    // upper edge (at least two points, clipped to the spectrum) times the
    // point spacing over the noise bandwidth.
    double BandPower(double centre, double width) const;

    double noiseBW = 0.0;
    std::unique_ptr<CKFArrayFD> spectrum;
};
