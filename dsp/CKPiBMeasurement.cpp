/*
 * Computes the power of each band that is on from the current spectrum, at an offset from the
 * spectrum's centre, optionally as a running average. It stores the result in the band as watts
 * and dBm. A CKError raised on the way gets this method's trace and is thrown on.
 */
#include "dsp/CKPiBMeasurement.h"

#include <algorithm>

#include "core/CKError.h"

void CKPiBMeasurement::Compute()
{
    if (!bands || bands->GetSize() == 0)
        return;
    try {
        CheckSpectrum();
        const double centre = (spectrum->GetStartFreq() + spectrum->GetStopFreq()) / 2.0;
        for (int i = 0; i < bands->GetSize(); i++) {
            CKPiBMeasBand& band = *bands->GetItem(i);
            // The flag is cleared first, so a band that is off ends with resultValid false and no
            // new power.
            band.resultValid = false;
            band.spectrumCenter = centre;
            if (!band.on)
                continue;
            double power = BandPower(centre + band.offset, band.bandwidth);
            if (band.avgOn) {
                band.numAvgs = std::max(band.numAvgs, 1);
                band.avgsSoFar = std::min(band.avgsSoFar + 1, band.numAvgs);
                const int k = band.avgsSoFar;
                if (k > 1)
                    power = (k - 1.0) / k * band.powerW + 1.0 / k * power;
            }
            band.powerW = static_cast<float>(power);
            band.powerdBm = WattsTodBm(power);
            band.resultValid = true;
        }
    } catch (CKError& e) {
        e.AddTrace("CKPiBMeasurement::Compute");
        throw;
    }
}
