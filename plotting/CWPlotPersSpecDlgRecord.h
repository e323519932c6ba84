#pragma once

#include <string>

// The dialog kind a persistence-spectrum view opens with a CWPlotPersSpecDlgRecord.
enum : int { PLOT_DIALOG_PERS_SETTINGS = 21 };

// The persistence-spectrum settings dialog without its widgets: the values it
// shows and gives back (Hz, dBm) and the form as the user leaves it. Accept
// refuses nothing: a field that does not read as a number keeps its value,
// and the window corrects values out of range when it computes.
struct CWPlotPersSpecDlgForm
{
    bool freqAuto = true;
    std::string startFreqText;
    double startFreqFactor = 1.0;
    std::string stopFreqText;
    double stopFreqFactor = 1.0;
    bool rbwAuto = true;
    std::string rbwText;
    double rbwFactor = 1.0;
    std::string minPowerText;
    std::string maxPowerText;
    int persistenceSelection = 0; // "Infinite", "Slow decay", "Medium decay", "Fast decay"
    std::string numSpectraText;
    bool overlay = true;
};

struct CWPlotPersSpecDlgRecord
{
    bool autoFreq = true;
    bool autoRBW = true;
    bool overlay = true;
    int numSpectra = 0;
    float powerMin = -100.0f;
    float powerMax = 0.0f;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double rbw = 0.0;
    int persistenceType = 1;

    void Accept(const CWPlotPersSpecDlgForm& form);
    // The list entry shown for a type: 1, 2 and 3 their own, others "Infinite".
    static int PersistenceSelection(int type);

    bool operator==(const CWPlotPersSpecDlgRecord&) const = default;
};
