// The twenty plot threads fed as a run feeds them: four receiver channels of
// 2^16 samples, each block shared with its channel's time domain,
// persistence, spectrogram, spectrum and find-signal plot through the
// engine's own hand-over (CWRovanBlockHandOver: a posted set per plot, waited
// for only when that plot has not yet taken its previous block, after every
// other plot has its block; the plots woken together at the start of the next
// cycle, where the engine wakes them), all twenty visible at 320 x 150. The figure is
// the set's blocks per second (cycles of twenty blocks) against the blocks
// per second of the slowest plot kind fed alone on its own thread, both
// measured in the same run in alternating rounds. The threads overlap, so the
// set should run almost as fast as its slowest member: target at least 0.8,
// and at least 0.8 of the ceiling the cores this process may use (its
// affinity mask) put on the ratio (the cycle's work spread over those cores).
// Prints the medians, the median ratio with its spread over the rounds, that
// ceiling, and the CPU time the set used per cycle with the cores it kept
// busy (fewer than the mask allows when other programs load those cores).
// Beside it, the share of the cores' time the same twenty plots turn into
// work when each is fed on its own, without the cycle (the next block as
// soon as it has taken the one before), against that share in the cycle:
// what the cores deliver, and what waiting for each cycle's slowest plot
// costs.
// A round runs long enough that starting the set and letting it finish (the
// plots' last blocks, then one waiting get to each plot) weigh little against
// its steady rate.

#include <QGuiApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "app/CWRovanBlockHandOver.h"
#include "bench/support/CKAffinityCores.h"
#include "bench/support/CKBenchStats.h"
#include "core/CKCArrayTD.h"
#include "core/CWAnswerSignal.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWUIPlotCorrThread.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgmThread.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChannels = 4;
constexpr int kKinds = 5;
constexpr int kSamples = 1 << 16;
enum { kTimeDomain, kPersSpec, kSpgm, kSpectrum, kFind };
const char* const kKindNames[kKinds] { "time domain", "persistence", "spectrogram", "spectrum", "find signal" };

// The spectrum window numbers its parameters apart from the other plots.
int IdOf(int kind, int spectrumId, int plotId)
{
    return kind == kSpectrum ? spectrumId : plotId;
}

int InputId(int kind)
{
    return IdOf(kind, SPECTRUM_PARAM_INPUT_DATA, PLOT_PARAM_INPUT_DATA);
}

int VisibleId(int kind)
{
    return IdOf(kind, SPECTRUM_PARAM_VISIBLE, PLOT_PARAM_VISIBLE);
}

// A plot thread of the kind, visible, its canvas 320 x 150 as its view would
// report it.
std::unique_ptr<CWUIPlotThread> VisiblePlot(int kind)
{
    std::unique_ptr<CWUIPlotThread> thread;
    switch (kind) {
    case kTimeDomain:
        thread = std::make_unique<CWUIPlotIQThread>(L"Time Domain 1", nullptr);
        break;
    case kPersSpec:
        thread = std::make_unique<CWUIPlotPersSpecThread>(L"Persistence Spectrum 1", nullptr);
        break;
    case kSpgm:
        thread = std::make_unique<CWUIPlotSpgmThread>(L"Spectrogram 1", nullptr);
        break;
    case kSpectrum:
        thread = std::make_unique<CWUIPlotSpectrumThread>(L"Spectrum 1", nullptr);
        break;
    default:
        thread = std::make_unique<CWUIPlotCorrThread>(L"Find Signal 1", nullptr);
    }
    thread->Start();
    CWPlotInput resize;
    resize.type = CWPlotInput::Type::Resize;
    resize.clientSize = QSize(320, 150);
    resize.canvas = { 0, 0, 320, 150 };
    thread->Inbox()->Post(resize);
    thread->SetParam(VisibleId(kind), true);
    return thread;
}

