#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <sys/syscall.h>
#include <unistd.h>

#include "app/CWRovanEngineParams.h"
#include "app/CWRovanEngineThread.h"
#include "app/tests/CWRovanEngineStandIns.h"
#include "core/CKAppSettings.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Texts = std::vector<std::string>;

// The error a Start must report when the instrument settings switch on no transmitter and no
// receiver.
constexpr const char* kNothingActive = "No transmitters or receivers are active. At least one must be active.";
// Reported when the receiver block is not longer than the find-signal file: with a 1000-sample
// file, 1000-sample blocks fail and 1001-sample blocks run.
constexpr const char* kFindTooShort =
    "The input number of samples is <= the number of samples in the find signal input file.\n"
    "Please increase the number of input samples.";
// The stack frames every error raised inside a run step ends with; a test prefixes the frame that
// threw, such as the waiting GetParam when the instrument fails.
constexpr const char* kStepTrace =
    "CWRovanEngine::Execute\nCWRovanEngineThread::OnMsgEngineContinue\nCWRovanEngineThread::OnIdle\n";

// Entries the engine makes while it waits (requests) or from its own thread
// (main-window posts) come in a fixed order across all threads; what it only
// posts to another thread's queue, blocks for the plots included, is recorded
// whenever that thread gets to it.
bool IsPosted(const std::string& text)
{
    // Examples: "instr CONNECT" and "TD1 DATA 1000" count as posted, "instr ACQUIRE_NOW" and "main
    // CLEAR" do not. Connect and disconnect are messages to the instrument's queue, not waiting
    // requests, so they are the only instr entries with no fixed place.
    return text == "instr CONNECT" || text == "instr DISCONNECT"
        || (!text.starts_with("main") && !text.starts_with("instr") && !text.starts_with("data")
            && !text.starts_with("multi"));
}

// The index of the first entry equal to text (entries.size() when none).
size_t FirstOf(const std::vector<CWRovanEngineTrace::Entry>& entries, const std::string& text)
{
    // Subtracting iterators gives the index; a missing text yields end minus begin, the size, so a
    // caller checking "after x" with greater-than must also check less-than-size to know the text
    // was there.
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.text == text; })
        - entries.begin();
}

// Keeps the texts that pass keep, in trace order.
Texts Of(const std::vector<CWRovanEngineTrace::Entry>& entries, const std::function<bool(const std::string&)>& keep)
{
    Texts texts;
    for (const auto& e : entries) {
        if (keep(e.text))
            texts.push_back(e.text);
    }
    return texts;
}

