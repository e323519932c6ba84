// The image plots next to their references, timed in alternating rounds on
// one thread:
// - the persistence update of a 1760 x 1000 image, 16 spectra per block, in
//   one pass per spectrum against the whole-image steps it replaces (the
//   results are compared bit for bit first);
// - the spectrogram of a 2^20-sample block on a 1760 x 1000 plot (automatic
//   settings) against the same rows computed with bare FFTW transforms
//   (window, chirps, two transforms per row, prepared outside the timing).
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

// The rows of a spectrogram by Bluestein's algorithm straight on FFTW: the
// window and both chirps premultiplied, the convolution chirp transformed
// once, then per row a forward and an inverse transform.
class BareRows
{
public:
    BareRows(int windowLength, int columns, double fs, double startFreq, double freqStep, int shape)
        : f(windowLength)
        , columns(columns)
    {
        length = 1;
        while (length < f + columns - 1)
            length *= 2;
        in = AllocComplexBuffer(length);
        spectrum = AllocComplexBuffer(length);
        transformedChirp = AllocComplexBuffer(length);
        auto* fin = reinterpret_cast<fftwf_complex*>(in.get());
        auto* fspec = reinterpret_cast<fftwf_complex*>(spectrum.get());
        forward = CKFFTPlanCache::Instance().GetPlan(length, FFTW_FORWARD, fin, fspec);
        inverse = CKFFTPlanCache::Instance().GetPlan(length, FFTW_BACKWARD, fspec, fin);

        CKDSPWindow window;
        window.SetShape(shape);
        window.SetNumPoints(f);
        window.Make();
        const double dt = 1.0 / fs;
        const double alpha = M_PI * freqStep * dt;
        inputChirp.resize(f);
        for (int n = 0; n < f; n++) {
            const std::complex<double> c
                = std::polar(1.0, -2 * M_PI * startFreq * dt * n - alpha * double(n) * n) * double(window.GetValue(n));
            inputChirp[n] = std::complex<float>(c);
        }
        outputChirp.resize(columns);
        for (int k = 0; k < columns; k++)
            outputChirp[k] = std::complex<float>(std::polar(1.0 / f, -alpha * double(k) * k));
        std::vector<std::complex<float>> h(length);
        for (int m = 0; m < columns; m++)
            h[m] = std::complex<float>(std::polar(1.0 / length, alpha * double(m) * m));
        for (int m = 1; m < f; m++)
            h[length - m] = std::complex<float>(std::polar(1.0 / length, alpha * double(m) * m));
        std::copy(h.begin(), h.end(), reinterpret_cast<std::complex<float>*>(in.get()));
        fftwf_execute_dft(forward, fin, reinterpret_cast<fftwf_complex*>(transformedChirp.get()));
    }

    void Row(const CKComplex* x, std::complex<float>* out)
    {
        auto* buffer = reinterpret_cast<std::complex<float>*>(in.get());
        auto* spec = reinterpret_cast<std::complex<float>*>(spectrum.get());
        const auto* chirp = reinterpret_cast<const std::complex<float>*>(transformedChirp.get());
        for (int n = 0; n < f; n++)
            buffer[n] = std::complex<float>(x[n].re, x[n].im) * inputChirp[n];
        std::fill(buffer + f, buffer + length, std::complex<float>());
        fftwf_execute_dft(forward, reinterpret_cast<fftwf_complex*>(buffer), reinterpret_cast<fftwf_complex*>(spec));
        for (int i = 0; i < length; i++)
            spec[i] *= chirp[i];
        fftwf_execute_dft(inverse, reinterpret_cast<fftwf_complex*>(spec), reinterpret_cast<fftwf_complex*>(buffer));
        for (int k = 0; k < columns; k++)
            out[k] = buffer[k] * outputChirp[k];
    }

private:
    int f;
    int columns;
    int length;
    CKComplexBuffer in;
    CKComplexBuffer spectrum;
    CKComplexBuffer transformedChirp;
    fftwf_plan forward;
    fftwf_plan inverse;
    std::vector<std::complex<float>> inputChirp;
    std::vector<std::complex<float>> outputChirp;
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
    BareRows bare(f, width, fs, spgm.GetStartFreq(), (spgm.GetStopFreq() - spgm.GetStartFreq()) / (width - 1),
        settings.dspWindow);
    std::vector<std::complex<float>> rows(std::size_t(height) * width);
    const CKComplex* input = model.GetInput().data();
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

    std::vector<double> ours, bareTimes, ratios;
    for (int round = 0; round <= rounds; round++) {
        const double t1 = Seconds([&] { model.Compute(settings, block); });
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
    const Ratio ratio = Summarise(ratios);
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
