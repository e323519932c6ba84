#pragma once

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"

// Test blocks for the spectrum measurements.

// A complex tone A exp(j 2 pi f t) of n samples at rate fs.
inline std::unique_ptr<CKCArrayTD> ToneBlock(int n, double fs, double f, double amplitude = 1.0)
{
    std::vector<CKComplex> x(n);
    for (int i = 0; i < n; i++) {
        const double phase = 2.0 * M_PI * std::fmod(f * i / fs, 1.0);
        x[i].Set(amplitude * std::cos(phase), amplitude * std::sin(phase));
    }
    auto block = std::make_unique<CKCArrayTD>();
    block->Set(x.data(), n, fs, 0.0);
    return block;
}

// Complex white Gaussian noise with sigma per component (power 2 sigma^2 / 100 W).
inline std::unique_ptr<CKCArrayTD> NoiseBlock(int n, double fs, double sigma, unsigned seed)
{
    std::mt19937 generator(seed);
    std::normal_distribution<double> normal(0.0, sigma);
    std::vector<CKComplex> x(n);
    for (CKComplex& z : x)
        z.Set(normal(generator), normal(generator));
    auto block = std::make_unique<CKCArrayTD>();
    block->Set(x.data(), n, fs, 0.0);
    return block;
}
