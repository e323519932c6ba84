#pragma once

#include <string>

#include "dsp/CKDSPWindow.h"
#include "plotting/CWBlockShape.h"

// The dialog kind a spectrogram view opens with a CWPlotSpgmDlgRecord.
enum : int { PLOT_DIALOG_SPGM_SETTINGS = 20 };

// The spectrogram settings dialog without its widgets: the values it shows
// and gives back (seconds, Hz, dBm), the form as the user leaves it, and the
// ordered checks of Accept.
struct CWPlotSpgmDlgForm
{
    bool timeRangeAuto = true;
    std::string timeRangeText;
    double timeRangeFactor = 1.0;
    bool freqAuto = true;
    std::string startFreqText;
    double startFreqFactor = 1.0;
    std::string stopFreqText;
    double stopFreqFactor = 1.0;
    bool rbwAuto = true;
    std::string rbwText;
    double rbwFactor = 1.0;
    int dspWindowSelection = -1; // -1: none
    std::string minPowerText;
    std::string maxPowerText;
    int colorsSelection = 0;     // 1: "Grayscale"
};

class CWPlotSpgmDlgRecord
{
public:
    bool autoTimeRange = true;
    double timeRange = 0.0001;
    bool autoFreq = true;
    double startFreq = -1e6;
    double stopFreq = 1e6;
    bool autoRBW = true;
    double rbw = 100000.0;
    int dspWindow = DSPWINDOW_GAUSSIAN_70DB;
    float powerMin = -100.0f;
    float powerMax = 0.0f;
    int colorMapType = 0;
    // What the window's computation resolves these values against: the
    // block shown (unknown before the first), the plot's rows and the start
    // time of its zoom. Not taken back.
    CWBlockShape block;
    int rows = 0;
    double startTime = 0.0;

    // Reads the form in order and stops at the first value it refuses,
    // returning that message (the dialog then stays open with what was
    // already stored); an empty message accepts.
    std::string Accept(const CWPlotSpgmDlgForm& form);

    // The entries of the DSP window list: "Rectangular", "Gaussian -50 dB
    // sidelobes", "Gaussian -70 dB sidelobes", "Gaussian -100 dB sidelobes".
    static int DSPWindowSelection(int shape);
    static int DSPWindowShape(int selection);

    bool operator==(const CWPlotSpgmDlgRecord&) const = default;
};
