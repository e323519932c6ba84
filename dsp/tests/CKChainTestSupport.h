#pragma once

#include <cmath>
#include <algorithm>
#include <complex>
#include <memory>
#include <random>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"

// Helpers shared by the tests of the filters, rate changers and the chain.
namespace chaintest {

inline std::vector<CKComplex> RandomSignal(int n, unsigned seed)
{
    // A fixed seed makes each call with the same n and seed give the same samples; each part is
    // drawn from a unit normal.
    std::mt19937 rng(seed);
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::vector<CKComplex> x(n);
    for (auto& v : x)
        v = CKComplex(normal(rng), normal(rng));
    return x;
}

// amplitude x exp(j 2 pi f i / fs).
inline std::vector<CKComplex> Tone(int n, double f, double fs, double amplitude = 1.0)
{
    std::vector<CKComplex> x(n);
    for (int i = 0; i < n; i++) {
        const double phase = 2.0 * M_PI * f * i / fs;
        x[i] = CKComplex(static_cast<float>(amplitude * std::cos(phase)), static_cast<float>(amplitude * std::sin(phase)));
    }
    return x;
}

// y[j] = sum_k h[k] x[(R j - c + k) mod n] in double precision.
inline std::vector<std::complex<double>> CircularFilter(const std::vector<CKComplex>& x, const float* h, int numTaps, int R = 1)
{
    const long long n = static_cast<long long>(x.size());
    // c centres the taps on each output. With 5 taps, c is 2, so y[j] reads x[R j - 2] to x[R j +
    // 2].
    const int c = numTaps / 2;
    std::vector<std::complex<double>> y(n / R);
    for (long long j = 0; j < n / R; j++) {
        std::complex<double> sum = 0.0;
        for (int k = 0; k < numTaps; k++) {
            // In C++, % keeps the sign of a negative left side, so n is added and the remainder
            // taken again. With n = 8 and R j - c + k = -2, -2 % 8 is -2, and (-2 + 8) % 8 is 6.
            const long long index = (((R * j - c + k) % n) + n) % n;
            sum += static_cast<double>(h[k]) * std::complex<double>(x[index].re, x[index].im);
        }
        y[j] = sum;
    }
    return y;
}

inline std::complex<double> ToDouble(const CKComplex& v)
{
    return { v.re, v.im };
}

inline std::complex<double> ToDouble(const std::complex<double>& v)
{
    return v;
}

// Largest |a[i] - b[i]| for i < n.
template <class B>
double MaxDiff(const CKComplex* a, const B& b, size_t n)
{
    double worst = 0.0;
    for (size_t i = 0; i < n; i++)
        worst = std::max(worst, std::abs(ToDouble(a[i]) - ToDouble(b[i])));
    return worst;
}

inline std::unique_ptr<CKCArrayTD> MakeArray(const std::vector<CKComplex>& x, double fs, double t0 = 0.0,
    double centre = 0.0, double span = 0.0)
{
    auto a = std::make_unique<CKCArrayTD>();
    a->Set(x.data(), static_cast<int>(x.size()), fs, t0);
    a->SetCenterFreq(centre);
    a->SetSpan(span);
    return a;
}

} // namespace chaintest