// Joins the parts in the order given.
Texts Concat(std::initializer_list<Texts> parts)
{
    Texts all;
    for (const Texts& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The four plot sets of receiver k (0-based) with a block of n samples.
Texts PlotSets(int k, int n)
{
    // Example: PlotSets(1, 500) gives "TD2 DATA 500", "Spectrum2 DATA 500", "Pers2 DATA 500" and
    // "Spgm2 DATA 500"; find-signal plots are left out.
    Texts texts;
    for (const char* kind : {"TD", "Spectrum", "Pers", "Spgm"})
        texts.push_back(kind + std::to_string(k + 1) + " DATA " + std::to_string(n));
    return texts;
}

// A chain that only adjusts gain; 6.0206 dB is 20·log10(2), so it doubles sample amplitudes, as
// the processing test checks.
CKSampleRateMgrSettings GainOf(float dB)
{
    CKSampleRateMgrSettings s;
    s.gainAdjustOn = true;
    s.gainDB = dB;
    return s;
}

// The engine thread with stand-ins for every peer: transmitter 0 and
// receivers 0 and 1 on, blocks of 1000 samples, files of 500.
class EngineHarness
{
public:
    // Runs after every member is built, engine included, so the queue-count lambda refers to a
    // live engine; the instrument settings are set before its thread starts so its first answer
    // already holds them.
    EngineHarness()
    {
        trace.engineQueueCount = [this] { return engine.GetCount(); };
        instr.settings.xmtrs[0].on = true;
        instr.settings.rcvrs[0].on = true;
        instr.settings.rcvrs[1].on = true;
        // Peers start before the engine so nothing the engine asks for waits on a thread that is
        // not running.
        for (CWUIThread* peer : std::initializer_list<CWUIThread*> {&instr, &multi, &data})
            EXPECT_TRUE(peer->Start());
        EXPECT_TRUE(engine.Start());
    }

    ~EngineHarness()
    {
        trace.Release();
        engine.PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(engine.Join(10s));
    }

    // Called from the engine's initializer; it works only because every member it reads is
    // declared above engine.
    CWRovanEnginePeers Peers()
    {
        CWRovanEnginePeers peers;
        peers.instrMgrThread = &instr;
        peers.multiDataMgrThread = &multi;
        peers.dataMgrThread = &data;
        plots.Fill(peers);
        peers.mainWindow = sink;
        return peers;
    }

    // param carries the pause flag (1 pause, 0 resume) or a settings pointer for save and recall.
    void Post(int type, std::uint64_t param = 0) { EXPECT_TRUE(engine.PutMessage(type, param)); }
    // A waiting request answered on the engine thread, so it sees the state between messages.
    int State()
    {
        int state = 0;
        engine.GetParam(ENGINE_PARAM_STATE, 0, state);
        return state;
    }
    // Each cycle asks for one acquisition, so the acquire count is the number of cycles begun.
    int Cycles() const { return trace.Count("instr ACQUIRE_NOW"); }
    bool WaitCycles(int n) { return trace.WaitForCount("instr ACQUIRE_NOW", n); }
    // The engine receives the address of this by-value copy; the copy lives until SetParam
    // returns.
    void SetChain(int paramId, int index, CKSampleRateMgrSettings settings)
    {
        engine.SetParam(paramId, index, static_cast<void*>(&settings));
    }
    // Waits until the engine has stopped.
    bool WaitStopped()
    {
        // Polls every millisecond for up to ten seconds, since the stop finishes on the engine
        // thread.
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            if (State() == ENGINE_STATE_STOPPED)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    bool WaitError()
    {
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            // Errors arrive through the presenter from the engine thread, so they are polled for
            // as well.
            if (!presenter.Errors().empty())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    // Pauses at the end of cycle n: the pause arrives while the engine
    // acquires that cycle's blocks.
    void PauseInCycle(int n)
    {
        // Holding the nth acquire keeps the engine inside cycle n's request; the pause posted
        // meanwhile queues behind that step, so the engine stops after exactly n cycles.
        trace.HoldAt("instr ACQUIRE_NOW", n);
        Post(TQMSG_ENGINE_START);
        ASSERT_TRUE(trace.WaitHeld());
        Post(TQMSG_ENGINE_PAUSE, 1);
        trace.Release();
    }
    // Once the engine is held (see CWRovanEngineTrace::HoldAt): before()
    // runs; the engine then finishes its step and posts its next continue,
    // and during() runs while that continue waits in the queue.
    void AroundNextContinue(const std::function<void()>& before, const std::function<void()>& during)
    {
        // before() runs while the engine thread is still parked inside the held request.
        ASSERT_TRUE(trace.WaitHeld());
        before();
        // entered tells the test the engine thread has reached its inbox; proceed keeps it parked
        // there.
        std::promise<void> entered, proceed;
        std::shared_future<void> gate = proceed.get_future().share();
        // Runs on the engine thread after it has posted its next continue, so anything during()
        // posts lands behind that continue.
        engine.PostToUIInbox([&entered, gate] {
            entered.set_value();
            gate.wait();
        });
        trace.Release();
        // If the engine never reaches the inbox within ten seconds, during() is skipped but
        // proceed is still set so the engine is not left parked.
        const bool busy = entered.get_future().wait_for(10s) == std::future_status::ready;
        if (busy)
            during();
        proceed.set_value();
        EXPECT_TRUE(busy);
    }
    // Long enough for many cycles had the engine gone on.
    static void Linger() { std::this_thread::sleep_for(100ms); }

    // Fails the run if a test hangs for a minute.
    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    // Built before the engine and destroyed after it, so every waiting request from the test
    // thread is treated as a worker's.
    CWRovanEngineNoGUIThread noGUIThread;
    CWRovanEngineTrace trace;
    std::shared_ptr<CWRovanEngineTraceSink> sink = std::make_shared<CWRovanEngineTraceSink>(trace);
    CWRovanEngineStandInInstr instr {trace};
    CWRovanEngineStandInData multi {true, trace};
    CWRovanEngineStandInData data {false, trace};
    CWRovanEngineStandInPlots plots {trace};
    CWRovanEngineThread engine {4, 4, Peers()};
};

TEST(CWRovanEngineThread, WholeRunInOrder)
{
    EngineHarness h;
    h.Post(TQMSG_ENGINE_START);
    // Three cycles prove the loop repeats; the count at the end may be higher since Stop arrives
    // later.
    ASSERT_TRUE(h.WaitCycles(3));
    h.Post(TQMSG_ENGINE_STOP);
    ASSERT_TRUE(h.WaitStopped());
    ASSERT_TRUE(h.trace.WaitForCount("instr DISCONNECT", 1));
    // The plots take their clear messages in their own time.
    ASSERT_TRUE(h.trace.WaitFor([](const auto& all) {
        // Four plot sets of five kinds give twenty clears, all posted at Start.
        return Of(all, [](const std::string& t) { return IsPosted(t) && t.ends_with(" CLEAR"); }).size() == 20;
    }));
    const auto entries = h.trace.Entries();

    // Transmitter 0 is on, so its file's info and samples are read and sent before transmission;
    // the connect is posted, so it has no place here.
    const Texts start = {"instr SETTINGS", "main CLEAR", "multi FILE_INFO 0", "instr MODEL", "main STATUS 0 FMCOMMS3",
        "multi READ 0", "instr XMTR_DATA 0", "instr TRANSMIT_NOW", "instr CONNECTION",
        "main STATUS 1 LAN:192.168.2.1"};
    const Texts cycle = {"instr ACQUIRE_NOW", "instr RCVR_DATA 0", "instr RCVR_DATA 1"};
    // Taken from the trace, as more cycles can run before Stop is seen.
    const int cycles = h.Cycles();
    Texts expected = start;
    for (int c = 0; c < cycles; ++c)
        expected = Concat({expected, cycle});
    // The stop clears the status bar last.
    expected.push_back("main CLEAR");
    EXPECT_EQ(Of(entries, [](const std::string& t) { return !IsPosted(t); }), expected);

    // The instrument manager's own queue keeps connect and disconnect in place.
    Texts instr = {"instr SETTINGS", "instr MODEL", "instr CONNECT", "instr XMTR_DATA 0", "instr TRANSMIT_NOW",
        "instr CONNECTION"};
    for (int c = 0; c < cycles; ++c)
        instr = Concat({instr, {"instr ACQUIRE_NOW", "instr RCVR_DATA 0", "instr RCVR_DATA 1"}});
    instr.push_back("instr DISCONNECT");
    EXPECT_EQ(Of(entries, [](const std::string& t) { return t.starts_with("instr "); }), instr);

    // Every plot of the four sets is cleared once, before its first block.
    for (int k = 0; k < 4; ++k) {
        for (int kind = 0; kind < 5; ++kind) {
            const std::string name = CWRovanEngineStandInPlots::kKindNames[kind] + std::to_string(k + 1);
            Texts plot = {name + " CLEAR"};
            if (k < 2 && kind < 4)
                plot.insert(plot.end(), cycles, name + " DATA 1000");
            EXPECT_EQ(Of(entries, [&](const std::string& t) { return t.starts_with(name + " "); }), plot);
        }
    }

    // Without processing the board gets the file's samples and the plots the board's.
    const auto sent = h.instr.Sent();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0]->GetNumPoints(), 500);
    EXPECT_EQ(sent[0]->GetData()[499].re, 499.0f);
    EXPECT_EQ(sent[0]->GetData()[499].im, 1.0f);
    // TD2's block of cycle 2: sample k reads (cycle + k, -k), so sample 10 is (2 + 10, -10) = (12,
    // -10), at the board's 1e6 rate.
    const auto blocks = h.plots.Plot(0, 1).Blocks();
    ASSERT_EQ(blocks.size(), static_cast<size_t>(cycles));
    EXPECT_EQ(blocks[1]->GetData()[10].re, 12.0f);
    EXPECT_EQ(blocks[1]->GetData()[10].im, -10.0f);
    EXPECT_EQ(blocks[1]->GetSampleRate(), 1e6);
    EXPECT_TRUE(h.presenter.Errors().empty());
}

// One scenario, each run on a fresh harness.
struct EdgeCase {
    const char* name;
    std::function<void(EngineHarness&)> act;  // from a new harness, stopped
    const char* error;                         // the error that ends the run; null: Stop ends it
    std::function<void(EngineHarness&, const std::vector<CWRovanEngineTrace::Entry>&)> check;
};

TEST(CWRovanEngineThread, EdgeCases)
{
    // Starts the engine and waits until the given number of cycles has begun.
    const auto startAndRun = [](int cycles) {
        return [cycles](EngineHarness& h) {
            h.Post(TQMSG_ENGINE_START);
            ASSERT_TRUE(h.WaitCycles(cycles));
        };
    };
    const EdgeCase cases[] = {
        {"nothing enabled", [](EngineHarness& h) {
             h.instr.settings.xmtrs[0].on = false;
             h.instr.settings.rcvrs[0].on = false;
             h.instr.settings.rcvrs[1].on = false;
             h.Post(TQMSG_ENGINE_START);
         }, kNothingActive, [](EngineHarness&, const auto& entries) {
             // The whole trace, posted entries included: no plot is cleared and nothing is
             // connected, yet the board is still let go.
             EXPECT_EQ(Of(entries, [](auto&) { return true; }),
                 (Texts {"instr SETTINGS", "main CLEAR", "instr DISCONNECT"}));
         }},
        {"receivers only", [&](EngineHarness& h) {
             h.instr.settings.xmtrs[0].on = false;
             h.instr.settings.rcvrs[1].on = false;
             startAndRun(2)(h);
         }, nullptr, [](EngineHarness&, const auto& entries) {
             // With only receiver 0, no file is read and the first cycle's acquisition comes
             // before the connection description.
             const Texts start = {"instr SETTINGS", "main CLEAR", "instr MODEL", "main STATUS 0 FMCOMMS3",
                 "instr ACQUIRE_NOW", "instr RCVR_DATA 0", "instr CONNECTION", "main STATUS 1 LAN:192.168.2.1",
                 "instr ACQUIRE_NOW", "instr RCVR_DATA 0"};
             Texts sync = Of(entries, [](const std::string& t) { return !IsPosted(t); });
             // Keeps the first ten synchronous entries; a shorter trace pads with empty texts and
             // fails the comparison.
             sync.resize(start.size());
             EXPECT_EQ(sync, start);
             EXPECT_TRUE(Of(entries, [](const std::string& t) {
                 return t.starts_with("multi") || t == "instr XMTR_DATA 0" || t == "instr TRANSMIT_NOW";
             }).empty());
         }},
        {"raw and processed blocks", [&](EngineHarness& h) {
             // Receiver 1 decimates by 2: its 1000-sample block becomes 500 samples at 0.5e6.
             CKSampleRateMgrSettings decimate;
             decimate.decimationOn = true;
             decimate.decimationRate = 2;
             h.SetChain(ENGINE_PARAM_RCVR_PROC_SETTINGS, 1, decimate);
             startAndRun(2)(h);
         }, nullptr, [](EngineHarness& h, const auto& entries) {
             // The raw block goes to its plots as it comes, the processed one
             // only after every receiver has been read.
             const size_t raw = FirstOf(entries, "instr RCVR_DATA 0");
             const size_t allRead = FirstOf(entries, "instr RCVR_DATA 1");
             for (const std::string& t : PlotSets(0, 1000))
                 EXPECT_GT(FirstOf(entries, t), raw) << t;
             // The less-than check proves each processed plot text is present, as a missing one
             // would pass greater-than.
             for (const std::string& t : PlotSets(1, 500)) {
                 EXPECT_GT(FirstOf(entries, t), allRead) << t;
                 EXPECT_LT(FirstOf(entries, t), entries.size()) << t;
             }
             EXPECT_EQ(h.plots.Plot(3, 1).Blocks().at(0)->GetSampleRate(), 0.5e6);
         }},
        {"find signal, blocks as long as the reference", [&](EngineHarness& h) {
             // File and blocks both 1000 samples long: the start fails after the one read of the
             // file and no find plot gets data.
             h.data.numSamples = 1000;
             h.engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);
             h.Post(TQMSG_ENGINE_START);
         }, kFindTooShort, [](EngineHarness& h, const auto&) {
             EXPECT_EQ(h.trace.Count("data READ"), 1);
             EXPECT_EQ(h.trace.Count("Find1 DATA 2"), 0);
         }},
        {"find signal, blocks one longer", [&](EngineHarness& h) {
             h.data.numSamples = 1000;
             // One sample longer than the 1000-sample file gives find plots 1001 - 1000 + 1 = 2
             // points.
             h.instr.blockLength = {1001, 1001, 1001, 1001};
             h.engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);
             startAndRun(3)(h);
         }, nullptr, [](EngineHarness& h, const auto&) {
             ASSERT_TRUE(h.trace.WaitForCount("Find2 DATA 2", 2));
             EXPECT_GE(h.trace.Count("Find1 DATA 2"), 2);
         }},
        {"a receiver the board does not serve", [&](EngineHarness& h) {
             // Receiver 1 answers with an empty block; with blocks of 1000 and a 500-sample file,
             // find plot 1 gets 1000 - 500 + 1 = 501 points while receiver 2's plots get nothing,
             // find plot included.
             h.instr.blockLength[1] = 0;
             h.engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);
             startAndRun(3)(h);
         }, nullptr, [](EngineHarness& h, const auto& entries) {
             EXPECT_GE(h.trace.Count("Find1 DATA 501"), 2);
             EXPECT_TRUE(Of(entries, [](const std::string& t) {
                 return t.ends_with("2 DATA 0") || t.starts_with("Find2 DATA");
             }).empty());
         }},
        {"two Starts in a row start once", [](EngineHarness& h) {
             // The second Start arrives behind a waiting continue.
             h.trace.HoldAt("instr ACQUIRE_NOW", 2);
             h.Post(TQMSG_ENGINE_START);
             // One more Start queues ahead of the next continue and one behind it; with the first,
             // three Starts reach the engine, and the check expects two settings reads and two
             // connects from them.
             h.AroundNextContinue([&] { h.Post(TQMSG_ENGINE_START); }, [&] { h.Post(TQMSG_ENGINE_START); });
             ASSERT_TRUE(h.WaitCycles(4));
         }, nullptr, [](EngineHarness& h, const auto&) {
             EXPECT_EQ(h.trace.Count("instr SETTINGS"), 2);
             EXPECT_EQ(h.trace.Count("instr CONNECT"), 2);
         }},
        {"processing settings set during a run", [&](EngineHarness& h) {
             startAndRun(2)(h);
             // Doubles transmitter 0's gain while running; a second transmit shows the waveform
             // was sent again.
             h.SetChain(ENGINE_PARAM_XMTR_PROC_SETTINGS, 0, GainOf(6.0206f));
             ASSERT_TRUE(h.trace.WaitForCount("instr TRANSMIT_NOW", 2));
         }, nullptr, [](EngineHarness& h, const auto&) {
             const auto sent = h.instr.Sent();
             ASSERT_EQ(sent.size(), 2u);
             // Sample 100 of the file reads 100, so the resent one should read about 200.
             EXPECT_NEAR(sent[1]->GetData()[100].re, 2.0f * sent[0]->GetData()[100].re, 1e-3);
             // The connection status is posted once, so changing the chain does not restart the
             // run.
             EXPECT_EQ(h.trace.Count("main STATUS 1 LAN:192.168.2.1"), 1);
         }},
        {"pause, then resume", [](EngineHarness& h) {
             h.PauseInCycle(2);
             // Long enough for many cycles had the pause not held; the engine stays in RUN with
             // its paused flag set.
             EngineHarness::Linger();
             EXPECT_EQ(h.Cycles(), 2);
             EXPECT_EQ(h.State(), ENGINE_STATE_RUN);
             bool paused = false;
             h.engine.GetParam(ENGINE_PARAM_PAUSED, 0, paused);
             EXPECT_TRUE(paused);
             h.Post(TQMSG_ENGINE_PAUSE, 0);
             ASSERT_TRUE(h.WaitCycles(4));
         }, nullptr, nullptr},
        {"Stop while paused", [](EngineHarness& h) {
             h.PauseInCycle(2);
             EngineHarness::Linger();
             // Stop is queued before the resume, so the run ends without another cycle.
             h.Post(TQMSG_ENGINE_STOP);
             h.Post(TQMSG_ENGINE_PAUSE, 0);
             ASSERT_TRUE(h.WaitStopped());
         }, nullptr, [](EngineHarness& h, const auto&) { EXPECT_EQ(h.Cycles(), 2); }},
        {"find signal switched on during a run", [&](EngineHarness& h) {
             startAndRun(2)(h);
             h.engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);
             ASSERT_TRUE(h.trace.WaitForCount("Find1 DATA 501", 1));
         }, nullptr, [](EngineHarness&, const auto& entries) {
             const Texts texts = Of(entries, [](const std::string& t) {
                 return t == "instr SETTINGS" || t.starts_with("data ") || t.starts_with("Find1 DATA");
             });
             ASSERT_GE(texts.size(), 5u);
             // Switching find signal on makes the engine read the settings again, then the find
             // file's info and samples, before the first 501-point find block.
             EXPECT_EQ(Texts(texts.begin(), texts.begin() + 5),
                 (Texts {"instr SETTINGS", "instr SETTINGS", "data FILE_INFO", "data READ", "Find1 DATA 501"}));
         }},
        {"an error during a run", [](EngineHarness& h) {
             // The instrument throws on the first acquire, so no block ever reaches a plot.
             h.instr.failOn = "ACQUIRE_NOW";
             h.Post(TQMSG_ENGINE_START);
         }, "Error receiving samples from receiver.", [](EngineHarness& h, const auto&) {
             EXPECT_EQ(h.presenter.Errors().at(0).GetCallStack(), std::string("CWUIThread::GetParam\n") + kStepTrace);
             EXPECT_EQ(h.trace.Count("TD1 DATA 1000"), 0);
         }},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        c.act(h);
        // A run ended by an error must be stopped, with the same error text and step frames, and
        // must still disconnect.
        if (c.error) {
            ASSERT_TRUE(h.WaitError());
            const CKError e = h.presenter.Errors().at(0);
            EXPECT_EQ(e.GetMessageUTF8(), c.error);
            EXPECT_TRUE(e.GetCallStack().ends_with(kStepTrace)) << e.GetCallStack();
            EXPECT_EQ(h.State(), ENGINE_STATE_STOPPED);
            // The board is let go and the status bar cleared.
            EXPECT_TRUE(h.trace.WaitForCount("instr DISCONNECT", 1));
        } else {
            h.Post(TQMSG_ENGINE_STOP);
            ASSERT_TRUE(h.WaitStopped());
            EXPECT_TRUE(h.trace.WaitForCount("instr DISCONNECT", 1));
            // The streamed message is only built when the check fails.
            EXPECT_TRUE(h.presenter.Errors().empty()) << h.presenter.Errors().at(0).GetMessageUTF8();
        }
        const auto entries = h.trace.Entries();
        const Texts main = Of(entries, [](const std::string& t) { return t.starts_with("main "); });
        // Every scenario, failed or stopped, ends with the status bar cleared.
        EXPECT_EQ(main.back(), "main CLEAR");
        if (c.check)
            c.check(h, entries);
    }
}

