// Engine cycles per second with four AD9081 receivers of 2^16 samples each
// from the board emulator (through the real instrument manager thread, to
// plot threads that answer at once), next to the driver's bare reception of
// the same blocks from a second emulator.
//
// The figure: both sides run on without a break, as the program runs, in
// windows of kWindow that alternate, the one that goes first changing from
// pair to pair. The engine's rate is taken where its blocks end up, at the
// plot that gets the last block of each cycle, the bare side's when each
// reception returns; both over what comes after the window's first kSettle,
// so that neither side's waking from idle counts. Each pair's ratio is
// (engine cycles per second) / (bare receptions per second); the median of
// the pairs is printed with their range.
//
// Besides, short rounds of kShortCycles after kQuiet of idle, each side
// timed at the board from the first block request of the round to its last.
// A round that short catches the cycles before the bare side has gained
// what running on gives it, so its ratio reads higher than the figure.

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
constexpr int kModelAD9081 = 9;
constexpr const char* kRcvrDevice = "axi-ad9081-rx-hpc";
// No block for this long: the paused engine has ended its last cycle.
constexpr std::chrono::milliseconds kQuiet {20};
// The continuous windows, and the part of each left out of its rate.
constexpr std::chrono::milliseconds kWindow {1500};
constexpr std::chrono::milliseconds kSettle {300};
constexpr int kWindowPairs = 15;
constexpr int kShortCycles = 16;
constexpr int kShortRounds = 41;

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
// block of a cycle (set 4's spectrogram) notes when each block came while
// the bench records, and pauses the engine once it has seen the cycle a
// short round waits for. The engine hands its blocks over without waiting
// for the plots, so it may have begun its next cycle by then: it stops at
// the end of that one, and the bench waits until no block has come for a
// while before the bare receptions run. The waiting bench thread is woken
// only when its wait may end, so that it takes no core from the cycles it
// measures.
class CKBenchPlot : public CWUIThread
{
public:
    CKBenchPlot() : CWUIThread("CKBenchPlot") { arrivals.reserve(1 << 16); }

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
    // Notes the time of every block from now on.
    void Record()
    {
        std::lock_guard lock(mutex);
        arrivals.clear();
        recording = true;
    }
    std::vector<Clock::time_point> StopRecording()
    {
        std::lock_guard lock(mutex);
        recording = false;
        return arrivals;
    }

protected:
    void OnMessage(const CWThreadQueueMessage& m) override
    {
        if (m.type != TQMSG_PLOT_CLEAR)
            CWUIThread::OnMessage(m);
    }
    void OnMsgSetParam(CWGetSetData&) override
    {
        const Clock::time_point now = Clock::now();
        bool wake = false;
        {
            std::lock_guard lock(mutex);
            if (recording)
                arrivals.push_back(now);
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
    bool recording = false;
    std::vector<Clock::time_point> arrivals;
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

// Per cycle (engine) or reception (bare), over a window or a round.
struct PerCycle {
    double seconds;
    double cpuSeconds;
    double switches;
};

// The cycles that ended between two points of a window: the time from the
// first of them to the last over their count, what the process spent on them.
PerCycle Between(const std::vector<Clock::time_point>& ends, const Usage& from, const Usage& to)
{
    const auto first = std::lower_bound(ends.begin(), ends.end(), from.wall);
    const auto last = std::upper_bound(first, ends.end(), to.wall);
    const long cycles = last - first;
    if (cycles < 3)
        throw std::runtime_error("a window saw too few cycles");
    return PerCycle {std::chrono::duration<double>(*(last - 1) - *first).count() / (cycles - 1),
        (to.cpuSeconds - from.cpuSeconds) / cycles, static_cast<double>(to.switches - from.switches) / cycles};
}

// The engine runs on for kWindow, its rate taken after the first kSettle;
// returns once it has been quiet for kQuiet.
PerCycle EngineWindow(EngineRig& rig)
{
    CKBenchPlot& last = rig.LastPlot();
    const Clock::time_point start = Clock::now();
    last.Record();
    rig.engine->PutMessage(TQMSG_ENGINE_PAUSE, 0);
    std::this_thread::sleep_until(start + kSettle);
    const Usage from = Usage::Now();
    std::this_thread::sleep_until(start + kWindow);
    const Usage to = Usage::Now();
    rig.engine->PutMessage(TQMSG_ENGINE_PAUSE, 1);
    last.WaitQuiet(kQuiet);
    return Between(last.StopRecording(), from, to);
}

void ReceiveUntil(BareRig& rig, Clock::time_point until, std::vector<Clock::time_point>& ends)
{
    while (Clock::now() < until) {
        rig.driver.Receive();
        ends.push_back(Clock::now());
    }
}

// Bare receptions as EngineWindow's cycles; then the same idle time.
PerCycle BareWindow(BareRig& rig)
{
    std::vector<Clock::time_point> ends;
    ends.reserve(1 << 16);
    const Clock::time_point start = Clock::now();
    ReceiveUntil(rig, start + kSettle, ends);
    const Usage from = Usage::Now();
    ReceiveUntil(rig, start + kWindow, ends);
    const Usage to = Usage::Now();
    std::this_thread::sleep_for(kQuiet);
    return Between(ends, from, to);
}

// The time from one block request to the next at the board, over the
// first kShortCycles requests since a round began.
double BoardCycleSeconds(const CKIIOEmulator& board, Clock::time_point roundStart)
{
    std::vector<Clock::time_point> requests;
    for (const Clock::time_point request : board.ReadRequestTimes(kRcvrDevice)) {
        if (request >= roundStart && requests.size() < kShortCycles)
            requests.push_back(request);
    }
    if (requests.size() < kShortCycles)
        throw std::runtime_error("the board saw fewer block requests than the round's cycles");
    return std::chrono::duration<double>(requests.back() - requests.front()).count() / (kShortCycles - 1);
}

PerCycle ShortRound(const Usage& from, const Usage& to, const CKIIOEmulator& board)
{
    return PerCycle {BoardCycleSeconds(board, from.wall), (to.cpuSeconds - from.cpuSeconds) / kShortCycles,
        static_cast<double>(to.switches - from.switches) / kShortCycles};
}

// kShortCycles engine cycles; returns once the engine has been quiet for kQuiet.
PerCycle EngineShortRound(EngineRig& rig)
{
    const Usage from = Usage::Now();
    rig.LastPlot().RunCycles(*rig.engine, kShortCycles);
    const Usage to = Usage::Now();
    rig.LastPlot().WaitQuiet(kQuiet);
    return ShortRound(from, to, rig.engineBoard);
}

// kShortCycles bare receptions; returns after the same idle time.
PerCycle BareShortRound(BareRig& rig)
{
    const Usage from = Usage::Now();
    for (int i = 0; i < kShortCycles; ++i)
        rig.driver.Receive();
    const Usage to = Usage::Now();
    std::this_thread::sleep_for(kQuiet);
    return ShortRound(from, to, rig.board);
}

// The engine's and the bare side's figures of one way of timing them.
struct Sides {
    std::vector<PerCycle> engine;
    std::vector<PerCycle> bare;
};

Sides windows;
Sides shortRounds;

// Runs the two sides' measures in turn, the one that goes first changing
// from one turn to the next.
template <class EngineMeasure, class BareMeasure>
void Alternate(benchmark::State& state, Sides& sides, EngineMeasure engineMeasure, BareMeasure bareMeasure)
{
    EngineRig engine;
    BareRig bare;
    // The engine rig's set-up ended quiet; the bare one idles alike.
    std::this_thread::sleep_for(kQuiet);
    sides = Sides {};
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            sides.engine.push_back(engineMeasure(engine));
            sides.bare.push_back(bareMeasure(bare));
        } else {
            sides.bare.push_back(bareMeasure(bare));
            sides.engine.push_back(engineMeasure(engine));
        }
        engineFirst = !engineFirst;
        state.SetIterationTime(sides.engine.back().seconds);
    }
}

void BM_EngineRunningOn(benchmark::State& state)
{
    Alternate(state, windows, EngineWindow, BareWindow);
}

void BM_EngineShortRounds(benchmark::State& state)
{
    Alternate(state, shortRounds, EngineShortRound, BareShortRound);
}

BENCHMARK(BM_EngineRunningOn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowPairs);
BENCHMARK(BM_EngineShortRounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kShortRounds);

std::vector<double> Field(const std::vector<PerCycle>& measures, double PerCycle::*field)
{
    std::vector<double> values;
    for (const PerCycle& measure : measures)
        values.push_back(measure.*field);
    return values;
}

// The two sides' rates, the median of the turns' ratios with their range,
// and what each side spent per cycle.
void PrintRates(const Sides& sides, const char* timing, const char* target)
{
    if (sides.engine.empty())
        return;
    const std::vector<double> engineTimes = Field(sides.engine, &PerCycle::seconds);
    const std::vector<double> bareTimes = Field(sides.bare, &PerCycle::seconds);
    std::vector<double> ratios;
    for (size_t i = 0; i < engineTimes.size(); ++i)
        ratios.push_back(bareTimes[i] / engineTimes[i]);
    std::sort(ratios.begin(), ratios.end());
    std::printf("\n%s:\n  engine %.1f cycles/s, bare reception %.1f blocks/s (4 receivers x 2^16)\n"
                "  engine / bare rate: median %.3f, range %.3f-%.3f over %zu turns%s\n"
                "  per cycle (medians): engine %.3f ms CPU, %.1f context switches; "
                "bare %.3f ms CPU, %.1f context switches\n",
        timing, 1.0 / Median(engineTimes), 1.0 / Median(bareTimes), Median(ratios), ratios.front(), ratios.back(),
        ratios.size(), target, 1e3 * Median(Field(sides.engine, &PerCycle::cpuSeconds)),
        Median(Field(sides.engine, &PerCycle::switches)), 1e3 * Median(Field(sides.bare, &PerCycle::cpuSeconds)),
        Median(Field(sides.bare, &PerCycle::switches)));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    PrintRates(windows, "Running on, engine timed at the last plot (the figure)", " (target >= 0.95)");
    PrintRates(shortRounds, "Short rounds of 16 cycles after 20 ms idle, timed at the board", "");
    benchmark::Shutdown();
    return 0;
}
