#include "plotting/CWPlotSADlgRecord.h"

#include "core/CKError.h"
#include "dsp/CKAvgSpectrum.h"

std::string CWPlotSADlgRecord::Refusal() const
{
    try {
        CKSegmentSpectrum::CheckSettings(
            { autoFreqLimits, startFreq, stopFreq, autoRBW, rbw, autoNumFreqs, numFreqs }, block, CKAvgSpectrum::kAlwaysTwoSided);
    } catch (const CKError& e) {
        return e.GetMessageUTF8();
    }
    return {};
}