// A plot busy with its block holds back no other: the cycle's other plots
// take theirs, also those of the next cycle, and the engine goes on into the
// cycle after, where it waits for the busy plot, while the board receives, to
// hand it its next block. Every plot still gets every block, in order.
TEST(CWRovanEngineThread, ABusyPlotHoldsBackNoOtherAndGetsEveryBlock)
{
    // No transmitter, so cycles hold only reception.
    EngineHarness h;
    h.instr.settings.xmtrs[0].on = false;
    // TD1's thread is held on its first block.
    h.trace.HoldAt("TD1 DATA 1000");
    h.Post(TQMSG_ENGINE_START);
    ASSERT_TRUE(h.trace.WaitHeld());
    // Every other plot of both sets gets cycle 1's block while TD1 is held.
    for (const std::string& t : Concat({PlotSets(0, 1000), PlotSets(1, 1000)})) {
        if (t != "TD1 DATA 1000") {
            EXPECT_TRUE(h.trace.WaitForCount(t, 1)) << t;
        }
    }
    ASSERT_TRUE(h.WaitCycles(3));
    EXPECT_TRUE(h.trace.WaitForCount("Spectrum1 DATA 1000", 2)) << "the busy plot holds back no other";
    EngineHarness::Linger();
    // The engine stays in cycle 3, waiting to hand TD1 its next block.
    EXPECT_EQ(h.Cycles(), 3) << "the engine waits for the busy plot's answer before its second block";
    EXPECT_EQ(h.trace.Count("Spectrum1 DATA 1000"), 2);

    h.trace.Release();
    ASSERT_TRUE(h.WaitCycles(4));
    h.Post(TQMSG_ENGINE_STOP);
    ASSERT_TRUE(h.WaitStopped());
    const int cycles = h.Cycles();
    // Each TD plot should hold every cycle's block in order: block c's sample 10 reads (c + 1) +
    // 10.
    for (int k = 0; k < 2; ++k) {
        const auto blocks = h.plots.Plot(0, k).Blocks();
        ASSERT_EQ(blocks.size(), static_cast<size_t>(cycles)) << k;
        for (int c = 0; c < cycles; ++c)
            EXPECT_EQ(blocks[c]->GetData()[10].re, static_cast<float>(c + 1 + 10)) << k << " " << c;
    }
    EXPECT_TRUE(h.presenter.Errors().empty());
}

