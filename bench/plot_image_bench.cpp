// The image plots next to their references, timed in alternating rounds on
// one thread:
// - the persistence update of a 1760 x 1000 image, 16 spectra per block, in
//   one pass per spectrum against the whole-image steps it replaces (the
//   results are compared bit for bit first);
// - the spectrogram of a 2^20-sample block on a 1760 x 1000 plot (automatic
//   settings) against the same rows computed with bare FFTW transforms (one
//   per row, window and plan prepared outside the timing), and the time to
//   draw its image.
// Prints the median of the per-round ratios with their spread.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <random>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/CKFFTPlanCache.h"
#include "plotting/CWPersBitmap.h"
#include "plotting/CWPlotSpgm.h"
#include "plotting/CWPlotSpgmSettings.h"
#include "plotting/tests/CWPersBitmapLiteral.h"

namespace {

constexpr int width = 1760;
constexpr int height = 1000;
constexpr int rounds = 15;

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Ratio {
    double median;
    double low;
    double high;
};

Ratio Summarise(std::vector<double> ratios)
{
    std::sort(ratios.begin(), ratios.end());
    return { ratios[ratios.size() / 2], ratios.front(), ratios.back() };
}

// ---- persistence ----

// 16 spectra per block: noise around -90 dBm with a tone that wanders.
std::vector<std::vector<float>> Spectra(int blocks)
{
    std::mt19937 random(11);
    std::normal_distribution<float> noise(-90.0f, 4.0f);
    std::vector<std::vector<float>> spectra(blocks * 16, std::vector<float>(width));
    for (std::size_t k = 0; k < spectra.size(); k++) {
        for (float& v : spectra[k])
            v = noise(random);
        spectra[k][(300 + 7 * k) % width] = -20.0f;
    }
    return spectra;
}

bool Persistence()
{
    std::vector<std::uint32_t> colors(256);
    for (int i = 0; i < 256; i++)
        colors[i] = 0x010101u * i;
    const std::vector<std::vector<float>> spectra = Spectra(rounds + 1);
    CWPersBitmap fused;
    fused.SetColors(colors.data());
    fused.SetSize(width, height);
    CWPersBitmapLiteral literal(width, height);

    std::vector<double> fusedTimes, literalTimes, ratios;
    for (int block = 0; block <= rounds; block++) {
        const double t1 = Seconds([&] {
            for (int k = 0; k < 16; k++)
                fused.NewData(spectra[block * 16 + k].data(), width, 0.0f, -120.0f);
            fused.UpdateImage();
        });
        const double t2 = Seconds([&] {
            for (int k = 0; k < 16; k++)
                literal.NewData(spectra[block * 16 + k].data(), 0.0f, -120.0f, fused.decay, fused.gain, colors.data());
        });
        if (fused.GetPersistence() != literal.persistence || fused.GetCounts() != literal.counts
            || fused.GetPixels() != literal.pixels) {
            std::printf("persistence: the one-pass update differs from the whole-image steps\n");
            return false;
        }
        if (block == 0) // warm-up
            continue;
        fusedTimes.push_back(t1);
        literalTimes.push_back(t2);
        ratios.push_back(t2 / t1);
    }
    std::sort(fusedTimes.begin(), fusedTimes.end());
    std::sort(literalTimes.begin(), literalTimes.end());
    const Ratio ratio = Summarise(ratios);
    std::printf("persistence %dx%d, 16 spectra per block: one pass %.2f ms, whole-image steps %.2f ms, "
                "speed-up %.1f (%.1f .. %.1f), target >= 10, results identical\n",
        width, height, fusedTimes[fusedTimes.size() / 2] * 1e3, literalTimes[literalTimes.size() / 2] * 1e3,
        ratio.median, ratio.low, ratio.high);
    return true;
}

// ---- spectrogram ----

// The rows of a spectrogram straight on FFTW. The automatic columns span the
// band in W - 1 equal steps, a DFT grid: each row is its windowed segment
// (no longer than W - 1 samples here),
// times (-1)^n to start the grid at -fs/2, zero-padded to W - 1 points and
// transformed once; the last column repeats the first.
class BareRows
{
public:
    BareRows(int windowLength, int columns, int shape)
        : f(windowLength)
        , length(columns - 1)
        , buffer(AllocComplexBuffer(length))
        , weights(windowLength)
    {
        auto* data = reinterpret_cast<fftwf_complex*>(buffer.get());
        plan = CKFFTPlanCache::Instance().GetPlan(length, FFTW_FORWARD, data, data);
        CKDSPWindow window;
        window.SetShape(shape);
        window.SetNumPoints(f);
        window.Make();
        for (int n = 0; n < f; n++)
            weights[n] = window.GetValue(n) * (n % 2 == 0 ? 1.0f : -1.0f) / f;
    }

