// The spectrum window's work for one block, from its arrival to the published
// frame (copy of the block, averaged spectrum with the default settings, dBm,
// trace and notations, the whole plot rendered into a 400 x 300 image and
// handed to the view), against the bare FFTW executions of the same
// transforms on the same thread: the chirp-z transforms' kernel transform
// and, per averaged segment, one forward and one inverse transform of the
// same length, in place on aligned buffers. Target: at most 1.5 times the
// bare transforms. Prints the median times and the median ratio with its
// spread over the rounds.

#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "core/CKCArrayTD.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFTPlanCache.h"
#include "plotting/CWPlotSAWndw.h"
#include "plotting/IPlotView.h"

namespace {

constexpr double kSampleRate = 10e6;
constexpr double kSpan = 8e6;
constexpr int kCanvasWidth = 400;
constexpr int kCanvasHeight = 300;

// Keeps the latest frame, as the view's mailbox does.
class LatestFrameView : public IPlotView
{
public:
    void PublishFrame(CWPlotFrame newFrame) override { frame = std::move(newFrame); }
    void SetVisible(bool) override { }
    void SetGeometry(const CKRect&) override { }
    void SetBounds(const CKRect&) override { }
    void SetToolbarShown(bool) override { }
    void Raise() override { }
    void OpenDialog(int, std::any) override { }
    void AskFileName(int, CWFileDialogRequest) override { }
    void ShowValuePopup(const CWValuePopupState&) override { }
    void HideValuePopup() override { }
    void Print(QPicture, QSize) override { }
    void CopyToClipboard(QPicture, QSize) override { }
    void Dispose() override { }

    CWPlotFrame frame;
};

// Noise with a few tones at 2.4 GHz.
std::unique_ptr<CKCArrayTD> Block(int n)
{
    auto block = std::make_unique<CKCArrayTD>(n);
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

std::unique_ptr<CWPlotSAWndw> MakeWindow(const std::shared_ptr<LatestFrameView>& view)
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

using Clock = std::chrono::steady_clock;

// Seconds per call of work, over a batch of calls.
template <class Work>
double PerCall(int calls, Work&& work)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; i++)
        work();
    return std::chrono::duration<double>(Clock::now() - start).count() / calls;
}

// The window fed one block size, from arrival to published frame.
class Window
{
public:
    explicit Window(int n)
        : block(Block(n))
        , view(std::make_shared<LatestFrameView>())
        , window(MakeWindow(view))
    {
    }

    void Arrive()
    {
        window->SetData(block.get());
        window->ComputeSpectrum();
    }

    void Draw()
    {
        window->DrawPlot();
        benchmark::DoNotOptimize(view->frame.image.constBits());
    }

    int Segments() const { return window->avgSpectrum->GetNumAvgs(); }

private:
    std::unique_ptr<CKCArrayTD> block;
    std::shared_ptr<LatestFrameView> view;
    std::unique_ptr<CWPlotSAWndw> window;
};

// The transforms the window's computation executes for one block of the
// default settings: the kernel's forward transform, then per segment (912
// points onto 501 frequencies) a forward and an inverse transform of 2048
// points.
class BareTransforms
{
public:
    explicit BareTransforms(int segments)
        : segments(segments)
        , work(AllocComplexBuffer(kLength))
        , kernel(AllocComplexBuffer(kLength))
    {
        auto* w = reinterpret_cast<fftwf_complex*>(work.get());
        forward = CKFFTPlanCache::Instance().GetPlan(kLength, FFTW_FORWARD, w, w);
        inverse = CKFFTPlanCache::Instance().GetPlan(kLength, FFTW_BACKWARD, w, w);
        for (int i = 0; i < kLength; i++) {
            work.get()[i].Set(std::cos(0.01 * i * i), std::sin(0.01 * i * i));
            kernel.get()[i] = work.get()[i];
        }
    }

    void Run()
    {
        auto* w = reinterpret_cast<fftwf_complex*>(work.get());
        auto* v = reinterpret_cast<fftwf_complex*>(kernel.get());
        fftwf_execute_dft(forward, v, v);
        for (int k = 0; k < segments; k++) {
            fftwf_execute_dft(forward, w, w);
            fftwf_execute_dft(inverse, w, w);
        }
        benchmark::DoNotOptimize(work.get());
    }

    static constexpr int kLength = 2048;

private:
    int segments;
    CKComplexBuffer work;
    CKComplexBuffer kernel;
    fftwf_plan forward;
    fftwf_plan inverse;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

// The machine is shared, so load comes and goes: the window and the bare
// transforms are timed in alternating rounds, and the median of the
// per-round ratios is the figure.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int rounds = 21;
    constexpr int calls = 20;
    std::printf("%-28s %10s %10s %10s %10s %8s\n", "block to published frame", "total us", "spectrum", "frame",
        "FFTW us", "ratio");
    for (int log2n : { 16, 20 }) {
        Window window(1 << log2n);
        BareTransforms bare(window.Segments());
        std::vector<double> totals, spectra, frames, transforms, ratios;
        for (int round = 0; round <= rounds; round++) {
            const double spectrum = PerCall(calls, [&] { window.Arrive(); });
            const double frame = PerCall(calls, [&] { window.Draw(); });
            const double total = PerCall(calls, [&] {
                window.Arrive();
                window.Draw();
            });
            const double reference = PerCall(calls, [&] { bare.Run(); });
            if (round == 0) // warm-up
                continue;
            totals.push_back(total);
            spectra.push_back(spectrum);
            frames.push_back(frame);
            transforms.push_back(reference);
            ratios.push_back(total / reference);
        }
        std::sort(ratios.begin(), ratios.end());
        std::printf("2^%-26d %10.1f %10.1f %10.1f %10.1f %8.2f   (%.2f .. %.2f), target <= 1.5\n", log2n,
            Median(totals) * 1e6, Median(spectra) * 1e6, Median(frames) * 1e6, Median(transforms) * 1e6,
            Median(ratios), ratios.front(), ratios.back());
    }
    return 0;
}
