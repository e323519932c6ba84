/*
 * Moves settings between the window and its dialog record, and prepares the segment-spectrum
 * settings for a block. Correct writes its corrections back into the object it runs on. Refusal
 * therefore runs it on a throwaway copy built from the dialog's values, then applies the
 * spectrum's own check to the result, so the dialog refuses exactly what a computation would.
 */
#include "plotting/CWPlotPersSpecSettings.h"

#include <algorithm>

#include "core/CKError.h"
#include "dsp/CKMultiSpectrum.h"
#include "plotting/CWImagePlotLimits.h"

CWPlotPersSpecDlgRecord CWPlotPersSpecSettings::ToDialog() const
{
    CWPlotPersSpecDlgRecord record;
    CWImagePlotLimits::ShowInDialog(*this, record);
    record.overlay = overlaySpectrum;
    record.numSpectra = numSpectra;
    record.persistenceType = persistenceType;
    return record;
}

bool CWPlotPersSpecSettings::FromDialog(const CWPlotPersSpecDlgRecord& accepted)
{
    // The frequency, RBW and power values and the change test come from CWImagePlotLimits; the
    // fields below never count as a change.
    const bool changed = CWImagePlotLimits::TakeFromDialog(*this, accepted);
    numSpectra = accepted.numSpectra;
    persistenceType = accepted.persistenceType;
    overlaySpectrum = accepted.overlay;
    return changed;
}

CKSegmentSpectrum::Settings CWPlotPersSpecSettings::Correct(const CWBlockShape& block, int columns)
{
    CKSegmentSpectrum::Settings spectra;
    // The limits are resolved here, so the spectrum always receives explicit ones.
    spectra.autoFreqLimits = false;
    spectra.startFreq = startFreq;
    spectra.stopFreq = stopFreq;
    CWImagePlotLimits::ResolveFreq(block, autoFreq, spectra.startFreq, spectra.stopFreq);
    // With automatic frequencies the resolved limits go only to the spectrum; Compute later stores
    // what the spectrum used.
    if (!autoFreq) {
        startFreq = spectra.startFreq;
        stopFreq = spectra.stopFreq;
    }
    // Written as !(rbw > 0.0) so that zero, negative values and NaN all fall back to automatic.
    if (!autoRBW && !(rbw > 0.0))
        autoRBW = true;
    spectra.autoRBW = autoRBW;
    spectra.rbw = rbw;
    // For example, 0 becomes 1 and 10000 becomes 4096.
    numSpectra = std::clamp(numSpectra, 1, maxNumSpectra);
    spectra.autoNumFreqs = false;
    // One frequency per image column, never chosen automatically.
    spectra.numFreqs = columns;
    return spectra;
}

std::string CWPlotPersSpecSettings::Refusal(const CWPlotPersSpecDlgRecord& accepted)
{
    // Before the first block there is nothing to check against, so nothing is refused.
    if (!accepted.block.Known())
        return {};
    CWPlotPersSpecSettings trial;
    trial.autoFreq = accepted.autoFreq;
    trial.startFreq = accepted.startFreq;
    trial.stopFreq = accepted.stopFreq;
    trial.autoRBW = accepted.autoRBW;
    trial.rbw = accepted.rbw;
    trial.numSpectra = accepted.numSpectra;
    try {
        CKSegmentSpectrum::CheckSettings(trial.Correct(accepted.block, accepted.columns), accepted.block, CKMultiSpectrum::kAlwaysTwoSided);
    } catch (const CKError& e) {
        return e.GetMessageUTF8();
    }
    return {};
}
