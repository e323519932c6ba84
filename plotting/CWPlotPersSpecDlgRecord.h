#pragma once

#include <string>

#include "plotting/CWBlockShape.h"

// The dialog kind a persistence-spectrum view opens with a CWPlotPersSpecDlgRecord.
enum : int { PLOT_DIALOG_PERS_SETTINGS = 21 };

// The persistence-spectrum settings dialog without its widgets: the values it
// shows and gives back (Hz, dBm) and the form as the user leaves it. Accept
// refuses nothing: a field that does not read as a finite number keeps its
// value, and the window corrects values out of range when it computes (the
// dialog refuses only what the computation would still refuse).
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
    // What the window's computation resolves these values against: the
    // block shown (unknown before the first) and the image's width. Not
    // taken back.
    CWBlockShape block;
    int columns = 0;

    // A number that does not read, or is not finite, keeps its value. A
    // number of spectra beyond the range of an int is refused: its message
    // (CKDlgInteger::Read) is returned, or empty.
    std::string Accept(const CWPlotPersSpecDlgForm& form);
    // The list entry shown for a type: 1, 2 and 3 their own, others "Infinite".
    static int PersistenceSelection(int type);

    bool operator==(const CWPlotPersSpecDlgRecord&) const = default;
};
