/*
 * Transforms each segment of the input in turn and stores its dBm spectrum, stamped with the
 * segment's start time, as one item of the output list; one scratch spectrum is reused for every
 * item.
 */
#include "dsp/CKMultiSpectrum.h"

#include "core/CKArrayMath.h"
#include "core/CKError.h"

void CKMultiSpectrum::Compute()
{
    try {
        PrepareSegments(kAlwaysTwoSided, 0, numSpectra);
        if (!scratch)
            scratch = std::make_unique<CKFArrayFD>();
        GetOutput()->SetNumItems(numSpectra);
        const int numFreqs = GetNumFreqs();
        scratch->SetSize(numFreqs);
        scratch->SetFreqAxis(GetStartFreq(), GetFreqStep());
        scratch->SetRBW(GetActualRBW());
        scratch->SetCenterFreq(input->GetCenterFreq());
        SetUpTransform();
        const double fs = input->GetSampleRate();
        for (int k = 0; k < numSpectra; k++) {
            if (k + 1 < numSpectra)
                PrefetchSegment(k + 1);
            CKArrayMath::LogMagdBm(TransformSegment(k), scratch->GetData(), numFreqs, -200.0f);
            // Segment k starts k hops after the first sample: with a hop of 512 at 1 MHz, segment
            // 3 starts 1.536 ms later.
            scratch->SetTime(input->GetTimeOfFirstSample() + static_cast<double>(k) * GetHop() / fs);
            output->SetItem(k, scratch.get());
        }
    } catch (CKError& e) {
        e.AddTrace("CKMultiSpectrum::Compute");
        throw;
    }
}

CKFArrayFDList* CKMultiSpectrum::GetOutput()
{
    // Created empty on first use, so GetOutput never returns null.
    if (!output)
        output = std::make_unique<CKFArrayFDList>(0);
    return output.get();
}
