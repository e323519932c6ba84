#pragma once

// The user's settings of a persistence-spectrum window, with what the last
// computation used (actualRBW, the frequencies, centerFreq).
struct CWPlotPersSpecSettings
{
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
};
