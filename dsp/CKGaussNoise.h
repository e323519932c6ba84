#pragma once

// Pairs of independent Gaussian values by the Box-Muller method, from the
// calling thread's 15-bit generator (CKRand15). No state of its own.
class CKGaussNoise
{
public:
    // Two values of standard deviation sigma into first and second; returns
    // the second.
    float NextPair(float sigma, float* first, float* second);
};