// Noise with a tone, different per channel.
std::shared_ptr<const CKCArrayTD> Block(int channel)
{
    auto block = std::make_shared<CKCArrayTD>(kSamples);
    unsigned state = 12345u + channel;
    for (int i = 0; i < kSamples; ++i) {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float>(state >> 16) / 65536.0f - 0.5f;
        const double phase = 2 * M_PI * 0.1 * (channel + 1) * i;
        block->GetData()[i] = { static_cast<float>(100 * std::cos(phase)) + noise,
            static_cast<float>(100 * std::sin(phase)) - noise };
    }
    block->SetSampleRate(20e6);
    block->SetCenterFreq(2.4e9);
    return block;
}

// Waits until the thread has done everything sent to it (the get is served
// after the work of the last set).
void Settle(CWUIPlotThread& thread, int kind)
{
    bool visible = false;
    thread.GetParam(VisibleId(kind), visible);
}

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double SecondsPer(int calls, const std::function<void()>& work, const std::function<void()>& settle)
{
    const auto start = Clock::now();
    for (int i = 0; i < calls; ++i)
        work();
    settle();
    return std::chrono::duration<double>(Clock::now() - start).count() / calls;
}

// Feeds every plot of the set on its own, without the cycle: each gets its
// next block as soon as it has taken the one before (the same slack as in
// the hand-over), for about duration. Returns the blocks each plot was
// given and, through elapsed, the time until all had done them.
std::vector<int> FeedFreely(const std::vector<CWUIPlotThread*>& plots, const std::vector<int>& kinds,
    const std::vector<std::shared_ptr<const CKCArrayTD>>& plotBlocks, std::chrono::duration<double> duration,
    double& elapsed)
{
    const auto signal = std::make_shared<CWAnswerSignal>();
    std::vector<CWPostedSet> last(plots.size());
    std::vector<int> given(plots.size(), 0);
    const auto start = Clock::now();
    while (Clock::now() - start < duration) {
        const std::uint64_t rings = signal->Rings();
        bool posted = false;
        for (size_t p = 0; p < plots.size(); ++p) {
            if (last[p].RingWhenAnswered(signal))
                continue;
            last[p].Wait();
            last[p] = plots[p]->PostSetParam(InputId(kinds[p]), 0, plotBlocks[p]);
            ++given[p];
            posted = true;
        }
        if (!posted)
            signal->WaitPast(rings);
    }
    for (size_t p = 0; p < plots.size(); ++p) {
        last[p].Wait();
        Settle(*plots[p], kinds[p]);
    }
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return given;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    constexpr int rounds = 11;
    constexpr int calls = 200;

    std::array<std::shared_ptr<const CKCArrayTD>, kChannels> blocks;
    for (int channel = 0; channel < kChannels; ++channel)
        blocks[channel] = Block(channel);
    std::array<std::unique_ptr<CWUIPlotThread>, kKinds> alone;
    std::array<std::array<std::unique_ptr<CWUIPlotThread>, kKinds>, kChannels> set;
    for (int kind = 0; kind < kKinds; ++kind) {
        alone[kind] = VisiblePlot(kind);
        for (int channel = 0; channel < kChannels; ++channel)
            set[channel][kind] = VisiblePlot(kind);
    }

    std::vector<CWUIPlotThread*> setPlots;
    std::vector<int> setKinds;
    std::vector<std::shared_ptr<const CKCArrayTD>> setBlocks;
    for (int channel = 0; channel < kChannels; ++channel)
        for (int kind = 0; kind < kKinds; ++kind) {
            setPlots.push_back(set[channel][kind].get());
            setKinds.push_back(kind);
            setBlocks.push_back(blocks[channel]);
        }
    const unsigned cores = AffinityCores();

    std::array<std::vector<double>, kKinds> aloneTimes;
    std::vector<double> cycleTimes, slowestTimes, ratios, cycleCpu, busyCores, freeShares, cycleShares;
    std::array<double, kKinds> roundAlone {};
    for (int round = 0; round <= rounds; ++round) {
        double slowest = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            CWUIPlotThread& thread = *alone[kind];
            CWPostedSet last;
            const double t = SecondsPer(
                calls,
                [&] {
                    last.Wait();
                    last = thread.PostSetParam(InputId(kind), 0, blocks[0]);
                },
                [&] {
                    last.Wait();
                    Settle(thread, kind);
                });
            roundAlone[kind] = t;
            if (round > 0)
                aloneTimes[kind].push_back(t);
            slowest = std::max(slowest, t);
        }
        CWRovanBlockHandOver handOver;
        const double cpuBefore = CpuSeconds();
        const double cycle = SecondsPer(
            calls,
            [&] {
                handOver.HandOverKept();
                for (int channel = 0; channel < kChannels; ++channel)
                    for (int kind = 0; kind < kKinds; ++kind)
                        handOver.Give(*set[channel][kind], InputId(kind), blocks[channel]);
            },
            [&] {
                handOver.CollectAll();
                for (int channel = 0; channel < kChannels; ++channel)
                    for (int kind = 0; kind < kKinds; ++kind)
                        Settle(*set[channel][kind], kind);
            });
        const double cpu = (CpuSeconds() - cpuBefore) / calls;
        double elapsed = 0;
        const std::vector<int> given
            = FeedFreely(setPlots, setKinds, setBlocks, std::chrono::duration<double>(cycle * calls), elapsed);
        // Both shares weigh the blocks done at this round's times alone.
        double freeWork = 0;
        for (size_t p = 0; p < setPlots.size(); ++p)
            freeWork += given[p] * roundAlone[setKinds[p]];
        double cycleWork = 0;
        for (int kind = 0; kind < kKinds; ++kind)
            cycleWork += kChannels * roundAlone[kind];
        if (round == 0) // warm-up
            continue;
        freeShares.push_back(freeWork / (elapsed * cores));
        cycleShares.push_back(cycleWork / (cycle * cores));
        cycleCpu.push_back(cpu);
        busyCores.push_back(cpu / cycle);
        cycleTimes.push_back(cycle);
        slowestTimes.push_back(slowest);
        ratios.push_back(slowest / cycle);
    }

    std::printf("2^16 samples per block, plots 320 x 150, blocks per second (median of %d rounds)\n", rounds);
    for (int kind = 0; kind < kKinds; ++kind)
        std::printf("  %-12s alone      %8.1f\n", kKindNames[kind], 1.0 / Median(aloneTimes[kind]));
    std::printf("  slowest alone           %8.1f\n", 1.0 / Median(slowestTimes));
    std::printf("  all 20 (per plot)       %8.1f\n", 1.0 / Median(cycleTimes));
    // The set cannot beat its work spread over the cores the process may
    // use: that bounds the ratio however well the threads overlap.
    double work = 0;
    for (int kind = 0; kind < kKinds; ++kind)
        work += kChannels * Median(aloneTimes[kind]);
    const double ceiling = std::min(1.0, Median(slowestTimes) * cores / work);
    std::printf("work of one cycle %.2f ms on %u cores (affinity): the ratio cannot exceed %.2f\n", work * 1e3, cores,
        ceiling);
    std::printf("all 20 used %.2f ms of CPU per cycle, %.2f of the %u cores busy\n", Median(cycleCpu) * 1e3,
        Median(busyCores), cores);
    std::printf("fed freely, without the cycle, the 20 plots turn %.2f of the cores' time into work; in the cycle "
                "%.2f\n",
        Median(freeShares), Median(cycleShares));
    std::sort(ratios.begin(), ratios.end());
    std::printf("ratio all 20 / slowest alone %.2f   (%.2f .. %.2f), %.2f of the ceiling; target >= 0.8\n",
        Median(ratios), ratios.front(), ratios.back(), Median(ratios) / ceiling);

    for (auto& thread : alone)
        thread->PutMessage(TQMSG_QUIT);
    for (auto& row : set)
        for (auto& thread : row)
            thread->PutMessage(TQMSG_QUIT);
    for (auto& thread : alone)
        thread->Join(std::chrono::seconds(30));
    for (auto& row : set)
        for (auto& thread : row)
            thread->Join(std::chrono::seconds(30));
    return 0;
}
