// Engine cycles per second with four AD9081 receivers of 2^16 samples each
// from the board emulator (through the real instrument manager thread, to
// plot threads that answer at once), next to the driver's bare reception of
// the same blocks from a second emulator. The two alternate in rounds of
// kCycles, the one that goes first changing from round to round; each
// round's ratio is (engine cycles per second) / (bare receptions per
// second), and the median of the rounds is printed.
//
// In the program the engine runs without a break. Here each side's run
// begins after the same idle time (kQuiet without a block, which the
// paused engine needs to be seen as stopped). The rounds are short enough
// that a change of machine load hits both sides alike.
//
// Each side's cycles are timed twice. At the board: from the first block
// request of the round to its last, the cycles in between as the program
// runs them, one after the other. And from the round's start to its last
// block, as the round's caller sees it: on the engine's side this adds the
// pause the program never makes, the engine and the instrument manager
// waking from idle before the first cycle, and the block reaching the last
// plot, which wakes the bench, after the last; the bare side has none of
// these. The target applies to the first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "app/CWRovanEngineThread.h"
#include "bench/support/CKBenchStats.h"
#include "core/CKUtf8.h"
#include "core/CWUIThread.h"
#include "instrument/CKInstrIIOPolydyne.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "tests/emulator/CKIIOEmulator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSamples = 1 << 16;
constexpr int kReceivers = 4;
constexpr int kCycles = 16;
constexpr int kModelAD9081 = 9;
constexpr const char* kRcvrDevice = "axi-ad9081-rx-hpc";
// No block for this long: the paused engine has ended its last cycle.
constexpr std::chrono::milliseconds kQuiet {20};

CKInstrIIOPolydyneSettings Settings(const CKIIOEmulator& emulator)
{
    CKInstrIIOPolydyneSettings s(4, 4);
    s.applyModel = s.applyConnection = s.applyRcvrs = true;
    s.model = kModelAD9081;
    s.SetIPAddress(CKUtf8::Decode(emulator.HostPort()).c_str());
    s.rcvrNumSamples = kSamples;
    for (int k = 0; k < kReceivers; ++k)
        s.rcvrs[k].on = true;
    return s;
}

// A plot thread that answers every block at once. The one that gets the last
// block of a cycle (set 4's spectrogram) pauses the engine once it has seen
// the cycle the round waits for. The engine hands its blocks over without
// waiting for the plots, so it may have begun its next cycle by then: it
// stops at the end of that one, and the round waits until no block has come
// for a while before the bare receptions run. The waiting bench thread is
// woken only when its wait may end, so that it takes no core from the
// cycles it measures.
class CKBenchPlot : public CWUIThread
{
public:
    CKBenchPlot() : CWUIThread("CKBenchPlot") {}

    // The engine is to pause after n more cycles.
    void PauseAfter(CWUIThread& engine, int n)
    {
        std::lock_guard lock(mutex);
        pauseAt = blocks + n;
        pausing = &engine;
    }
    void WaitForPause()
    {
        std::unique_lock lock(mutex);
        reached.wait(lock, [&] { return blocks >= pauseAt; });
    }
    // Resumes the engine for n more cycles; returns when they are done.
    void RunCycles(CWUIThread& engine, int n)
    {
        PauseAfter(engine, n);
        engine.PutMessage(TQMSG_ENGINE_PAUSE, 0);
        WaitForPause();
    }
    // Returns once no block has come for the given time: the engine has
    // finished the cycle it was in when the pause reached it.
    void WaitQuiet(std::chrono::milliseconds quiet)
    {
        std::unique_lock lock(mutex);
        watchingQuiet = true;
        for (;;) {
            const long seen = blocks;
            if (!reached.wait_for(lock, quiet, [&] { return blocks != seen; }))
                break;
        }
        watchingQuiet = false;
    }

protected:
    void OnMessage(const CWThreadQueueMessage& m) override
    {
        if (m.type != TQMSG_PLOT_CLEAR)
            CWUIThread::OnMessage(m);
    }
    void OnMsgSetParam(CWGetSetData&) override
    {
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            if (++blocks == pauseAt && pausing)
                pausing->PutMessage(TQMSG_ENGINE_PAUSE, 1);
            wake = blocks == pauseAt || watchingQuiet;
        }
        if (wake)
            reached.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable reached;
    long blocks = 0;
    long pauseAt = -1;
    bool watchingQuiet = false;
    CWUIThread* pausing = nullptr;
};

