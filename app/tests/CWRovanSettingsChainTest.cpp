/*
 * Drives CWRovanSettingsChain, which saves or recalls the settings file by asking the main window
 * and then each program thread, in the order ChainLog lists, and putting the file in place at the
 * end of a save. The test stands in for the main window: RunChain pumps the GUI dispatcher and
 * hands every done message that reached the recording sink back to the chain through OnDone, until
 * IsRunning is false. Recording threads log each request as a name and a word. The cases also
 * cover refused files, stopped or failed members, queued requests and abandonment, and
 * CWRovanReadiness, whose OnThreadReady returns true just once, for the last registered thread to
 * report ready.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/CWRovanReadiness.h"
#include "app/CWRovanSettingsChain.h"
#include "app/tests/CKRecordingThread.h"
#include "core/CKAppSettings.h"
#include "core/CWAppSettings.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKQueuedGuiDispatcher.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKTinyFileSystem.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Kind = CWRovanSettingsChain::Kind;

// The expected order is the main window, then the data, multi-data, engine and instrument threads,
// then the plot threads grouped by kind with sets 1 to 4 inside each: 25 entries in all.
std::vector<std::string> ChainLog(const std::string& word)
{
    std::vector<std::string> expected { "main " + word, "data " + word, "multi " + word, "engine " + word,
        "instr " + word };
    for (const char* kind : { "td", "pers", "spectrum", "spgm", "find" })
        for (int set = 1; set <= 4; ++set)
            expected.push_back(kind + std::to_string(set) + " " + word);
    return expected;
}

class CWRovanSettingsChainTest : public testing::Test
{
protected:
    // Hands every done report to the chain, as the main window does, until
    // the chain is idle.
    void RunChain()
    {
        // handled counts messages already passed on, because Messages returns the whole list each
        // time and each done must reach the chain once.
        size_t handled = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (chain.IsRunning()) {
            // The 10-second deadline fails the test instead of looping forever when a done never
            // comes; the ASSERT only leaves RunChain.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            gui->RunPending();
            chain.PassOverEndedMember();
            // The wait is at most 20 ms, so the loop rechecks IsRunning and the deadline often.
            sink.WaitFor([&](const auto& messages) { return messages.size() > handled; },
                std::chrono::milliseconds(20));
            const std::vector<CWMainWindowMessage> messages = sink.Messages();
            for (; handled < messages.size(); ++handled) {
                const CWMainWindowMessage& m = messages[handled];
                // Other messages are skipped, but they are still counted in handled.
                if (m.message == WMU_SAVE_SETTINGS_DONE)
                    chain.OnDone(Kind::Save, m.thread);
                else if (m.message == WMU_RECALL_SETTINGS_DONE)
                    chain.OnDone(Kind::Recall, m.thread);
            }
        }
    }

    std::function<void()> NameFile(const std::string& name)
    {
        // The path is captured by value, so the returned function still works after NameFile
        // returns; the chain calls it to choose the file.
        return [path = dir.File(name)] { CWAppSettings::SetFileName(path); };
    }

    // The chain's members with one of them stopped (or replaced by a thread
    // whose start failed): a save keeps the old file and says why, a recall
    // goes on without it.
    void ExpectASaveFailsAndARecallPassesOver(const std::string& missing)
    {
        // The old file holds a different rect, so a file left as it was can be told apart from one
        // that was rewritten.
        const std::string old = "Settings File v1\r\nMainWindow:Rect = 5 6 7 8\r\n";
        CKTempDir::WriteBytes(dir.File("a.config"), old);
        chain.Begin(Kind::Save, NameFile("a.config"));
        RunChain();
        std::vector<std::string> expected = ChainLog("save");
        // A save stops at the member that cannot answer: that member and everyone after it are cut
        // from the expected log.
        expected.erase(std::find(expected.begin(), expected.end(), missing + " save"), expected.end());
        EXPECT_EQ(log.Events(), expected);
        EXPECT_EQ(CKTempDir::ReadBytes(dir.File("a.config")), old);
        // Only a.config is in the folder, so a failed save leaves no other file behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
        ASSERT_EQ(presenter.Errors().size(), 1u);
        EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Error writing to settings file.\nA part of the program "
            "was not running to save its settings, so the file was left as it was.\nFile: " + dir.File("a.config"));

        log.Clear();
        chain.Begin(Kind::Recall, NameFile("a.config"));
        RunChain();
        expected = ChainLog("recall");
        // A recall skips only the missing member and still asks every member after it.
        std::erase(expected, missing + " recall");
        EXPECT_EQ(log.Events(), expected);
    }

    // Declaration order matters: log comes before threads, which record into it, and threads and
    // gui come before chain, which takes them. Destruction runs in reverse order.
    CKWatchdog watchdog;
    CKTempDir dir;
    CKEventLog log;
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CKRecordingThreads threads { log };
    std::shared_ptr<CKQueuedGuiDispatcher> gui = std::make_shared<CKQueuedGuiDispatcher>();
    // The lambda stands in for the main window's own step: it logs the step, and on a save it
    // stores a rect value.
    CWRovanSettingsChain chain { threads.registry,
        [this](Kind kind) {
            log.Add(kind == Kind::Save ? "main save" : "main recall");
            if (kind == Kind::Save)
                g_pAppSettings->SetValue(L"MainWindow:Rect", CKRect { 1, 2, 3, 4 });
        },
        gui };
};

TEST_F(CWRovanSettingsChainTest, SaveAndRecallGoThroughEveryMemberInOrder)
{
    chain.Begin(Kind::Save, NameFile("a.config"));
    RunChain();
    EXPECT_EQ(log.Events(), ChainLog("save"));
    // The file holds the header line and the main window's one value; CKRect {1, 2, 3, 4} is
    // written as 2 1 4 3.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("a.config")), "Settings File v1\r\nMainWindow:Rect = 2 1 4 3\r\n");

    log.Clear();
    chain.Begin(Kind::Recall, NameFile("a.config"));
    RunChain();
    EXPECT_EQ(log.Events(), ChainLog("recall"));
}

TEST_F(CWRovanSettingsChainTest, RecallOfAMissingFileDoesNothing)
{
    chain.Begin(Kind::Recall, NameFile("missing.config"));
    // A missing file ends Begin at once: it throws nothing, nothing is logged, and the chain is
    // not running.
    EXPECT_FALSE(chain.IsRunning());
    EXPECT_TRUE(log.Events().empty());
}

// A file without the settings header is refused before the main window or
// any member takes a value from it; a file with the header alone is
// recalled, each member keeping what the file lacks.
TEST_F(CWRovanSettingsChainTest, RecallOfAFileThatIsNotASettingsFileIsRefusedBeforeAnyMember)
{
    // The file's bytes do not begin with the header line.
    CKTempDir::WriteBytes(dir.File("program.config"), "\x7F" "ELF\x02\x01\x01" + std::string(200, '\0'));
    // The refusal is thrown from Begin itself, before any member is asked.
    const CKError e = CatchError([&] { chain.Begin(Kind::Recall, NameFile("program.config")); });
    EXPECT_EQ(e.GetMessageUTF8(), "Not a settings file: its first line is not \"Settings File v1\".\nFile: "
        + dir.File("program.config"));
    EXPECT_FALSE(chain.IsRunning());
    EXPECT_TRUE(log.Events().empty());

    // A file holding only the header is accepted, and every member is still asked.
    CKTempDir::WriteBytes(dir.File("header.config"), "Settings File v1\r\n");
    chain.Begin(Kind::Recall, NameFile("header.config"));
    RunChain();
    EXPECT_EQ(log.Events(), ChainLog("recall"));
}

// Save Startup Settings into a folder that takes no file: the chain does not
// start, and the error says which file and why.
TEST_F(CWRovanSettingsChainTest, SaveIntoAReadOnlyFolderNamesTheFileAndTheCause)
{
    CKTinyFileSystem folder(CKTinyFileSystem::Kind::ReadOnly);
    // Tests that cannot mount a read-only folder on this machine are skipped, giving Why() as the
    // reason.
    if (!folder.Mounted())
        GTEST_SKIP() << folder.Why();
    const std::string path = folder.File("Velcor Halvery Startup Settings.config");
    const CKError e = CatchError([&] { chain.Begin(Kind::Save, [&] { CWAppSettings::SetFileName(path); }); });
    // The message gives the failed step, the system's reason and the file path, one per line.
    EXPECT_EQ(e.GetMessageUTF8(), "Error opening settings file.\nRead-only file system.\nFile: " + path);
    EXPECT_FALSE(chain.IsRunning());
    EXPECT_TRUE(log.Events().empty());
}

TEST_F(CWRovanSettingsChainTest, AMemberThatEndedFailsASaveAndIsPassedOverByARecall)
{
    // The engine thread is stopped before the chain begins, so it can never answer.
    threads.Named(threads.registry.engineThread).Stop();
    ExpectASaveFailsAndARecallPassesOver("engine");
}

TEST_F(CWRovanSettingsChainTest, AMemberWhoseStartFailedFailsASaveAndIsPassedOverByARecall)
{
    // A thread whose start fails replaces the multi-data thread in the registry; it logs nothing,
    // so the expected log loses the "multi" entries.
    CKRecordingThread failed("failed", log);
    failed.startFails = true;
    failed.Start();
    threads.registry.multiDataMgrThread = &failed;
    ExpectASaveFailsAndARecallPassesOver("multi");
}

// Saves asked for while a chain runs wait for it and then run in the order
// they were asked for: every one is written, and the running chain's file
// is left alone until its own chain puts it in place.
TEST_F(CWRovanSettingsChainTest, RequestsDuringAChainRunInTurn)
{
    // The second and third requests arrive while the first chain runs, and they wait their turn.
    chain.Begin(Kind::Save, NameFile("first.config"));
    chain.Begin(Kind::Save, NameFile("second.config"));
    chain.Begin(Kind::Save, NameFile("third.config"));
    RunChain();
    std::vector<std::string> expected;
    // Three whole chains, one after another, with no entries mixed between them.
    for (int chains = 0; chains < 3; ++chains) {
        const std::vector<std::string> one = ChainLog("save");
        expected.insert(expected.end(), one.begin(), one.end());
    }
    EXPECT_EQ(log.Events(), expected);
    EXPECT_EQ(chain.ChainsEnded(), 3);
    const std::string saved = "Settings File v1\r\nMainWindow:Rect = 2 1 4 3\r\n";
    for (const char* name : { "first.config", "second.config", "third.config" })
        EXPECT_EQ(CKTempDir::ReadBytes(dir.File(name)), saved) << name;
}

// The file is synced and renamed on a thread of its own, and the chain ends
// only once the file is in place: whoever waits for the end finds it whole.
TEST_F(CWRovanSettingsChainTest, TheFileIsPutInPlaceOffTheCallersThreadBeforeTheChainEnds)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> stepsOnTheCaller { 0 };
    std::atomic<int> steps { 0 };
    // The hook counts each step the output file reports, and separately those that run on the
    // test's thread.
    CKOutputFile::SetFaultHookForTests([&](std::string_view, const std::string&) {
        ++steps;
        if (std::this_thread::get_id() == caller)
            ++stepsOnTheCaller;
        return false;
    });
    chain.Begin(Kind::Save, NameFile("a.config"));
    size_t done = 0;
    // This loop only answers done messages, without running the GUI queue, until the first file
    // step is reported.
    while (steps == 0) {
        // Every member answers; the end of the save is not yet run.
        sink.WaitFor([&](const auto& messages) { return messages.size() > done; }, std::chrono::milliseconds(20));
        const auto messages = sink.Messages();
        for (; done < messages.size(); ++done)
            chain.OnDone(Kind::Save, messages[done].thread);
    }
    // The chain is still running after the file steps have begun: it ends only after the file is
    // in place.
    EXPECT_TRUE(chain.IsRunning());
    RunChain();
    // The hook is cleared before the checks so it does not outlive this test.
    CKOutputFile::SetFaultHookForTests({});
    EXPECT_EQ(stepsOnTheCaller, 0);
    EXPECT_EQ(chain.ChainsEnded(), 1);
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("a.config")), "Settings File v1\r\nMainWindow:Rect = 2 1 4 3\r\n");
}

// The program ends while a member has not answered: the save fails with
// the old file kept, and a waiting request is dropped.
TEST_F(CWRovanSettingsChainTest, AbandonedSaveKeepsTheOldFile)
{
    const std::string old = "Settings File v1\r\nMainWindow:Rect = 5 6 7 8\r\n";
    CKTempDir::WriteBytes(dir.File("a.config"), old);
    chain.Begin(Kind::Save, NameFile("a.config"));
    chain.Begin(Kind::Save, NameFile("b.config"));
    // Abandon stops the running chain and drops the waiting request, so RunChain returns at once.
    chain.Abandon();
    EXPECT_FALSE(chain.IsRunning());
    RunChain();
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("a.config")), old);
    // The dropped request's file is never created.
    EXPECT_FALSE(std::filesystem::exists(dir.File("b.config")));
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_NE(presenter.Errors()[0].GetMessageUTF8().find("did not save its settings before the program ended"),
        std::string::npos);
}

TEST_F(CWRovanSettingsChainTest, DoneFromAThreadTheChainDoesNotWaitForIsIgnored)
{
    chain.Begin(Kind::Save, NameFile("a.config"));
    // Neither done is one the chain is waiting for: the instrument thread has not been asked yet,
    // and a recall done arrives during a save. The log shows each member once, in order.
    chain.OnDone(Kind::Save, threads.registry.instrMgrThread);
    chain.OnDone(Kind::Recall, threads.registry.dataMgrThread);
    RunChain();
    EXPECT_EQ(log.Events(), ChainLog("save"));
}

TEST(CWRovanReadinessTest, HandsOutPrefixesAndAnnouncesTheLastThreadOnce)
{
    CKWatchdog watchdog;
    CKEventLog log;
    CKRecordingThreads threads(log);
    // The readiness object is built with the registry and a path that is later handed to the
    // instrument thread.
    CWRovanReadiness readiness(threads.registry, L"/work/Baseband");

    std::vector<CWUIThread*> order;
    for (auto& thread : threads.threads)
        order.push_back(thread.get());
    // Threads report ready in reverse registry order; only the last report returns true.
    std::reverse(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(readiness.OnThreadReady(order[i]), i + 1 == order.size()) << i;
    EXPECT_TRUE(readiness.AllReady());
    // A report after all threads are ready, or a report from null, returns false, so the last
    // thread is announced once.
    EXPECT_FALSE(readiness.OnThreadReady(threads.registry.dataMgrThread));
    EXPECT_FALSE(readiness.OnThreadReady(nullptr));

    // Waits until the threads have recorded 21 events, since these requests are made without
    // waiting for an answer.
    ASSERT_TRUE(log.WaitFor([](const auto& events) { return events.size() == 21; }));
    const std::vector<std::string> events = log.Events();
    // A sample of expected entries: the instrument thread gets the path, and each plot thread gets
    // a prefix made from its kind and its set counted from 1.
    for (const char* expected : { "instr nowait 9[0]=/work/Baseband", "td1 nowait 3[0]=PlotTD1:",
             "spectrum2 nowait 6[0]=PlotSpectrum2:", "pers3 nowait 3[0]=PlotPersSpec3:",
             "spgm4 nowait 3[0]=PlotSpgm4:", "find1 nowait 3[0]=PlotFind1:" })
        EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end()) << testing::PrintToString(events);
}

TEST(CWRovanReadinessTest, NotAllReadyWhileAPlotSetIsMissing)
{
    CKWatchdog watchdog;
    CKEventLog log;
    CKRecordingThreads threads(log);
    CWRovanReadiness readiness(threads.registry, L"/b");
    for (auto& thread : threads.threads) {
        // Every thread except set 2's spectrogram thread reports ready, and none of those reports
        // returns true.
        if (thread.get() != threads.registry.PlotThread(CWRovanPlotKind::Spgm, 2)) {
            EXPECT_FALSE(readiness.OnThreadReady(thread.get()));
        }
    }
    EXPECT_FALSE(readiness.AllReady());
    // The missing thread's report completes the set and returns true.
    EXPECT_TRUE(readiness.OnThreadReady(threads.registry.PlotThread(CWRovanPlotKind::Spgm, 2)));
}

} // namespace
