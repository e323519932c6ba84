#pragma once

#include "core/CKCArrayTD.h"
#include "plotting/CWBlockShape.h"
#include "plotting/CWDialogChange.h"

// The corrections that the spectrogram and the persistence window apply alike
// before every computation (both take the values by reference and store the
// corrected ones back), and how both show and take back these limits in their
// settings dialogs.
class CWImagePlotLimits
{
public:
    CWImagePlotLimits() = delete;

    // Frequency limits relative to the block's centre. Automatic: 0 .. span
    // (span above 0) or 0 .. fs/2 for a real block, -span/2 .. +span/2 for a
    // complex block with a span, else -fs/2 .. +fs/2. Manual limits that are
    // not increasing, or not finite numbers, fall back to -fs/2 .. +fs/2.
    static void ResolveFreq(const CWBlockShape& block, bool autoFreq, double& startFreq, double& stopFreq);

    // A power scale narrower than 1 dB, or one with a limit that is not a
    // finite number, becomes -100 .. 0 dBm.
    static void ResolvePowerScale(float& powerMin, float& powerMax);

    // The frequencies, RBW and power scale of a window's settings shown in its
    // dialog record.
    template <class Settings, class Record>
    static void ShowInDialog(const Settings& settings, Record& record)
    {
        record.autoFreq = settings.autoFreq;
        record.startFreq = settings.startFreq;
        record.stopFreq = settings.stopFreq;
        record.autoRBW = settings.autoRBW;
        record.rbw = settings.rbw;
        record.powerMin = settings.powerScaleMin;
        record.powerMax = settings.powerScaleMax;
    }

    // The same taken back from an accepted dialog: frequencies and RBW only
    // when manual and moved by more than 1 Hz, powers by more than 0.01 dB.
    // True when any of them changed.
    template <class Settings, class Record>
    static bool TakeFromDialog(Settings& settings, const Record& accepted)
    {
        bool changed = CWDialogChange::TakeIfDifferent(settings.autoFreq, accepted.autoFreq);
        if (!settings.autoFreq) {
            changed |= CWDialogChange::TakeIfMoved(settings.startFreq, accepted.startFreq, 1.0);
            changed |= CWDialogChange::TakeIfMoved(settings.stopFreq, accepted.stopFreq, 1.0);
        }
        changed |= CWDialogChange::TakeIfDifferent(settings.autoRBW, accepted.autoRBW);
        if (!settings.autoRBW)
            changed |= CWDialogChange::TakeIfMoved(settings.rbw, accepted.rbw, 1.0);
        changed |= CWDialogChange::TakeIfMoved(settings.powerScaleMin, accepted.powerMin, 0.01);
        changed |= CWDialogChange::TakeIfMoved(settings.powerScaleMax, accepted.powerMax, 0.01);
        return changed;
    }
};
