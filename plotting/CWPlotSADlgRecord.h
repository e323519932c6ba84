#pragma once

#include <string>

#include "core/CKBlockShape.h"
#include "dsp/CKSegmentSpectrum.h"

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
    // What the window's computation checks these values with, not taken
    // back: its automatic number of frequencies and the shape of the block
    // shown (unknown before the first).
    bool autoNumFreqs = false;
    CKBlockShape block;

    // What the computation would refuse of these values (its own check):
    // the refusal's message, or empty.
    std::string Refusal() const;
    // The refusal of a number of frequencies typed beyond the range of an
    // int (the number as typed, negative or not), naming the bound that
    // applies with these values, as the computation's check names it.
    std::string NumFreqsRefusal(const std::string& typed, bool negative) const;
    // The values as the computation's settings.
    CKSegmentSpectrum::Settings SpectrumSettings() const;

    bool operator==(const CWPlotSADlgRecord&) const = default;
};
