/*
 * Runs the segment spectrum's own checks on the dialog's values and turns a thrown CKError into
 * its message, so the dialog refuses what the computation would refuse.
 */
#include "plotting/CWPlotSADlgRecord.h"

#include "core/CKError.h"
#include "dsp/CKAvgSpectrum.h"

std::string CWPlotSADlgRecord::Refusal() const
{
    try {
        CKSegmentSpectrum::CheckSettings(SpectrumSettings(), block, CKAvgSpectrum::kAlwaysTwoSided);
    } catch (const CKError& e) {
        return e.GetMessageUTF8();
    }
    return {};
}

std::string CWPlotSADlgRecord::NumFreqsRefusal(const std::string& typed, bool negative) const
{
    return CKSegmentSpectrum::NumFreqsRefusal(typed, negative, SpectrumSettings(), block).GetMessageUTF8();
}

CKSegmentSpectrum::Settings CWPlotSADlgRecord::SpectrumSettings() const
{
    // The braces fill the settings fields in their declared order, so the field order of
    // CKSegmentSpectrum::Settings must match this list.
    return { autoFreqLimits, startFreq, stopFreq, autoRBW, rbw, autoNumFreqs, numFreqs };
}