// How often the thread tid has gone to sleep so far.
long VoluntarySwitches(long tid)
{
    // Linux per-thread status file; each line is a key and a number, and stol skips the spaces
    // between.
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::stol(line.substr(key.size()));
    }
    // Reports a failure and counts zero when the line is not found.
    ADD_FAILURE() << "no context switch count for thread " << tid;
    return 0;
}

// The engine asks for the reception and for every receiver's block at once
// and sleeps until the last answer: it wakes once per cycle, however long the
// instrument manager takes between its answers.
TEST(CWRovanEngineThread, SleepsOncePerCycleForTheReception)
{
    EngineHarness h;
    // Four receivers, each block delayed 2 ms, so waking per answer would show clearly in the
    // count.
    h.instr.settings.rcvrs[2].on = true;
    h.instr.settings.rcvrs[3].on = true;
    h.instr.blockDelay = 2ms;
    std::promise<long> engineTid;
    // Runs on the engine thread to learn its kernel thread id.
    h.engine.PostToUIInbox([&engineTid] { engineTid.set_value(syscall(SYS_gettid)); });
    const long tid = engineTid.get_future().get();
    h.Post(TQMSG_ENGINE_START);
    // Skips the start-up cycles and counts over the next twenty; the bound is 3 × 20 = 60 sleeps.
    constexpr int kFrom = 5;
    constexpr int kCounted = 20;
    ASSERT_TRUE(h.WaitCycles(kFrom));
    const long before = VoluntarySwitches(tid);
    ASSERT_TRUE(h.WaitCycles(kFrom + kCounted));
    const long slept = VoluntarySwitches(tid) - before;
    h.Post(TQMSG_ENGINE_STOP);
    EXPECT_TRUE(h.WaitStopped());
    // Four receivers: waking on each answer would be five sleeps a cycle.
    // One a cycle is the aim; the bound leaves room for the sleeps a busy
    // machine adds on contended locks (under ThreadSanitizer, its own).
    EXPECT_LT(slept, 3 * kCounted) << slept;
    EXPECT_TRUE(h.presenter.Errors().empty());
}

