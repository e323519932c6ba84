#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/CKBlockShape.h"
#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "core/CKError.h"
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

        bool operator==(const Settings&) const = default;
    };

    // The fewest frequencies a fixed number may be.
    static constexpr int kLeastFreqs = 2;

    // The check every computation makes of its settings before it starts,
    // for a block of the given shape (unknown: no block yet; manual limits
    // are then checked as given): manual limits that leave no band once
    // limited to -fs/2 .. fs/2 ("Invalid frequency limits."), a manual RBW
    // not above 0 ("Invalid resolution bandwidth."), a fixed number of
    // frequencies under kLeastFreqs or above what the transform takes (see
    // NumFreqsRefusal), and for a known block, settings whose transform the
    // block cannot run: the transform's own check (CKCZT::CheckTransform) of
    // the segment length and the frequencies the settings give for that
    // block. Automatic limits are one-sided (0 .. span) for a real block
    // unless 'alwaysTwoSided'. Dialogs refuse with it what the computation
    // would refuse.
    static void CheckSettings(const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided);
    // The most frequencies a fixed number may be for a block of this shape:
    // the most the transform takes from the segment length that the
    // settings' bandwidth gives for the block (CKCZT::MostFreqPoints), or,
    // before a block is known, from the shortest segment, 2 points. A larger
    // number passes the check only where its grid is a DFT's.
    static int MostFreqs(const Settings& settings, const CKBlockShape& block);
    // The refusal of a fixed number of frequencies, given as text (a number
    // typed beyond any integer type included): "Invalid number of
    // frequencies." and on the next line "Number of frequencies: <count>
    // (at least 2)." when tooFew, else "... (at most <MostFreqs>).".
    static CKError NumFreqsRefusal(
        const std::string& count, bool tooFew, const Settings& settings, const CKBlockShape& block);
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
    // CheckSettings, then for a block of at least 2 points the settings
    // settled against it (none otherwise), settled once.
    static std::optional<Settled> CheckAndSettle(const Settings& settings, const CKBlockShape& block, bool alwaysTwoSided);
    // "Invalid number of frequencies." and, on the next line, the count and
    // the bound it breaks ("at least 2", "at most <n>").
    static CKError NumFreqsError(const std::string& count, const std::string& bound);
    // Refuses an automatic number of frequencies above CKCZT::kMaxPoints
    // (NumFreqsError with "at most <kMaxPoints>").
    static void CheckMostFreqs(std::int64_t count);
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

    // The last settings that passed the check for a block of this shape,
    // and what they settled to: the blocks of a reception share their
    // shape, so the check runs once per change of settings or shape, not
    // for every block.
    struct CheckedSettings {
        Settings settings;
        CKBlockShape block;
        bool alwaysTwoSided = false;
        Settled settled;
    };
    std::optional<CheckedSettings> lastChecked;
};
