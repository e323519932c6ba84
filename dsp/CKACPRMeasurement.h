#pragma once

#include "dsp/CKACPRMeasBands.h"
#include "dsp/CKBandPowerMeasurement.h"

// Computes the band powers of an ACPR set-up from a power spectrum, their
// running averages and the ratios to the centre band (averages of ratios).
class CKACPRMeasurement : public CKBandPowerMeasurement
{
public:
    // Borrowed.
    void SetBands(CKACPRMeasBands* record) { bands = record; }
    void Compute();

private:
    CKACPRMeasBands* bands = nullptr;
};