// A get that arrives while a step's continue already waits is answered
// before that step runs.
TEST(CWRovanEngineThread, RequestsAreServedBeforeTheNextStep)
{
    EngineHarness h;
    // A gain on receiver 0 makes its TD1 block a processed one, plotted only in the step after all
    // blocks are read.
    h.SetChain(ENGINE_PARAM_RCVR_PROC_SETTINGS, 0, GainOf(1.0f));
    // The plots take their blocks in their own time: an entry tells whether
    // a get waited in the engine's queue when it was made.
    h.trace.engineQueueCount = [&h] { return h.engine.IsMessageInQueue(TQMSG_GET_PARAM, false) ? 1 : 0; };
    h.trace.HoldAt("instr ACQUIRE_NOW", 2);
    h.Post(TQMSG_ENGINE_START);
    std::future<int> state;
    h.AroundNextContinue([] {}, [&] {
        // Asked from another thread, as the test thread must stay free to watch the queue.
        state = std::async(std::launch::async, [&] { return h.State(); });
        // The continue plus the get make two queued messages; the ASSERT ends only this lambda.
        for (auto end = std::chrono::steady_clock::now() + 10s; h.engine.GetCount() < 2;) {
            ASSERT_LT(std::chrono::steady_clock::now(), end);
            std::this_thread::sleep_for(1ms);
        }
    });
    // The get is answered with the run still going.
    EXPECT_EQ(state.get(), ENGINE_STATE_RUN);

    // The next step plots the processed block of cycle 2; nothing waited
    // then. The plot thread may still be taking cycle 1's block while the
    // get waits, so the entry looked at is the second of its kind.
    ASSERT_TRUE(h.trace.WaitForCount("TD1 DATA 1000", 2));
    const auto entries = h.trace.Entries();
    const auto isPlotted = [](const auto& e) { return e.text == "TD1 DATA 1000"; };
    const auto first = std::find_if(entries.begin(), entries.end(), isPlotted);
    const auto second = std::find_if(std::next(first), entries.end(), isPlotted);
    ASSERT_NE(second, entries.end());
    // Zero means the get was answered before the step that plotted cycle 2's processed block.
    EXPECT_EQ(second->engineWaiting, 0);
    h.Post(TQMSG_ENGINE_STOP);
    EXPECT_TRUE(h.WaitStopped());
}

