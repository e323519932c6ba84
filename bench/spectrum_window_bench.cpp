// The spectrum window's work for one block, from its arrival to the published
// frame (its reference to the shared block, averaged spectrum with the
// default settings, dBm, trace and notations, the whole plot rendered into a
// 400 x 300 image and handed to the view), against the bare FFTW executions
// of exactly the transforms the window's computation runs for that block, on
// the same thread: per averaged segment, one forward transform of the DFT
// grid's length when the spectrum's grid is a DFT's, else one forward and one
// inverse transform of the chirp-z transform's length; the window's own plans
// (the bench stops if it would need another), out of place on aligned
// buffers, each call on that segment's windowed samples. Every arrival brings
// a block the window has not seen, from a ring larger than the processor's
// caches, as the receiver's blocks come. Target: at most 2.0 times the bare
// transforms. Prints the median times and the median ratio with its spread
// over the rounds.

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <fftw3.h>
#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

#include "bench/support/CKBenchStats.h"
#include "bench/support/CKLatestFrameView.h"
#include "core/CKCArrayTD.h"
#include "dsp/CKCZT.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/CKFFTPlanCache.h"
#include "plotting/CWPlotSAWndw.h"

namespace {

constexpr double kSampleRate = 10e6;
constexpr double kSpan = 8e6;
constexpr int kCanvasWidth = 400;
constexpr int kCanvasHeight = 300;
// The ring of blocks holds at least this many bytes of samples.
constexpr std::int64_t kRingBytes = std::int64_t { 64 } << 20;

using Block = std::shared_ptr<const CKCArrayTD>;

// Noise with a few tones at 2.4 GHz, n samples starting at sample 'first'.
Block NoiseAndTones(int n, std::int64_t first, std::mt19937& random)
{
    auto block = std::make_shared<CKCArrayTD>(n);
    std::normal_distribution<float> noise(0.0f, 1e-3f);
    CKComplex* data = block->GetData();
    for (int i = 0; i < n; i++) {
        const double t = static_cast<double>(first + i) / kSampleRate;
        data[i].Set(0.3 * std::cos(2 * M_PI * 1.1e6 * t) + noise(random),
            0.3 * std::sin(2 * M_PI * 1.1e6 * t) + 0.01 * std::sin(2 * M_PI * -2.3e6 * t) + noise(random));
    }
    block->SetSampleRate(kSampleRate);
    block->SetCenterFreq(2.4e9);
    block->SetSpan(kSpan);
    return block;
}

// Consecutive blocks of one reception, more of them than the caches hold.
class BlockRing
{
public:
    explicit BlockRing(int n)
    {
        std::mt19937 random(5);
        const std::int64_t count = std::max<std::int64_t>(4, kRingBytes / (n * std::int64_t { sizeof(CKComplex) }));
        for (std::int64_t k = 0; k < count; k++)
            blocks.push_back(NoiseAndTones(n, k * n, random));
    }

    const Block& Next()
    {
        next = (next + 1) % blocks.size();
        return blocks[next];
    }

private:
    std::vector<Block> blocks;
    size_t next = 0;
};

std::unique_ptr<CWPlotSAWndw> MakeWindow(const std::shared_ptr<CKLatestFrameView>& view)
{
    auto window = std::make_unique<CWPlotSAWndw>(L"Spectrum 1");
    window->Create(view, { 0, 0, kCanvasWidth, kCanvasHeight });
    CWPlotInput resize;
    resize.type = CWPlotInput::Type::Resize;
    resize.clientSize = QSize(kCanvasWidth, kCanvasHeight);
    resize.canvas = { 0, 0, kCanvasWidth, kCanvasHeight };
    window->OnViewInput(resize);
    return window;
}

// The process's processor time: on a shared machine it counts what the work
// costs, not how long other processes held the cores (the painter's own
// helper threads included).
double ProcessSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Processor seconds per call of work, over a batch of calls.
template <class Work>
double PerCall(int calls, Work&& work)
{
    const double start = ProcessSeconds();
    for (int i = 0; i < calls; i++)
        work();
    return (ProcessSeconds() - start) / calls;
}

// Qt's image fills return with the upper halves of the AVX registers in use,
// and until something clears them SSE-encoded code, FFTW's SSE2 codelets
// among it, runs about three times slower on this machine. Between two
// frames the window's computation clears them (the library routines it calls
// do) before it transforms; the bare transforms start from that same state,
// not from the one the last frame left.
__attribute__((target("avx"))) void ClearUpperVectorHalves()
{
    _mm256_zeroupper();
}

void StartCleanVectorState()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        ClearUpperVectorHalves();
}