struct EngineRig {
    EngineRig()
    {
        engineBoard.Start();
        // Named as in the program, so that the system's tools tell them apart.
        for (size_t i = 0; i < plots.size(); ++i) {
            plots[i] = std::make_unique<CKBenchPlot>();
            plots[i]->SetThreadName("plot" + std::to_string(i));
            plots[i]->Start();
        }
        CWRovanEnginePeers peers;
        peers.instrMgrThread = &instrMgr;
        for (int k = 0; k < CWRovanEnginePeers::kPlotSets; ++k) {
            peers.plotIQThreads[k] = plots[5 * k].get();
            peers.plotSpectrumThreads[k] = plots[5 * k + 1].get();
            peers.plotPersSpecThreads[k] = plots[5 * k + 2].get();
            peers.plotSpgmThreads[k] = plots[5 * k + 3].get();
            peers.plotCorrThreads[k] = plots[5 * k + 4].get();
        }
        engine = std::make_unique<CWRovanEngineThread>(4, 4, peers);
        instrMgr.SetThreadName("instrmgr");
        engine->SetThreadName("engine");
        instrMgr.Start();
        engine->Start();
        CKInstrIIOPolydyneSettings s = Settings(engineBoard);
        instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&s));
        // Set-up, connection and the first cycles outside the timing; the
        // engine then waits paused.
        LastPlot().PauseAfter(*engine, 3);
        engine->PutMessage(TQMSG_ENGINE_START);
        LastPlot().WaitForPause();
        LastPlot().WaitQuiet(kQuiet);
    }

    ~EngineRig()
    {
        engine->PutMessage(TQMSG_QUIT);
        engine->Join(std::chrono::seconds(10));
        engine.reset();
        instrMgr.PutMessage(TQMSG_QUIT);
        instrMgr.Join(std::chrono::seconds(10));
        for (auto& plot : plots) {
            plot->PutMessage(TQMSG_QUIT);
            plot->Join(std::chrono::seconds(10));
        }
        engineBoard.Stop();
    }

    CKBenchPlot& LastPlot() { return *plots[5 * 3 + 3]; }

    CKIIOEmulator engineBoard {CKIIOBoard::Make(CKIIOFamily::AD9081)};
    CWInstrIIOPolydyneMgrThread instrMgr {4, 4};
    std::vector<std::unique_ptr<CKBenchPlot>> plots = std::vector<std::unique_ptr<CKBenchPlot>>(20);
    std::unique_ptr<CWRovanEngineThread> engine;
};

struct BareRig {
    BareRig()
    {
        board.Start();
        CKInstrIIOPolydyneSettings s = Settings(board);
        driver.SetSettings(&s);
        driver.Receive();
    }
    ~BareRig() { board.Stop(); }

    CKIIOEmulator board {CKIIOBoard::Make(CKIIOFamily::AD9081)};
    CKInstrIIOPolydyne driver {4, 4};
};

// What the process spent from one point to another.
struct Usage {
    Clock::time_point wall;
    double cpuSeconds;
    long switches;

    static Usage Now()
    {
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
        return Usage {Clock::now(), seconds(usage.ru_utime) + seconds(usage.ru_stime),
            usage.ru_nvcsw + usage.ru_nivcsw};
    }
};

// The time from one block request to the next at the board, over the
// first kCycles requests since a round began.
double BoardCycleSeconds(const CKIIOEmulator& board, Clock::time_point roundStart)
{
    std::vector<Clock::time_point> requests;
    for (const Clock::time_point request : board.ReadRequestTimes(kRcvrDevice)) {
        if (request >= roundStart && requests.size() < kCycles)
            requests.push_back(request);
    }
    if (requests.size() < kCycles)
        throw std::runtime_error("the board saw fewer block requests than the round's cycles");
    return std::chrono::duration<double>(requests.back() - requests.front()).count() / (kCycles - 1);
}

