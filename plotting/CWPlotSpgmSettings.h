#pragma once

#include <string>

#include "core/CKCArrayTD.h"
#include "dsp/CKDSPWindow.h"
#include "plotting/CWBlockShape.h"
#include "plotting/CWPlotSpgmDlgRecord.h"

// What one spectrogram computation uses once the settings have been resolved
// against a block: the part of the block to transform (its first position,
// which may lie before the block, and its length; zeros outside the block)
// and the grid.
struct CWSpgmRequest
{
    int firstSample = 0;
    int numInputPoints = 0;
    int halfWindow = 0;
    double timeRange = 0.0;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double rbw = 0.0;
};

// What an accepted settings dialog changed.
struct CWSpgmDialogChange
{
    bool settings = false; // recompute
    bool colorMap = false; // new colours and colour scale, then recompute
};

// The user's settings of a spectrogram window and their resolution against
// the block shown: automatic values, corrections of values out of range, and
// the input range that gives exactly one row per plot pixel.
class CWPlotSpgmSettings
{
public:
    bool autoTimeRange = true;
    bool autoFreq = true;
    bool autoRBW = true;
    float powerScaleMin = -100.0f;
    float powerScaleMax = 0.0f;
    double timeRange = 0.001;
    // Time of the bottom row relative to the block's first sample; only a
    // zoom and Auto Limits change it.
    double startTime = 0.0;
    double startFreq = -1e6;
    double stopFreq = 1e6;
    double rbw = 100000.0;
    int dspWindow = DSPWINDOW_GAUSSIAN_70DB;
    int colorMapType = 0;

    // The settings dialog filled from these settings, and the values of an
    // accepted one taken back: a time range only without automatic time and
    // when it moved by more than 1 ns, frequencies and RBW only when manual
    // and moved by more than 1 Hz, powers by more than 0.01 dB.
    CWPlotSpgmDlgRecord ToDialog() const;
    CWSpgmDialogChange FromDialog(const CWPlotSpgmDlgRecord& accepted);

    // Resolves the settings for a block (rate and samples present) and a plot
    // of 'rows' pixel rows. Corrections of manual values (power scale,
    // frequencies, RBW, time range) are stored at once; the automatic values
    // used are stored by StoreUsed after a successful computation.
    CWSpgmRequest Resolve(const CWBlockShape& block, int rows);
    CWSpgmRequest Resolve(const CKCArrayTD& block, int rows) { return Resolve(CWBlockShape::Of(block), rows); }
    // What Resolve would refuse of an accepted dialog's values, for the block
    // and plot the dialog was opened with: the refusal's message, or empty
    // (also before the first block).
    static std::string Refusal(const CWPlotSpgmDlgRecord& accepted);
    // Keeps the values a computation used: the RBW under automatic RBW, the
    // time range and the frequencies always.
    void StoreUsed(const CWSpgmRequest& used);

    // The input that gives 'rows' rows covering timeRange with windows for
    // the RBW: halfWindow is half the window length rounded up to odd, and
    // numInputPoints = r x (step + e) + 2 halfWindow + 1 with r = rows - 1,
    // step = round(fs T / r) and e = 1 when T > r step / fs. Both are 0 when
    // the window would be shorter than 2 samples.
    static void CalcInputDataPoints(double sampleRate, double rbw, double timeRange, int shape, int rows,
        int& halfWindow, int& numInputPoints);
};