// The window fed one block size, from arrival to published frame.
class Window
{
public:
    explicit Window(int n)
        : blocks(n)
        , view(std::make_shared<CKLatestFrameView>())
        , window(MakeWindow(view))
    {
    }

    void Arrive()
    {
        window->SetData(blocks.Next());
        window->ComputeSpectrum();
    }

    void Draw()
    {
        window->DrawPlot();
        benchmark::DoNotOptimize(view->frame.image.constBits());
    }

    // The averaged spectrum alone, as the window runs it, on the next block.
    void Spectrum()
    {
        const Block& block = blocks.Next();
        window->avgSpectrum->SetInputData(block.get());
        window->avgSpectrum->Compute();
    }

    const CKAvgSpectrum& Settled() const { return *window->avgSpectrum; }
    const CKCArrayTD& LastBlock() const { return *window->inputData; }

private:
    BlockRing blocks;
    std::shared_ptr<CKLatestFrameView> view;
    std::unique_ptr<CWPlotSAWndw> window;
};

fftwf_complex* AsFFTW(CKComplex* p)
{
    return reinterpret_cast<fftwf_complex*>(p);
}

// The transforms the window's computation executes for one block, with the
// window's plans: per segment one forward transform of the DFT grid's length
// on a DFT grid, else a forward and an inverse transform of the chirp-z
// transform's length (its kernel is transformed once, when the grids are
// set, not per block). Each call transforms its segment's samples as the
// window weights them (folded onto the DFT's length, or zero-padded to the
// convolution's); the transform's unit-magnitude chirp is left out, as it
// changes no transform's cost.
class BareTransforms
{
public:
    explicit BareTransforms(const Window& window)
    {
        const CKAvgSpectrum& spectrum = window.Settled();
        segments = spectrum.GetNumAvgs();
        CKCZT czt;
        czt.SetTimeParameters(0.0, 1.0 / kSampleRate, spectrum.GetWindowLength());
        czt.SetFreqParameters(spectrum.GetStartFreq(), spectrum.GetFreqStep(), spectrum.GetNumFreqs());
        czt.Initialize(1);
        onDFTGrid = czt.GetDFTLength() > 0;
        length = onDFTGrid ? czt.GetDFTLength() : czt.GetFFTLength();
        inputs = AllocComplexBuffer(static_cast<std::int64_t>(segments) * length);
        output = AllocComplexBuffer(length);
        convolution = AllocComplexBuffer(length);
        WeightSegments(window.LastBlock(), spectrum);
        TakeTheWindowsPlans(spectrum.GetFreqStep());
    }

    void Run()
    {
        StartCleanVectorState();
        for (int k = 0; k < segments; k++) {
            fftwf_execute_dft(forward, AsFFTW(Input(k)), AsFFTW(output.get()));
            if (!onDFTGrid)
                fftwf_execute_dft(inverse, AsFFTW(output.get()), AsFFTW(convolution.get()));
        }
        benchmark::DoNotOptimize(output.get());
        benchmark::DoNotOptimize(convolution.get());
    }

    const char* Kind() const { return onDFTGrid ? "forward DFT-grid" : "chirp-z forward + inverse"; }
    int Length() const { return length; }
    int Segments() const { return segments; }

private:
    CKComplex* Input(int k) const { return inputs.get() + static_cast<std::int64_t>(k) * length; }

