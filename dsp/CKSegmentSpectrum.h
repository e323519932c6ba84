#pragma once

#include <cstdint>
#include <vector>

#include "core/CKBlockShape.h"
#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "dsp/CKCZT.h"
#include "dsp/CKDSPWindow.h"

// What the averaged and the multiple spectra share: the settings (frequency
// limits, resolution bandwidth, number of frequencies, each automatic or
// manual), their adjustment to the input block, and the transform of one
// windowed segment onto the frequency grid. Settings that a computation
// adjusts are stored back, so that a later read shows the values used.
class CKSegmentSpectrum
{
public:
    // The settings a computation checks and settles against its block.
    struct Settings {
        bool autoFreqLimits = true;
        double startFreq = 0.0;
        double stopFreq = 0.0;
        bool autoRBW = true;
        double rbw = 0.0;
        bool autoNumFreqs = true;
        int numFreqs = 0;
    };

    // The check every computation makes of its settings before it starts,
    // for a block of the given shape (unknown: no block yet; manual limits
    // are then checked as given): manual limits that leave no band once
    // limited to -fs/2 .. fs/2 ("Invalid frequency limits."), a manual RBW
    // not above 0 ("Invalid resolution bandwidth."), a fixed number of
    // frequencies under 2 ("Invalid number of frequencies.") or above the
    // chirp-z transform's CKCZT::kMaxPoints (a message naming both), and for
    // a known block, settings whose transform the block cannot run: the
    // transform's own check (CKCZT::CheckTransform) of the segment length and
    // the frequencies the settings give for that block. Automatic limits are
    // one-sided (0 .. span) for a real block unless 'alwaysTwoSided'.
    // Dialogs refuse with it what the computation would refuse.
    static void CheckSettings(const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided);
    // Refuses a number of frequencies, fixed or automatic, above what the
    // transform takes ("Invalid number of frequencies: <count> (at most
    // <CKCZT::kMaxPoints>).").
    static void CheckMostFreqs(std::int64_t count);
    Settings GetSettings() const;

    // Borrowed; must outlive the next Compute.
    void SetInputData(const CKCArrayTD* data) { input = data; }
    void SetAutoNumFreqs(bool on) { autoNumFreqs = on; }
    bool GetAutoNumFreqs() const { return autoNumFreqs; }
    void SetAutoRBW(bool on) { autoRBW = on; }
    bool GetAutoRBW() const { return autoRBW; }
    void SetAutoFreqLimits(bool on) { autoFreqLimits = on; }
    bool GetAutoFreqLimits() const { return autoFreqLimits; }
    void SetNumFreqs(int n) { numFreqs = n; }
    int GetNumFreqs() const { return numFreqs; }
    void SetRBW(double value) { rbw = value; }
    double GetRBW() const { return rbw; }
    void SetFreqLimits(double start, double stop)
    {
        startFreq = start;
        stopFreq = stop;
    }
    double GetStartFreq() const { return startFreq; }
    double GetStopFreq() const { return stopFreq; }
    double GetFreqStep() const { return freqStep; }
    double GetActualRBW() const { return actualRBW; }
    // Window length and hop of the last computation.
    int GetWindowLength() const { return windowLength; }
    int GetHop() const { return hop; }

protected:
    CKSegmentSpectrum();

    // Checks the input and settles the limits, the bandwidth, the window
    // length, the frequencies and the segments: 'numSegments' (automatic:
    // 'autoNumSegments') is lowered when the segments would not fit with a
    // hop of at least one sample. Automatic limits are one-sided (0 .. span)
    // for a real input unless 'alwaysTwoSided'.
    void PrepareSegments(bool alwaysTwoSided, int autoNumSegments, int& numSegments);
    // Builds the window and the transform for the settings of PrepareSegments.
    void SetUpTransform();
    // The spectrum of segment k, windowed; numFreqs points, lent.
    const CKComplex* TransformSegment(int k);
    // sum[i] += the power |X[i]|^2 of that spectrum, for numFreqs points.
    void AddSegmentPower(int k, float* sum);
    // Starts loading segment k's samples into the caches without waiting for
    // them: a block fresh from the receiver is in memory, not in a cache, and
    // this way reading the next segment overlaps the transform of this one.
    void PrefetchSegment(int k) const;

    const CKCArrayTD* input = nullptr;
    CKDSPWindow window;

private:
    // Every computation's window.
    static constexpr int kWindowShape = DSPWINDOW_GAUSSIAN_100DB;

    // The settings as a computation settles them for a block, with what
    // follows from them.
    struct Settled {
        Settings settings;
        double freqStep = 0.0;
        double actualRBW = 0.0;
        int windowLength = 0;
    };

    // Manual limits kept inside -fs/2 .. fs/2 (fs above 0).
    static void LimitToBand(double sampleRate, double& startFreq, double& stopFreq);
    // The settings settled against a known block (see PrepareSegments).
    static Settled Settle(const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided);
    static void SettleFreqLimits(Settings& settings, const CKBlockShape& block, bool alwaysTwoSided);
    static void SettleBandwidth(Settled& settled, double sampleRate, int n);
    static void SettleNumFreqs(Settled& settled, double sampleRate);

    bool autoNumFreqs = true;
    bool autoRBW = true;
    bool autoFreqLimits = true;
    int numFreqs = 0;
    double startFreq = 0.0;
    double stopFreq = 0.0;
    double freqStep = 0.0;
    double rbw = 0.0;
    double actualRBW = 0.0;
    int windowLength = 0;
    int hop = 0;
    CKCZT czt;
};
