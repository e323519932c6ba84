/*
 * Turns two uniform draws from CKRand15 into two Gaussian values with the Box-Muller transform.
 */
#include "dsp/CKGaussNoise.h"

#include <cmath>

#include "dsp/CKRand15.h"

float CKGaussNoise::NextPair(float sigma, float* first, float* second)
{
    constexpr float scale = 1.0f / 32768.0f;
    // A zero draw is retried because log(0) would make the radius infinite.
    float u1;
    do
        u1 = static_cast<float>(CKRand15::Next()) * scale;
    while (u1 == 0.0f);
    const float u2 = static_cast<float>(CKRand15::Next()) * scale;
    const double angle = u2 * 6.28318530718;
    const double r = sigma * std::sqrt(-2.0 * std::log(static_cast<double>(u1)));
    *first = static_cast<float>(r * std::cos(angle));
    *second = static_cast<float>(r * std::sin(angle));
    return *second;
}
