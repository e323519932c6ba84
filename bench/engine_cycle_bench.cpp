// Engine cycles per second with four AD9081 receivers of 2^16 samples each
// from the board emulator (through the real instrument manager thread, to
// plot threads that answer at once), next to the driver's bare reception of
// the same blocks from a second emulator.
//
// The figure: both sides run on without a break, as the program runs, in
// windows of kWindow that take turns, the one that goes first changing from
// turn to turn. The engine's rate is taken where its blocks end up, at the
// plot that gets the last block of each cycle, the bare side's when each
// reception returns; both over what comes after the window's first kSettle,
// so that no side's waking from idle counts. Each turn's ratio is
// (engine cycles per second) / (bare receptions per second); the median of
// the turns is printed with their range.
//
// A third side in the same turns takes the engine's first hop alone: the
// receptions asked of an instrument manager thread as the engine asks them,
// the blocks handed to nobody. So the figure splits into what the hop to the
// manager and back costs (manager alone / bare) and what the rest of the
// cycle, the hand-over to the plots above all, costs (engine / manager).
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
#include <functional>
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
constexpr std::chrono::milliseconds kWindow {600};
constexpr std::chrono::milliseconds kSettle {150};
constexpr int kWindowTurns = 31;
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

    void Receive() { driver.Receive(); }

    CKIIOEmulator board {CKIIOBoard::Make(CKIIOFamily::AD9081)};
    CKInstrIIOPolydyne driver {4, 4};
};

// The first of the engine's two hops alone: the bench's thread asks an
// instrument manager thread for each reception and its blocks as the engine
// does (all at once, the manager woken once, the last answer waited for),
// and hands the blocks to nobody.
struct ManagerRig {
    ManagerRig()
    {
        board.Start();
        manager.SetThreadName("instrmgr");
        manager.Start();
        CKInstrIIOPolydyneSettings s = Settings(board);
        manager.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&s));
        Receive();
    }
    ~ManagerRig()
    {
        manager.PutMessage(TQMSG_QUIT);
        manager.Join(std::chrono::seconds(10));
        board.Stop();
    }

    void Receive()
    {
        CWPostedGet acquired = manager.PostGetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, false);
        std::vector<CWPostedGet> blocks;
        for (int k = 0; k < kReceivers; ++k)
            blocks.push_back(manager.PostGetParam(INSTRMGR_PARAM_RCVR_DATA, k, false));
        manager.WakeOwner();
        blocks.back().WaitForAnswer();
        acquired.TakeBool();
        for (CWPostedGet& block : blocks) {
            if (!block.TakeRecord<std::shared_ptr<const CKCArrayTD>>(GSD_TYPE_CARRAYTD_PTR))
                throw std::runtime_error("the instrument manager answered no block");
        }
    }

    CKIIOEmulator board {CKIIOBoard::Make(CKIIOFamily::AD9081)};
    CWInstrIIOPolydyneMgrThread manager {4, 4};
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

template <class Rig>
void ReceiveUntil(Rig& rig, Clock::time_point until, std::vector<Clock::time_point>& ends)
{
    while (Clock::now() < until) {
        rig.Receive();
        ends.push_back(Clock::now());
    }
}

// Receptions (bare, or through the manager) as EngineWindow's cycles; then
// the same idle time.
template <class Rig>
PerCycle ReceptionWindow(Rig& rig)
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
        rig.Receive();
    const Usage to = Usage::Now();
    std::this_thread::sleep_for(kQuiet);
    return ShortRound(from, to, rig.board);
}

// One measure (a window or a round) of each side, per turn.
using Turns = std::vector<std::vector<PerCycle>>;

Turns windows;
Turns shortRounds;

// Runs each side's measure in turn, the one that goes first changing from
// one turn to the next.
void Rotate(benchmark::State& state, Turns& turns, const std::vector<std::function<PerCycle()>>& measures)
{
    turns.clear();
    for (size_t first = 0; state.KeepRunning(); first = (first + 1) % measures.size()) {
        std::vector<PerCycle> turn(measures.size());
        for (size_t i = 0; i < measures.size(); ++i) {
            const size_t side = (first + i) % measures.size();
            turn[side] = measures[side]();
        }
        turns.push_back(turn);
        state.SetIterationTime(turn[0].seconds);
    }
}

enum Side { kEngine, kBare, kManager };

// The rigs' set-ups end quiet; the measures begin after the same idle time.
void BM_EngineRunningOn(benchmark::State& state)
{
    EngineRig engine;
    BareRig bare;
    ManagerRig manager;
    std::this_thread::sleep_for(kQuiet);
    Rotate(state, windows,
        {[&] { return EngineWindow(engine); }, [&] { return ReceptionWindow(bare); },
            [&] { return ReceptionWindow(manager); }});
}

void BM_EngineShortRounds(benchmark::State& state)
{
    EngineRig engine;
    BareRig bare;
    std::this_thread::sleep_for(kQuiet);
    Rotate(state, shortRounds, {[&] { return EngineShortRound(engine); }, [&] { return BareShortRound(bare); }});
}

BENCHMARK(BM_EngineRunningOn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kWindowTurns);
BENCHMARK(BM_EngineShortRounds)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kShortRounds);

std::vector<double> Field(const Turns& turns, Side side, double PerCycle::*field)
{
    std::vector<double> values;
    for (const std::vector<PerCycle>& turn : turns)
        values.push_back(turn[side].*field);
    return values;
}

// The rate of one side over another's: the median of the turns' ratios and
// their range.
void PrintRatio(const Turns& turns, Side side, Side over, const char* what, const char* target)
{
    std::vector<double> ratios;
    for (const std::vector<PerCycle>& turn : turns)
        ratios.push_back(turn[over].seconds / turn[side].seconds);
    std::sort(ratios.begin(), ratios.end());
    std::printf("  %s: median %.3f, range %.3f-%.3f over %zu turns%s\n", what, Median(ratios), ratios.front(),
        ratios.back(), ratios.size(), target);
}

// A side's rate and what it spent per cycle (medians).
void PrintSide(const Turns& turns, Side side, const char* name)
{
    std::printf("  %-20s %6.1f cycles/s, %.3f ms CPU and %.1f context switches per cycle\n", name,
        1.0 / Median(Field(turns, side, &PerCycle::seconds)), 1e3 * Median(Field(turns, side, &PerCycle::cpuSeconds)),
        Median(Field(turns, side, &PerCycle::switches)));
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (!windows.empty()) {
        std::printf("\nRunning on, the engine timed at the last plot (4 receivers x 2^16):\n");
        PrintSide(windows, kEngine, "engine");
        PrintSide(windows, kManager, "manager alone");
        PrintSide(windows, kBare, "bare reception");
        PrintRatio(windows, kEngine, kBare, "engine / bare rate (the figure)", " (target >= 0.95)");
        PrintRatio(windows, kManager, kBare, "hop to the instrument manager: manager alone / bare", "");
        PrintRatio(windows, kEngine, kManager, "hand-over to the plots: engine / manager alone", "");
    }
    if (!shortRounds.empty()) {
        std::printf("\nShort rounds of %d cycles after %lld ms idle, timed at the board:\n", kShortCycles,
            static_cast<long long>(kQuiet.count()));
        PrintSide(shortRounds, kEngine, "engine");
        PrintSide(shortRounds, kBare, "bare reception");
        PrintRatio(shortRounds, kEngine, kBare, "engine / bare rate", "");
    }
    benchmark::Shutdown();
    return 0;
}
