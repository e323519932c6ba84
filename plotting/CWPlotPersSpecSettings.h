#pragma once

#include "plotting/CWPlotPersSpecDlgRecord.h"

// The user's settings of a persistence-spectrum window, with what the last
// computation used (actualRBW, the frequencies, centerFreq).
class CWPlotPersSpecSettings
{
public:
    // Spectra per block at most: each one is a pass over the whole image.
    static constexpr int maxNumSpectra = 4096;

    bool overlaySpectrum = true;
    bool autoFreq = true;
    bool autoRBW = true;
    int numSpectra = 16;
    float powerScaleMin = -100.0f;
    float powerScaleMax = 0.0f;
    double rbw = 0.0;
    double actualRBW = 0.0;
    double startFreq = -1e6;
    double stopFreq = 1e6;
    double centerFreq = 0.0;
    // 0 infinite, 1 slow, 2 medium, 3 fast decay.
    int persistenceType = 1;

    // The settings dialog filled from these settings, and the values of an
    // accepted one taken back. True when the persistence must start again:
    // the frequencies or the RBW moved by more than 1 Hz (when manual), an
    // automatic choice changed, or a power limit moved by more than 0.01 dB.
    CWPlotPersSpecDlgRecord ToDialog() const;
    bool FromDialog(const CWPlotPersSpecDlgRecord& accepted);
};
