// One received block of 2^20 samples through the time-domain window, from
// its arrival (SetData of the shared block, as the plot thread receives it)
// to the published frame (DrawPlot: the plot type's
// values, the axes, the decimated traces, the frame handed to a view that
// keeps it as the GUI does), for each plot type at an arranged size
// (320 x 150) and maximised (1760 x 1000).
//
// The reference is the least any window must do with such a block: the
// CKArrayMath conversion of its plot type (the dBm, phase, unwrapped phase
// or derivative loop, or the split into I and Q) straight from the shared
// block, as the window converts it (it keeps the block, copying nothing).
// Before timing, the window's values are checked to be the reference's, bit
// for bit. The two are interleaved call by call, timed in thread CPU time,
// and the figure is the median of the per-round ratios. Targets: at 320 x 150 no
// type but Q vs I above 3x; at 1760 x 1000 the four values against time at
// most 3.5x and I & Q at most 5x. Q vs I draws every segment of the block
// (saturating the picture) and is held to a time instead: at most 15 ms
// per block at 320 x 150 and 100 ms at 1760 x 1000.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/CKBenchStats.h"
#include "bench/support/CKLatestFrameView.h"
#include "core/CKArrayMath.h"
#include "plotting/CWPlotCTDWndw.h"

namespace {

constexpr int kPoints = 1 << 20;
constexpr double kRate = 30.72e6;
constexpr int kQVsI = 4;
constexpr int kIAndQ = 5;

const char* const kTypeNames[CWPlotCTDWndw::kNumPlotTypes]
    = { "log mag", "phase", "unwrapped phase", "deriv unwrapped phase", "Q vs I", "I & Q" };

struct Size {
    int width;
    int height;
};
constexpr Size kSizes[] = { { 320, 150 }, { 1760, 1000 } };

// A received block: a 1.2 MHz tone in noise, 12 dB above it.
std::shared_ptr<const CKCArrayTD> ReceivedBlock()
{
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    std::vector<CKComplex> samples(kPoints);
    for (int k = 0; k < kPoints; ++k) {
        const double phase = 2 * M_PI * 1.2e6 * k / kRate;
        samples[k] = { static_cast<float>(0.4 * std::cos(phase)) + noise(random),
            static_cast<float>(0.4 * std::sin(phase)) + noise(random) };
    }
    auto block = std::make_shared<CKCArrayTD>();
    block->Set(samples.data(), kPoints, kRate, 0.0);
    return block;
}

// The reference work of one plot type into its own buffers.
struct Reference {
    const CKCArrayTD& block;
    std::vector<float> y1 = std::vector<float>(kPoints);
    std::vector<float> y2 = std::vector<float>(kPoints);

