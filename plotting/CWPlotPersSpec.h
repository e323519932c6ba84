#pragma once

class QPainter;

#include "core/CKCArrayTD.h"
#include "core/CKFArrayFD.h"
#include "dsp/CKMultiSpectrum.h"
#include "plotting/CWPersBitmap.h"
#include "plotting/CWPlotPersSpecSettings.h"

// The model of a persistence-spectrum window: the persistence image with its
// power range (rows) and the frequency range of the last spectrum added
// (columns), and the segment spectra of each block.
class CWPlotPersSpec
{
public:
    CWPlotPersSpec();
    CWPlotPersSpec(const CWPlotPersSpec&) = delete;
    CWPlotPersSpec& operator=(const CWPlotPersSpec&) = delete;

    // Ignored unless both are positive; a new size clears image and persistence.
    void SetSize(int width, int height);
    void AddASpectrum(const CKFArrayFD* spectrum);
    // Shows what was added.
    void DrawNow();
    // Draws the image with its top-left corner at (x, y), row 0 at the bottom.
    void Paint(QPainter& painter, int x, int y) const;
    // Black image, persistence 0, the default frequencies; nothing to show.
    void ResetPlot();
    // Adds the segment spectra of a block (rate and samples present) under
    // the settings, storing back their corrections and the values used.
    void Compute(CWPlotPersSpecSettings& settings, const CKCArrayTD& block);

    CWPersBitmap& GetBitmap() { return bitmap; }
    const CWPersBitmap& GetBitmap() const { return bitmap; }

    bool drawn = false;
    int numFreqPoints = 0;
    int numPowerPoints = 0;
    float powerMin = -130.0f;
    float powerMax = -30.0f;
    double startFreq = -1e6;
    double stopFreq = 1e6;

private:
    CWPersBitmap bitmap;
    CKMultiSpectrum multiSpectrum;
};
