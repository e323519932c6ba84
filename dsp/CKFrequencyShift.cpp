/*
 * Shifts a waveform in frequency by multiplying each sample by a rotating phasor. The array
 * overload checks the input's fields and runs the raw overload, which sizes the output and fills
 * its samples. It then copies the timing, the span and the new centre frequency onto the output.
 */
#include "dsp/CKFrequencyShift.h"

#include <algorithm>
#include <cmath>

#include "core/CKError.h"

namespace {

// The phasor is set exactly at every block start and stepped from there by
// exact powers of the rotation, so rounding cannot build up.
constexpr int blockLength = 100;

} // namespace

void CKFrequencyShift::Compute(const CKCArrayTD* input, double shiftHz)
{
    try {
        if (!input || !input->GetData())
            throw CKError("Null pointer to input data.");
        if (input->GetNumPoints() <= 0)
            throw CKError("Invalid number of input points.");
        if (!(input->GetSampleRate() > 0.0))
            throw CKError("Invalid sample rate.");
        Compute(input->GetData(), input->GetNumPoints(), input->GetSampleRate(), shiftHz);
        output->SetTimeOfFirstSample(input->GetTimeOfFirstSample());
        output->SetCenterFreq(input->IsComplex() ? input->GetCenterFreq() - shiftHz : -shiftHz);
        output->SetSpan(input->GetSpan());
    } catch (CKError& e) {
        e.AddTrace("CKFrequencyShift::Compute");
        throw;
    }
}

void CKFrequencyShift::Compute(const CKComplex* data, int n, double sampleRate, double shiftHz)
{
    try {
        if (!data)
            throw CKError("Null pointer to input data.");
        if (n <= 0)
            throw CKError("Invalid number of input points.");
        if (!(sampleRate > 0.0))
            throw CKError("Invalid sample rate.");
        if (!output)
            output = std::make_unique<CKCArrayTD>();
        output->SetSize(n);
        output->SetIsComplex(true);
        output->SetSampleRate(sampleRate);

        // Phase advance per sample in radians; 1 kHz at 100 kHz gives 2 pi / 100, about 0.0628.
        const double step = shiftHz * 6.28318530718 / sampleRate;
        double stepRe[blockLength], stepIm[blockLength];
        // Entry t holds the rotation by t + 1 steps, so sample b + t gets phase (b + t + 1) x
        // step.
        for (int t = 0; t < blockLength; t++) {
            stepRe[t] = std::cos(step * (t + 1));
            stepIm[t] = std::sin(step * (t + 1));
        }
        CKComplex* out = output->GetData();
        for (int b = 0; b < n; b += blockLength) {
            // Each block's anchor is computed directly from b, not carried over from the block
            // before.
            const double anchorRe = std::cos(b * step);
            const double anchorIm = std::sin(b * step);
            // The last block may be short: 250 points give blocks of 100, 100 and 50.
            const int count = std::min(blockLength, n - b);
            for (int t = 0; t < count; t++) {
                // Anchor and step are multiplied in double and rounded to float once per sample.
                const float re = static_cast<float>(anchorRe * stepRe[t] - anchorIm * stepIm[t]);
                const float im = static_cast<float>(anchorRe * stepIm[t] + anchorIm * stepRe[t]);
                const CKComplex x = data[b + t];
                out[b + t] = CKComplex(x.re * re - x.im * im, x.re * im + x.im * re);
            }
        }
    } catch (CKError& e) {
        e.AddTrace("CKFrequencyShift::Compute");
        throw;
    }
}
