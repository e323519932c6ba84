#pragma once

#include "dsp/CKBandPowerMeasurement.h"
#include "dsp/CKPiBMeasBandList.h"

// Integrates a power spectrum over every band of a list that is on, with
// optional running averaging; the results go into the bands.
class CKPiBMeasurement : public CKBandPowerMeasurement
{
public:
    // Borrowed.
    void SetBands(CKPiBMeasBandList* list) { bands = list; }
    void Compute();

private:
    CKPiBMeasBandList* bands = nullptr;
};