    void Run(int type)
    {
        const CKComplex* samples = block.GetData();
        switch (type) {
        case 0:
            CKArrayMath::LogMagdBm(samples, y1.data(), kPoints, -200.0f);
            break;
        case 1:
            CKArrayMath::PhaseDeg(samples, y1.data(), kPoints);
            break;
        case 2:
            CKArrayMath::UnwrapPhaseDeg(samples, y1.data(), kPoints);
            break;
        case 3:
            CKArrayMath::DerivUnwrapPhaseDeg(samples, y1.data(), kPoints, kRate);
            break;
        default:
            CKArrayMath::CopyArray(samples, y1.data(), y2.data(), kPoints);
            break;
        }
        benchmark::DoNotOptimize(y1.data());
        benchmark::DoNotOptimize(y2.data());
    }
};

struct Rounds {
    std::vector<double> ratios;
    std::vector<double> ours;
    std::vector<double> reference;
};

// The CPU time of the calling thread: on a machine shared with other jobs
// it counts only the work itself.
double ThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double Seconds(const std::function<void()>& work)
{
    const double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

struct Case {
    std::shared_ptr<const CKCArrayTD> block;
    int type;
    Size size;
    Rounds rounds;
    bool sameOutput = true;

    bool Large() const { return size.width > 1000; }
    // The ratio not to exceed (0: held to a time instead).
    double TargetRatio() const
    {
        if (type == kQVsI)
            return 0.0;
        return !Large() ? 3.0 : type == kIAndQ ? 5.0 : 3.5;
    }
    double TargetMilliseconds() const { return Large() ? 100.0 : 15.0; }
};

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0;
}

// Whether the window holds the values the reference computed: y (or x and
// y for Q vs I, I and Q for I & Q).
bool SameValues(const CWPlotCTDWndw& window, const Reference& reference, int type)
{
    if (type == kQVsI)
        return SameBits(window.xFloatData[0], reference.y1) && SameBits(window.yFloatData[0], reference.y2);
    if (type == kIAndQ)
        return SameBits(window.yFloatData[0], reference.y1) && SameBits(window.yFloatData[1], reference.y2);
    return SameBits(window.yFloatData[0], reference.y1);
}

void BlockToFrame(benchmark::State& state, Case* c)
{
    auto view = std::make_shared<CKLatestFrameView>();
    CWPlotCTDWndw window;
    window.SetIQNames(true);
    window.Create(view, { 0, 0, c->size.width, c->size.height });
    window.SetPlotType(c->type);
    Reference reference { *c->block };
    // The first block sizes the buffers that every later block reuses.
    window.SetData(c->block);
    window.DrawPlot();
    reference.Run(c->type);
    c->sameOutput = SameValues(window, reference, c->type);
    if (!c->sameOutput) {
        state.SkipWithError("the window's values differ from the reference's");
        return;
    }
    bool oursFirst = true;
    for (auto _ : state) {
        const auto ours = [&] {
            window.SetData(c->block);
            window.DrawPlot();
        };
        const auto theirs = [&] { reference.Run(c->type); };
        double mine;
        double least;
        if (oursFirst) {
            mine = Seconds(ours);
            least = Seconds(theirs);
        } else {
            least = Seconds(theirs);
            mine = Seconds(ours);
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(mine);
        c->rounds.ours.push_back(mine);
        c->rounds.reference.push_back(least);
        c->rounds.ratios.push_back(mine / least);
    }
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const auto block = ReceivedBlock();
    std::vector<std::unique_ptr<Case>> cases;
    for (const Size& size : kSizes) {
        for (int type = 0; type < CWPlotCTDWndw::kNumPlotTypes; ++type) {
            cases.push_back(std::make_unique<Case>(Case { block, type, size, {}, true }));
            const std::string name = "TimeDomain 2^20 " + std::to_string(size.width) + "x"
                + std::to_string(size.height) + ", " + kTypeNames[type];
            benchmark::RegisterBenchmark(name.c_str(), BlockToFrame, cases.back().get())
                ->UseManualTime()
                ->Iterations(15)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n2^20 samples from arrival to published frame; reference: the conversion alone\n");
    std::printf("%-10s %-22s %9s %14s %8s %17s %10s\n", "size", "plot type", "ours ms", "reference ms", "ratio",
        "spread", "target");
    bool met = true;
    for (const auto& c : cases) {
        met = met && c->sameOutput;
        const Rounds& r = c->rounds;
        if (r.ratios.empty())
            continue;
        const auto [lo, hi] = std::minmax_element(r.ratios.begin(), r.ratios.end());
        const double ratio = Median(r.ratios);
        const double ours = 1e3 * Median(r.ours);
        const double targetRatio = c->TargetRatio();
        met = met && (targetRatio > 0 ? ratio <= targetRatio : ours <= c->TargetMilliseconds());
        const std::string size = std::to_string(c->size.width) + "x" + std::to_string(c->size.height);
        char target[32];
        if (targetRatio > 0)
            std::snprintf(target, sizeof target, "%.1fx", targetRatio);
        else
            std::snprintf(target, sizeof target, "%.0f ms", c->TargetMilliseconds());
        std::printf("%-10s %-22s %9.2f %14.2f %7.2fx %7.2fx .. %5.2fx %10s\n", size.c_str(), kTypeNames[c->type],
            ours, 1e3 * Median(r.reference), ratio, *lo, *hi, target);
    }
    std::printf("%s\n", met ? "target met" : "TARGET MISSED");
    benchmark::Shutdown();
    return 0;
}