TEST(CWRovanEngineThread, ParametersAndTheirErrors)
{
    EngineHarness h;
    // Starts true so the check proves GetParam wrote false.
    bool on = true;
    h.engine.GetParam(ENGINE_PARAM_FIND_SIGNAL_ON, 0, on);
    EXPECT_FALSE(on);
    EXPECT_EQ(h.State(), ENGINE_STATE_STOPPED);

    CKSampleRateMgrSettings filter;
    filter.filterOn = true;
    filter.filterType = 3;
    // Receiver 3's chain reads back as set, while transmitter 3's chain stays at its defaults, so
    // the chains are kept apart.
    h.SetChain(ENGINE_PARAM_RCVR_PROC_SETTINGS, 3, filter);
    const auto read = h.engine.GetParamRecord<CKSampleRateMgrSettings>(ENGINE_PARAM_RCVR_PROC_SETTINGS, 3,
        GSD_TYPE_VOID_PTR);
    EXPECT_TRUE(read.filterOn);
    EXPECT_EQ(read.filterType, 3);
    EXPECT_FALSE(h.engine.GetParamRecord<CKSampleRateMgrSettings>(ENGINE_PARAM_XMTR_PROC_SETTINGS, 3,
        GSD_TYPE_VOID_PTR).filterOn);

    struct Case {
        const char* name;
        std::function<void()> request;
        const char* message;
        const char* trace;
    };
    // Indices run 0 to 3, so 4 and -1 are refused; the state can be read but not set; 99 is no
    // parameter.
    const Case cases[] = {
        {"transmitter 4", [&] { h.SetChain(ENGINE_PARAM_XMTR_PROC_SETTINGS, 4, filter); },
         "Invalid transmitter index.", "CWRovanEngine::SetParam"},
        {"receiver -1", [&] {
             h.engine.GetParamRecord<CKSampleRateMgrSettings>(ENGINE_PARAM_RCVR_PROC_SETTINGS, -1, GSD_TYPE_VOID_PTR);
         }, "Invalid receiver index.", "CWRovanEngine::GetParam"},
        {"null settings", [&] { h.engine.SetParam(ENGINE_PARAM_XMTR_PROC_SETTINGS, 0, static_cast<void*>(nullptr)); },
         "Null pointer to input data.", "CWRovanEngine::SetParam"},
        {"the state is not set", [&] { h.engine.SetParam(ENGINE_PARAM_STATE, 0, 3); },
         "Unknown parameter type.", "CWRovanEngine::SetParam"},
        {"unknown get", [&] {
             int value = 0;
             h.engine.GetParam(99, 0, value);
         }, "Unknown parameter type.", "CWRovanEngine::GetParam"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CKError e = CatchError(c.request);
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        // Each error's stack begins with the engine call that threw, then the thread handler for
        // gets or sets.
        const std::string handler = std::string(c.trace).ends_with("GetParam") ? "OnMsgGetParam" : "OnMsgSetParam";
        EXPECT_TRUE(e.GetCallStack().starts_with(
            std::string(c.trace) + "\nCWRovanEngineThread::" + handler + "\n")) << e.GetCallStack();
    }
}

TEST(CWRovanEngineThread, SettingsSaveAndRecall)
{
    EngineHarness h;
    CKTempDir dir;
    CKAppSettings settings;
    settings.SetFileName(dir.File("engine.config"));

    // Saved: the switch, then every transmitter's and receiver's chain.
    h.engine.SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, true);
    h.SetChain(ENGINE_PARAM_XMTR_PROC_SETTINGS, 2, GainOf(3.5f));
    // Emptied first, so the file holds only what the engine writes.
    settings.ResetContents();
    h.Post(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    ASSERT_TRUE(h.trace.WaitForCount("main SAVE_DONE", 1));
    const std::string saved = CKTempDir::ReadBytes(dir.File("engine.config"));
    EXPECT_NE(saved.find("Processing:Find signal = 1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("Xmtr:2:SampleRateMgr:Gain (dB) = 3.500000e+00"), std::string::npos) << saved;
    // Every transmitter's keys come before the receivers'.
    EXPECT_LT(saved.find("Xmtr:3:SampleRateMgr:Max samples"), saved.find("Rcvr:0:SampleRateMgr:Do freq shift first"));
    EXPECT_NE(saved.find("Rcvr:3:SampleRateMgr:Max samples"), std::string::npos);

    // Recalled: a key missing for a channel takes the previous channel's value.
    settings.ResetContents();
    // Only some keys are given: each channel with a key missing takes the value the previous
    // channel ended with, receiver 0 following transmitter 3.
    settings.SetValue(L"Processing:Find signal", false);
    settings.SetValue(L"Xmtr:0:SampleRateMgr:Gain (dB)", 2.0f);
    settings.SetValue(L"Xmtr:1:SampleRateMgr:Gain adjust on", true);
    settings.SetValue(L"Xmtr:3:SampleRateMgr:Gain (dB)", 7.0f);
    settings.SetValue(L"Rcvr:1:SampleRateMgr:Filter on", true);
    h.Post(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    ASSERT_TRUE(h.trace.WaitForCount("main RECALL_DONE", 1));
    bool findOn = true;
    h.engine.GetParam(ENGINE_PARAM_FIND_SIGNAL_ON, 0, findOn);
    EXPECT_FALSE(findOn);
    const auto chain = [&](int id, int k) {
        return h.engine.GetParamRecord<CKSampleRateMgrSettings>(id, k, GSD_TYPE_VOID_PTR);
    };
    struct Expected {
        int id;
        int k;
        bool gainOn;
        float gain;
        bool filterOn;
    };
    // Example: transmitter 2 has no keys, so it takes transmitter 1's gain switch on and 2 dB;
    // receiver 3 gets filter on through receiver 2 from receiver 1.
    for (const Expected& e : {Expected {ENGINE_PARAM_XMTR_PROC_SETTINGS, 0, false, 2.0f, false},
             Expected {ENGINE_PARAM_XMTR_PROC_SETTINGS, 1, true, 2.0f, false},
             Expected {ENGINE_PARAM_XMTR_PROC_SETTINGS, 2, true, 2.0f, false},
             Expected {ENGINE_PARAM_XMTR_PROC_SETTINGS, 3, true, 7.0f, false},
             Expected {ENGINE_PARAM_RCVR_PROC_SETTINGS, 0, true, 7.0f, false},
             Expected {ENGINE_PARAM_RCVR_PROC_SETTINGS, 3, true, 7.0f, true}}) {
        SCOPED_TRACE(std::to_string(e.id) + ":" + std::to_string(e.k));
        const CKSampleRateMgrSettings s = chain(e.id, e.k);
        EXPECT_EQ(s.gainAdjustOn, e.gainOn);
        EXPECT_EQ(s.gainDB, e.gain);
        EXPECT_EQ(s.filterOn, e.filterOn);
    }

    // A failed save still lets the settings chain go on.
    h.Post(TQMSG_SAVE_SETTINGS, 0);
    ASSERT_TRUE(h.trace.WaitForCount("main SAVE_DONE", 2));
    ASSERT_TRUE(h.WaitError());
    EXPECT_EQ(h.presenter.Errors().at(0).GetCallStack(),
        "CWRovanEngine::SaveSettings\nCWRovanEngineThread::OnMsgSaveSettings\nCWRovanEngineThread::OnIdle\n");
}

} // namespace