    void Row(const CKComplex* x, std::complex<float>* out)
    {
        auto* data = reinterpret_cast<std::complex<float>*>(buffer.get());
        for (int n = 0; n < f; n++)
            data[n] = std::complex<float>(x[n].re * weights[n], x[n].im * weights[n]);
        std::fill(data + f, data + length, std::complex<float>());
        fftwf_execute_dft(plan, reinterpret_cast<fftwf_complex*>(data), reinterpret_cast<fftwf_complex*>(data));
        std::copy(data, data + length, out);
        out[length] = data[0];
    }

private:
    int f;
    int length;
    CKComplexBuffer buffer;
    std::vector<float> weights;
    fftwf_plan plan;
};

bool Spectrogram()
{
    const double fs = 30.72e6;
    const int n = 1 << 20;
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 0.01f);
    std::vector<CKComplex> samples(n);
    for (int i = 0; i < n; i++) {
        const double phase = 2 * M_PI * std::fmod(3.1e6 * i / fs, 1.0);
        samples[i] = CKComplex(float(std::cos(phase)) + noise(random), float(std::sin(phase)) + noise(random));
    }
    CKCArrayTD block;
    block.Set(samples.data(), n, fs, 0.0);

    CWPlotSpgmSettings settings;
    CWPlotSpgm model;
    model.SetNumPoints(height, width);
    model.Compute(settings, block);
    const CKAltTDSpgm& spgm = model.GetSpgm();
    const int f = spgm.GetWindowLength();
    const int g = spgm.GetTimeStepIncrement();
    BareRows bare(f, width, settings.dspWindow);
    std::vector<std::complex<float>> rows(std::size_t(height) * width);
    const std::vector<CKComplex> padded = model.GetInput();
    const CKComplex* input = padded.data();
    auto reference = [&] {
        for (int r = 0; r < height; r++)
            bare.Row(input + std::size_t(r) * g, rows.data() + std::size_t(r) * width);
    };
    reference();
    // The same cells on both sides, to single precision of the peak.
    const CKComplex* cells = model.GetSpgm().GetRowPtr(0);
    float peak = 0.0f, worst = 0.0f;
    for (std::size_t i = 0; i < rows.size(); i++) {
        peak = std::max(peak, std::abs(rows[i]));
        worst = std::max(worst, std::abs(rows[i] - std::complex<float>(cells[i].re, cells[i].im)));
    }
    if (!(worst <= 1e-4f * peak)) {
        std::printf("spectrogram: the bare rows differ from the computed ones (%g of the peak)\n", worst / peak);
        return false;
    }

    std::vector<double> ours, bareTimes, ratios, draws;
    for (int round = 0; round <= rounds; round++) {
        const double t1 = Seconds([&] { model.Compute(settings, block); });
        draws.push_back(Seconds([&] { model.DrawSpgm(); }));
        const double t2 = Seconds(reference);
        benchmark::DoNotOptimize(rows.data());
        if (round == 0)
            continue;
        ours.push_back(t1);
        bareTimes.push_back(t2);
        ratios.push_back(t1 / t2);
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bareTimes.begin(), bareTimes.end());
    std::sort(draws.begin(), draws.end());
    const Ratio ratio = Summarise(ratios);
    std::printf("spectrogram image (dBm and colours of every cell): %.2f ms\n", draws[draws.size() / 2] * 1e3);
    std::printf("spectrogram 2^20 samples, %dx%d, window %d, step %d: compute %.2f ms, bare FFTW rows %.2f ms, "
                "ratio %.2f (%.2f .. %.2f), target <= 1.5\n",
        width, height, f, g, ours[ours.size() / 2] * 1e3, bareTimes[bareTimes.size() / 2] * 1e3, ratio.median,
        ratio.low, ratio.high);
    return true;
}

} // namespace

int main()
{
    const bool persistence = Persistence();
    const bool spectrogram = Spectrogram();
    return persistence && spectrogram ? 0 : 1;
}
