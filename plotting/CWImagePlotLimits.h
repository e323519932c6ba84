#pragma once

#include "core/CKCArrayTD.h"

// The corrections that the spectrogram and the persistence window apply alike
// before every computation. Both take the values by reference and store the
// corrected ones back.
class CWImagePlotLimits
{
public:
    CWImagePlotLimits() = delete;

    // Frequency limits relative to the block's centre. Automatic: 0 .. span
    // (span above 0) or 0 .. fs/2 for a real block, -span/2 .. +span/2 for a
    // complex block with a span, else -fs/2 .. +fs/2. Manual limits that are
    // not increasing (or not numbers) fall back to -fs/2 .. +fs/2.
    static void ResolveFreq(const CKCArrayTD& block, bool autoFreq, double& startFreq, double& stopFreq);

    // A power scale narrower than 1 dB, or one with a limit that is not a
    // finite number, becomes -100 .. 0 dBm.
    static void ResolvePowerScale(float& powerMin, float& powerMax);
};
