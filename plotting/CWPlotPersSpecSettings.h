#pragma once

#include <string>

#include "dsp/CKSegmentSpectrum.h"
#include "plotting/CWBlockShape.h"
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

    // The settings of the segment spectra for a block and an image 'columns'
    // wide, after the window's corrections (stored back): the frequencies
    // resolved (CWImagePlotLimits), a manual RBW not above 0 made automatic,
    // the number of spectra limited to 1 .. maxNumSpectra.
    CKSegmentSpectrum::Settings Correct(const CWBlockShape& block, int columns);
    // What the computation would refuse of an accepted dialog's values (its
    // corrections, then the spectra's check), for the block and image the
    // dialog was opened with: the refusal's message, or empty (also before
    // the first block).
    static std::string Refusal(const CWPlotPersSpecDlgRecord& accepted);
};
