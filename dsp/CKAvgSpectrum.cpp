/*
 * Sums the power of numAvgs prepared segments into a reusable buffer, scales the sum and writes it
 * to the output. The output's grid start is the segment grid's start plus the input's centre
 * frequency, and the output records the RBW and noise bandwidth.
 */
#include "dsp/CKAvgSpectrum.h"

#include "core/CKArrayMath.h"
#include "core/CKError.h"

void CKAvgSpectrum::Compute()
{
    try {
        PrepareSegments(kAlwaysTwoSided, autoNumAvgs ? 100 : 0, numAvgs);
        GetOutput()->Clear();
        SetUpTransform();
        noiseBW = window.ComputeNBW(input->GetSampleRate());
        const int numFreqs = GetNumFreqs();
        // The buffer only grows; just its first numFreqs points are cleared and used.
        if (static_cast<int>(power.size()) < numFreqs)
            power.resize(numFreqs);
        std::fill(power.begin(), power.begin() + numFreqs, 0.0f);
        for (int k = 0; k < numAvgs; k++) {
            // The next segment is prefetched before the current one is added, except after the
            // last.
            if (k + 1 < numAvgs)
                PrefetchSegment(k + 1);
            AddSegmentPower(k, power.data());
        }
        // Example: numAvgs 4 multiplies the sums by 1/400.
        CKArrayMath::ArrayScalarMult(power.data(), 1.0f / (static_cast<float>(numAvgs) * 100.0f), numFreqs);
        output->Set(power.data(), numFreqs, input->GetCenterFreq() + GetStartFreq(), GetFreqStep(), 0.0);
        output->SetRBW(GetActualRBW());
        output->SetNoiseBW(noiseBW);
    } catch (CKError& e) {
        e.AddTrace("CKAvgSpectrum::Compute");
        throw;
    }
}

CKFArrayFD* CKAvgSpectrum::GetOutput()
{
    if (!output)
        output = std::make_unique<CKFArrayFD>();
    return output.get();
}
