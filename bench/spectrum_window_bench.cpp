// The spectrum window's work for one block, from its arrival to the published
// frame (its reference to the shared block, averaged spectrum with the
// default settings, dBm, trace and notations, the whole plot rendered into a
// 400 x 300 image and handed to the view), against the bare FFTW executions
// of the transforms the window's computation runs, on the same thread: per
// averaged segment, one forward transform of the DFT grid's length when the
// spectrum's grid is a DFT's, else one forward and one inverse transform of
// the chirp-z transform's length; out of place on aligned buffers. Target:
// at most 2.0 times the bare transforms. Prints the median times and the
// median ratio with its spread over the rounds.

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <random>
#include <vector>

#include "bench/support/CKBenchStats.h"
#include "bench/support/CKLatestFrameView.h"
#include "core/CKCArrayTD.h"
#include "dsp/CKCZT.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFTPlanCache.h"
#include "plotting/CWPlotSAWndw.h"

namespace {

constexpr double kSampleRate = 10e6;
constexpr double kSpan = 8e6;
constexpr int kCanvasWidth = 400;
constexpr int kCanvasHeight = 300;

// Noise with a few tones at 2.4 GHz.
std::shared_ptr<const CKCArrayTD> Block(int n)
{
    auto block = std::make_shared<CKCArrayTD>(n);
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 1e-3f);
    CKComplex* data = block->GetData();
    for (int i = 0; i < n; i++) {
        const double t = i / kSampleRate;
        data[i].Set(0.3 * std::cos(2 * M_PI * 1.1e6 * t) + noise(random),
            0.3 * std::sin(2 * M_PI * 1.1e6 * t) + 0.01 * std::sin(2 * M_PI * -2.3e6 * t) + noise(random));
    }
    block->SetSampleRate(kSampleRate);
    block->SetCenterFreq(2.4e9);
    block->SetSpan(kSpan);
    return block;
}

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

// The window fed one block size, from arrival to published frame.
class Window
{
public:
    explicit Window(int n)
        : block(Block(n))
        , view(std::make_shared<CKLatestFrameView>())
        , window(MakeWindow(view))
    {
    }

    void Arrive()
    {
        window->SetData(block);
        window->ComputeSpectrum();
    }

    void Draw()
    {
        window->DrawPlot();
        benchmark::DoNotOptimize(view->frame.image.constBits());
    }

    // The averaged spectrum alone, as the window runs it.
    void Spectrum() { window->avgSpectrum->Compute(); }

    int Segments() const { return window->avgSpectrum->GetNumAvgs(); }

    // The transforms of the spectrum's chirp-z transform: the length of its
    // one FFT on a DFT grid (0 off it) and of its convolution's FFTs.
    std::pair<int, int> TransformLengths() const
    {
        const CKAvgSpectrum& spectrum = *window->avgSpectrum;
        CKCZT czt;
        czt.SetTimeParameters(0.0, 1.0 / kSampleRate, spectrum.GetWindowLength());
        czt.SetFreqParameters(spectrum.GetStartFreq(), spectrum.GetFreqStep(), spectrum.GetNumFreqs());
        czt.Initialize(1);
        return { czt.GetDFTLength(), czt.GetFFTLength() };
    }

private:
    std::shared_ptr<const CKCArrayTD> block;
    std::shared_ptr<CKLatestFrameView> view;
    std::unique_ptr<CWPlotSAWndw> window;
};

// The transforms the window's computation executes for one block: per
// segment one forward transform of the DFT grid's length on a DFT grid, else
// a forward and an inverse transform of the chirp-z transform's length (its
// kernel is transformed once, when the grids are set, not per block).
class BareTransforms
{
public:
    BareTransforms(int segments, std::pair<int, int> lengths)
        : segments(segments)
        , onDFTGrid(lengths.first > 0)
        , length(onDFTGrid ? lengths.first : lengths.second)
        , a(AllocComplexBuffer(length))
        , b(AllocComplexBuffer(length))
    {
        forward = CKFFTPlanCache::Instance().GetPlan(length, FFTW_FORWARD, A(a), A(b));
        inverse = CKFFTPlanCache::Instance().GetPlan(length, FFTW_BACKWARD, A(b), A(a));
        for (int i = 0; i < length; i++)
            a.get()[i].Set(std::cos(0.01 * i * i), std::sin(0.01 * i * i));
    }

    void Run()
    {
        for (int k = 0; k < segments; k++) {
            fftwf_execute_dft(forward, A(a), A(b));
            if (!onDFTGrid)
                fftwf_execute_dft(inverse, A(b), A(a));
        }
        benchmark::DoNotOptimize(a.get());
        benchmark::DoNotOptimize(b.get());
    }

    const char* Kind() const { return onDFTGrid ? "DFT grid" : "chirp-z"; }
    int Length() const { return length; }

private:
    static fftwf_complex* A(const CKComplexBuffer& buffer) { return reinterpret_cast<fftwf_complex*>(buffer.get()); }

    int segments;
    bool onDFTGrid;
    int length;
    CKComplexBuffer a;
    CKComplexBuffer b;
    fftwf_plan forward;
    fftwf_plan inverse;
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
        BareTransforms bare(window.Segments(), window.TransformLengths());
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
        std::printf("%-22s %d segments, %s transforms of %d points\n", "", window.Segments(), bare.Kind(),
            bare.Length());
    }
    return 0;
}