    void WeightSegments(const CKCArrayTD& block, const CKAvgSpectrum& spectrum)
    {
        const int windowLength = spectrum.GetWindowLength();
        CKDSPWindow weights;
        weights.SetShape(DSPWINDOW_GAUSSIAN_100DB);
        weights.SetNumPoints(windowLength);
        weights.Make();
        std::fill(inputs.get(), inputs.get() + static_cast<std::int64_t>(segments) * length, CKComplex());
        for (int k = 0; k < segments; k++) {
            const CKComplex* segment = block.GetData() + static_cast<std::int64_t>(k) * spectrum.GetHop();
            CKComplex* in = Input(k);
            for (int n = 0; n < windowLength; n++) {
                const float w = weights.GetValue(n);
                in[n % length] = CKComplex(in[n % length].re + w * segment[n].re, in[n % length].im + w * segment[n].im);
            }
        }
    }

    // The window transforms forward on a DFT grid of a rising frequency
    // step (its kernel's rate is negative), backward on a falling one.
    void TakeTheWindowsPlans(double freqStep)
    {
        CKFFTPlanCache& cache = CKFFTPlanCache::Instance();
        const int before = cache.GetNumPlans();
        const int sign = !onDFTGrid || freqStep > 0.0 ? FFTW_FORWARD : FFTW_BACKWARD;
        forward = cache.GetPlan(length, sign, AsFFTW(Input(0)), AsFFTW(output.get()));
        if (!onDFTGrid)
            inverse = cache.GetPlan(length, FFTW_BACKWARD, AsFFTW(output.get()), AsFFTW(convolution.get()));
        if (!forward || (!onDFTGrid && !inverse) || cache.GetNumPlans() != before) {
            std::fprintf(stderr, "The reference's transforms are not those the window planned.\n");
            std::exit(1);
        }
    }

    int segments = 0;
    bool onDFTGrid = false;
    int length = 0;
    CKComplexBuffer inputs;
    CKComplexBuffer output;
    CKComplexBuffer convolution;
    fftwf_plan forward = nullptr;
    fftwf_plan inverse = nullptr;
};

} // namespace

// The machine is shared, so load comes and goes: the window and the bare
// transforms are timed in processor time in alternating rounds, and the
// median of the per-round ratios is the figure. Columns: the whole way from block to frame;
// of it the arrival (reference to the block, spectrum, dBm, measurement), the
// averaged spectrum alone and the frame (plot rendered and published); the
// bare transforms.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int rounds = 21;
    constexpr int calls = 20;
    std::printf("%-22s %9s %9s %9s %9s %9s %7s\n", "block to frame, us", "total", "arrival", "spectrum", "frame",
        "FFTW", "ratio");
    for (int log2n : { 16, 20 }) {
        Window window(1 << log2n);
        window.Arrive();
        BareTransforms bare(window);
        std::vector<double> totals, arrivals, spectra, frames, transforms, ratios;
        for (int round = 0; round <= rounds; round++) {
            const double arrival = PerCall(calls, [&] { window.Arrive(); });
            const double spectrum = PerCall(calls, [&] { window.Spectrum(); });
            const double frame = PerCall(calls, [&] { window.Draw(); });
            const double total = PerCall(calls, [&] {
                window.Arrive();
                window.Draw();
            });
            const double reference = PerCall(calls, [&] { bare.Run(); });
            if (round == 0) // warm-up
                continue;
            totals.push_back(total);
            arrivals.push_back(arrival);
            spectra.push_back(spectrum);
            frames.push_back(frame);
            transforms.push_back(reference);
            ratios.push_back(total / reference);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("2^%-20d %9.1f %9.1f %9.1f %9.1f %9.1f %7.2f   (%.2f .. %.2f), target <= 2.0\n", log2n,
            Median(totals) * 1e6, Median(arrivals) * 1e6, Median(spectra) * 1e6, Median(frames) * 1e6,
            Median(transforms) * 1e6, Median(ratios), ratios.front(), ratios.back());
        std::printf("%-22s %d segments of %d samples, %s transforms of %d points\n", "", bare.Segments(),
            window.Settled().GetWindowLength(), bare.Kind(), bare.Length());
    }
    return 0;
}
