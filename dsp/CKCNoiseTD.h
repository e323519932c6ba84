#pragma once

#include "core/CKCArrayTD.h"

// Complex white Gaussian noise of a level in dBm/Hz: a sample z carries
// |z|^2 / 100 W, and the power over the sample rate is split equally between
// I and Q.
class CKCNoiseTD : public CKCArrayTD
{
public:
    void SetLevel(float leveldBmPerHz) { level = leveldBmPerHz; }
    float GetLevel() const { return level; }

    // Adds noise of the level to the n samples in place.
    static void AddNoise(CKComplex* data, int n, double sampleRate, float leveldBmPerHz);
    // The standard deviation of each component:
    // sqrt(10^((level - 30) / 10) x 100 x sampleRate x 0.5).
    static float CalcNoiseAmplitude(float leveldBmPerHz, double sampleRate);

private:
    float level = -145.0f;
};
