/*
 * Adds white Gaussian noise to complex samples, with a per-component deviation derived from the
 * level and the sample rate.
 */
#include "dsp/CKCNoiseTD.h"

#include <cmath>

#include "core/CKError.h"
#include "dsp/CKGaussNoise.h"

float CKCNoiseTD::CalcNoiseAmplitude(float leveldBmPerHz, double sampleRate)
{
    // For -30 dBm/Hz at 2 MHz: 10^-6 x 100 x 2e6 x 0.5 = 100, so sigma is 10.
    return static_cast<float>(std::sqrt(std::pow(10.0, (leveldBmPerHz - 30.0) / 10.0) * 100.0 * sampleRate * 0.5));
}

void CKCNoiseTD::AddNoise(CKComplex* data, int n, double sampleRate, float leveldBmPerHz)
{
    try {
        if (!data)
            throw CKError("Null pointer to input array.");
        if (n <= 0)
            throw CKError("Invalid number of points.");
        if (!(sampleRate > 0.0))
            throw CKError("Invalid sample rate.");
        const float sigma = CalcNoiseAmplitude(leveldBmPerHz, sampleRate);
        CKGaussNoise noise;
        for (int i = 0; i < n; i++) {
            float g1, g2;
            noise.NextPair(sigma, &g1, &g2);
            data[i] += CKComplex(g1, g2);
        }
    } catch (CKError& e) {
        e.AddTrace("CKCNoiseTD::AddNoise");
        throw;
    }
}