// Per cycle (engine) or reception (bare), over one round.
struct PerCycle {
    double seconds;      // from the round's start to its last block
    double boardSeconds; // between block requests at the board
    double cpuSeconds;
    double switches;

    static PerCycle Between(const Usage& from, const Usage& to, const CKIIOEmulator& board)
    {
        return PerCycle {std::chrono::duration<double>(to.wall - from.wall).count() / kCycles,
            BoardCycleSeconds(board, from.wall), (to.cpuSeconds - from.cpuSeconds) / kCycles,
            static_cast<double>(to.switches - from.switches) / kCycles};
    }
};

std::vector<PerCycle> engineRounds;
std::vector<PerCycle> bareRounds;

// kCycles engine cycles; returns once the engine has been quiet for kQuiet.
PerCycle EngineRound(EngineRig& engine)
{
    const Usage start = Usage::Now();
    engine.LastPlot().RunCycles(*engine.engine, kCycles);
    const Usage end = Usage::Now();
    engine.LastPlot().WaitQuiet(kQuiet);
    return PerCycle::Between(start, end, engine.engineBoard);
}

// kCycles bare receptions; returns after the same idle time as EngineRound.
PerCycle BareRound(BareRig& bare)
{
    const Usage start = Usage::Now();
    for (int i = 0; i < kCycles; ++i)
        bare.driver.Receive();
    const Usage end = Usage::Now();
    std::this_thread::sleep_for(kQuiet);
    return PerCycle::Between(start, end, bare.board);
}

std::vector<double> Field(const std::vector<PerCycle>& rounds, double PerCycle::*field)
{
    std::vector<double> values;
    for (const PerCycle& round : rounds)
        values.push_back(round.*field);
    return values;
}

void BM_EngineCycles(benchmark::State& state)
{
    EngineRig engine;
    BareRig bare;
    // The engine rig's set-up ended quiet; the bare one idles alike.
    std::this_thread::sleep_for(kQuiet);
    engineRounds.clear();
    bareRounds.clear();
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engineRounds.push_back(EngineRound(engine));
            bareRounds.push_back(BareRound(bare));
        } else {
            bareRounds.push_back(BareRound(bare));
            engineRounds.push_back(EngineRound(engine));
        }
        engineFirst = !engineFirst;
        state.SetIterationTime(engineRounds.back().seconds);
    }
}

BENCHMARK(BM_EngineCycles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(101);

// The two sides' rates and the median of the rounds' ratios.
void PrintRates(double PerCycle::*field, const char* timing, const char* target)
{
    const std::vector<double> engineTimes = Field(engineRounds, field);
    const std::vector<double> bareTimes = Field(bareRounds, field);
    std::vector<double> ratios;
    for (size_t i = 0; i < engineTimes.size(); ++i)
        ratios.push_back(bareTimes[i] / engineTimes[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("Cycles %s: engine %.1f cycles/s, bare reception %.1f blocks/s (4 receivers x 2^16)\n"
                "  engine / bare rate: median %.3f, range %.3f-%.3f over %zu rounds%s\n",
                timing, 1.0 / Median(engineTimes), 1.0 / Median(bareTimes), Median(ratios), ratios.front(),
                ratios.back(), ratios.size(), target);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!engineRounds.empty()) {
        std::printf("\n");
        PrintRates(&PerCycle::boardSeconds, "timed at the board", " (target >= 0.95)");
        PrintRates(&PerCycle::seconds, "timed from the round's start to its last block", "");
        std::printf("Per cycle (medians): engine %.3f ms CPU, %.1f context switches; "
                    "bare %.3f ms CPU, %.1f context switches\n",
                    1e3 * Median(Field(engineRounds, &PerCycle::cpuSeconds)),
                    Median(Field(engineRounds, &PerCycle::switches)),
                    1e3 * Median(Field(bareRounds, &PerCycle::cpuSeconds)),
                    Median(Field(bareRounds, &PerCycle::switches)));
    }
    benchmark::Shutdown();
    return 0;
}
