#pragma once

// The spectrum window's settings dialog, as the view opens it (filled from
// the window's spectrum computation) and as it comes back after Accept.
enum : int { PLOT_DIALOG_SPECTRUM_SETTINGS = 30 };

struct CWPlotSADlgRecord {
    bool autoFreqLimits = true;
    bool autoRBW = true;
    bool autoNumAvgs = true;
    int numFreqs = 0;
    int numAvgs = 0;
    double startFreq = 0.0; // Hz, relative to the centre of the band
    double stopFreq = 0.0;  // Hz
    double rbw = 0.0;       // Hz

    bool operator==(const CWPlotSADlgRecord&) const = default;
};
