/*
 * Tests the shared plot thread. A TestPlotThread builds a TestPlot window, and the fixture drives
 * it through SetParam, GetParam, SetParamNoWait and PutMessage. The Journal, shared by the test
 * and the window's ComputeAndDraw, records each computed value, can hold the plot thread at a
 * gate, and can make computations throw. Sync depends on a waiting GetParam being served only
 * after everything posted before it. The second fixture recalls placement settings straight into a
 * window with no thread.
 */
#include "plotting/CWUIPlotThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "core/CKAppSettings.h"
#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/IMainWindowSink.h"
#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/CWPlotSettingsKeys.h"
#include "plotting/CWUIPlot.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// What the test kind does, shared with the test: the value of the block each
// computation used, a gate that can hold the computation, and a switch that
// makes it fail.
class Journal
{
public:
    // Closes the gate, so the next Compute blocks until Release.
    void Hold()
    {
        std::lock_guard lock(mutex);
        open = false;
    }
    // Reopens the gate under the lock, then wakes every waiter. All the waits share one condition
    // variable with different predicates, so notify_one could wake the wrong waiter.
    void Release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    void FailComputations() { fail = true; }
    // Plot thread: waits at the gate, then records the computation.
    void Compute(float value)
    {
        std::unique_lock lock(mutex);
        // Set and announced before blocking, so WaitUntilHeld can tell that the plot thread has
        // reached the gate.
        waiting = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
        waiting = false;
        // Checked after the gate, so a failing computation still waits for Release. A throw leaves
        // computed unchanged.
        if (fail)
            throw CKError("Computation failed.");
        computed.push_back(value);
        changed.notify_all();
    }
    // Returns false after 10 s, so a test fails its ASSERT instead of hanging.
    bool WaitUntilHeld()
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [this] { return waiting; });
    }
    // Counts with >=, so it also returns at once if more computations than n have already been
    // recorded.
    bool WaitForComputations(size_t n)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return computed.size() >= n; });
    }
    // Returns a copy taken under the lock, so the test can read it while the plot thread appends.
    std::vector<float> Computed() const
    {
        std::lock_guard lock(mutex);
        return computed;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable changed;
    // Starts open, so computations run freely unless a test calls Hold.
    bool open = true;
    bool waiting = false;
    // Atomic because FailComputations writes it without the mutex, while Compute reads it under
    // the lock.
    std::atomic<bool> fail { false };
    std::vector<float> computed;
};

// A plot kind for the tests of the shared part: an x-y window that keeps the
// first sample of each block and plots it.
class TestPlot : public CWPlot2DToolWndw, public CWUIPlot
{
public:
    explicit TestPlot(std::shared_ptr<Journal> journal)
        : CWPlot2DToolWndw(0, "TestPlotWndw")
        , CWUIPlot("TestPlot", *this, kPlotParamIds)
        , journal(std::move(journal))
    {
    }

    void ClearForRun() override { ClearAllDatasets(); }

    // NaN until the first block arrives, so showing the window before any block computes NaN, as
    // the first test expects.
    float kept = NAN;

protected:
    // Keeps only the real part of sample 0. Send fills every sample with the same value.
    void TakeBlock(std::shared_ptr<const CKCArrayTD> block) override { kept = block->GetData()[0].re; }
    // Goes through the journal first, so a held or failing computation stops before the dataset is
    // set and the window is repainted.
    void ComputeAndDraw() override
    {
        journal->Compute(kept);
        const float x[2] { 0, 1 };
        const float y[2] { kept, kept };
        SetDatasetData(x, y, 2, 1);
        Repaint();
    }
    void SaveOwnSettings(CWPlotSettingsKeys& keys) override { keys.SaveAxis(L"X", xMin, xMax, autoScaleX); }
    void RecallOwnSettings(CWPlotSettingsKeys& keys) override { keys.RecallAxis(L"X", xMin, xMax, autoScaleX); }

private:
    std::shared_ptr<Journal> journal;
};

class TestPlotThread : public CWUIPlotThread
{
public:
    TestPlotThread(std::shared_ptr<IPlotView> view, std::shared_ptr<Journal> journal)
        : CWUIPlotThread("TestPlotThread", L"Test 1", std::move(view))
        , journal(std::move(journal))
    {
    }
    // Queues a quit and waits up to 30 s for the thread, so the thread normally stops before this
    // object's members go.
    ~TestPlotThread() override
    {
        PutMessage(TQMSG_QUIT);
        Join(30s);
    }

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override
    {
        auto window = std::make_unique<TestPlot>(journal);
        // This rectangle is the one the settings test later expects to find saved as "150 150 550
        // 550".
        window->Create(std::move(view), { 150, 150, 550, 550 });
        return window;
    }

private:
    std::shared_ptr<Journal> journal;
};

class PlotThread : public testing::Test
{
protected:
    // A failed Start aborts the test before any request is sent.
    void SetUp() override { ASSERT_TRUE(thread->Start()); }
    // Runs before the members are destroyed. A test that ends with the gate closed therefore does
    // not leave the plot thread blocked while the destructor joins it.
    void TearDown() override { journal->Release(); }

    // Sends a 4-sample block whose samples are all value + 0i, through the waiting SetParam.
    void Send(float value)
    {
        CKCArrayTD block(4);
        for (int i = 0; i < 4; ++i)
            block.GetData()[i] = { value, 0 };
        block.SetSampleRate(1e6);
        thread->SetParam(PLOT_PARAM_INPUT_DATA, 0, &block);
    }
    void SetVisible(bool visible) { thread->SetParam(PLOT_PARAM_VISIBLE, visible); }
    bool Visible()
    {
        bool visible = false;
        thread->GetParam(PLOT_PARAM_VISIBLE, visible);
        return visible;
    }
    // Once it returns, everything posted before has been served.
    void Sync() { Visible(); }

    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    std::shared_ptr<CKRecordingPlotView> view = std::make_shared<CKRecordingPlotView>();
    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
    // Declared last, so it is destroyed first, while the journal, view, sink and presenter it
    // reports to still exist.
    std::unique_ptr<TestPlotThread> thread = std::make_unique<TestPlotThread>(view, journal);
};

TEST_F(PlotThread, AHiddenPlotDropsBlocksAndShowingItComputesTheBlockItKept)
{
    // Counting frames after a Sync keeps start-up work out of the comparison.
    Sync();
    const int framesAtStart = view->FrameCount();
    Send(1);
    Sync();
    EXPECT_EQ(view->FrameCount(), framesAtStart);
    EXPECT_TRUE(journal->Computed().empty());

    // The first show has no block yet, so it computes NaN.
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(1));
    Send(2);
    // Hidden again, so block 3 is dropped and block 2 stays kept for the next show.
    SetVisible(false);
    Send(3);  // dropped
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(3));
    // The first show had no block yet; then block 2, and the show again from
    // the kept block 2, not the dropped 3.
    EXPECT_TRUE(std::isnan(journal->Computed()[0]));
    EXPECT_EQ(journal->Computed()[1], 2.0f);
    EXPECT_EQ(journal->Computed()[2], 2.0f);
    EXPECT_TRUE(Visible());
    // A show of a visible window computes again.
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(4));
    ASSERT_TRUE(view->LastCall("SetVisible"));
    EXPECT_TRUE(view->LastCall("SetVisible")->flag);
}

TEST_F(PlotThread, TheShowMessageShowsAndHidesWithoutRendering)
{
    Sync();
    const int frames = view->FrameCount();
    // PutMessage does not wait, but the waiting Visible() behind it is served after it, so the
    // check sees its effect.
    thread->PutMessage(TQMSG_PLOT_SHOW, 1);
    EXPECT_TRUE(Visible());
    thread->PutMessage(TQMSG_PLOT_SHOW, 0);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(view->FrameCount(), frames);
    EXPECT_TRUE(journal->Computed().empty());
}

TEST_F(PlotThread, TheSetIsAnsweredBeforeTheWorkRuns)
{
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(1));
    // Closed only after the first computation, so the gate stops the computation for block 5 and
    // not the show.
    journal->Hold();
    Send(5);  // returns although the computation is held
    ASSERT_TRUE(journal->WaitUntilHeld());
    // The plot thread is at the gate, so block 5 is not recorded yet, although Send has already
    // returned.
    EXPECT_EQ(journal->Computed().size(), 1u);
    journal->Release();
    ASSERT_TRUE(journal->WaitForComputations(2));
    EXPECT_EQ(journal->Computed()[1], 5.0f);
}

TEST_F(PlotThread, ARequestQueuedBehindQuitIsAnsweredWithTheThreadsEnd)
{
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(1));
    // The plot thread is parked inside a computation. Anything queued now waits behind it.
    journal->Hold();
    Send(1);
    ASSERT_TRUE(journal->WaitUntilHeld());
    thread->PutMessage(TQMSG_QUIT);
    std::string message;
    std::thread asker([&] {
        try {
            Visible();
        } catch (const CKError& e) {
            message = e.GetMessageUTF8();
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Polls for up to 10 s until the thread's count reaches 2. The gate is opened only after that,
    // so the asker's request is already queued behind the quit.
    while (thread->GetCount() < 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    journal->Release();
    asker.join();
    // The queued GetParam gets an error with the thread's end message instead of a value.
    EXPECT_EQ(message, CWUIThread::kThreadEnded);
    EXPECT_TRUE(thread->Join(10s));
    ASSERT_TRUE(view->LastCall("Dispose"));
}

TEST_F(PlotThread, IdsTheKindDoesNotServeAreRefused)
{
    struct Case {
        const char* what;
        std::function<void()> request;
        const char* trace;
    };
    const Case cases[] {
        { "get", [&] { int value; thread->GetParam(PLOT_PARAM_INPUT_DATA, value); }, "TestPlot::GetParam" },
        { "set", [&] { thread->SetParam(CORR_PARAM_SHOW_CENTER_FREQ, true); }, "TestPlot::SetParam" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.request();
            ADD_FAILURE() << "not refused";
        } catch (const CKError& e) {
            EXPECT_EQ(e.GetMessageUTF8(), "Unknown parameter type.");
            // rfind with position 0 matches only at the start, so the check requires the call
            // stack to begin with the trace.
            EXPECT_EQ(e.GetCallStack().rfind(c.trace, 0), 0u) << e.GetCallStack();
        }
    }
    // A set that does not wait is reported by the thread and freed.
    ASSERT_TRUE(thread->SetParamNoWait(PLOT_PARAM_TOOLBAR, CKRect { 1, 2, 3, 4 }));
    // The no-wait set fails on the plot thread, so its error reaches the presenter, not the
    // caller.
    Sync();
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Unknown parameter type.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "TestPlot::SetParamNoWait\nTestPlotThread::OnIdle\n");
}

TEST_F(PlotThread, RectanglesAndToolbarReachTheView)
{
    thread->SetParamNoWait(PLOT_PARAM_WINDOW_RECT, CKRect { 10, 20, 330, 170 });
    thread->SetParamNoWait(PLOT_PARAM_BOUNDS_RECT, CKRect { 0, 0, 800, 600 });
    // SetParam and GetParam wait, and requests are served in order, so by the checks below the two
    // no-wait rectangles have reached the view.
    thread->SetParam(PLOT_PARAM_TOOLBAR, false);
    bool toolbar = true;
    thread->GetParam(PLOT_PARAM_TOOLBAR, toolbar);
    EXPECT_FALSE(toolbar);
    EXPECT_EQ(view->LastCall("SetGeometry")->rect, (CKRect { 10, 20, 330, 170 }));
    EXPECT_EQ(view->LastCall("SetBounds")->rect, (CKRect { 0, 0, 800, 600 }));
    EXPECT_FALSE(view->LastCall("SetToolbarShown")->flag);
}

TEST_F(PlotThread, AFailedWorkIsShownByThePlotThreadNotTheSender)
{
    SetVisible(true);
    ASSERT_TRUE(journal->WaitForComputations(1));
    journal->FailComputations();
    // The computation throws on the plot thread, while Send returns normally once the set has been
    // answered.
    EXPECT_NO_THROW(Send(1));
    Sync();
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Computation failed.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "TestPlot::SetParam\nTestPlotThread::OnIdle\n");
}

TEST_F(PlotThread, TheSettingsChainGoesOnAfterAFailure)
{
    CKTempDir dir;
    CKAppSettings settings;
    settings.SetFileName(dir.File("plots.txt"));
    settings.ResetContents();
    // No prefix has been set yet, so the save fails. The main window still gets a ready message
    // and a done message.
    thread->PutMessage(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    Sync();
    ASSERT_EQ(sink.Messages().size(), 2u);  // ready, then done
    EXPECT_EQ(sink.Messages()[1].message, WMU_SAVE_SETTINGS_DONE);
    EXPECT_EQ(sink.Messages()[1].thread, thread.get());
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Programming error: Settings prefix string not set.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(),
        "TestPlot::SaveSettings\nTestPlotThread::OnMsgSaveSettings\nTestPlotThread::OnIdle\n");

    // As the main window gives it, without waiting.
    thread->SetParamNoWait(PLOT_PARAM_SETTINGS_PREFIX, 0, GSD_TYPE_WSTRING, std::wstring(L"PlotTest1:"));
    // Queued behind the no-wait prefix set, so both the save and the recall run with the prefix.
    thread->PutMessage(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    thread->PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    Sync();
    ASSERT_EQ(sink.Messages().size(), 4u);
    EXPECT_EQ(sink.Messages()[3].message, WMU_RECALL_SETTINGS_DONE);
    // The prefixed save and recall add no error to the one from the first save.
    EXPECT_EQ(presenter.Errors().size(), 1u);
    const std::string text = CKTempDir::ReadBytes(dir.File("plots.txt"));
    EXPECT_NE(text.find("PlotTest1:Visible = 0\r\n"), std::string::npos) << text;
    // The window was never shown, so it saved Visible 0 and the rectangle MakeWindow created it
    // with.
    EXPECT_NE(text.find("PlotTest1:Window rect = 150 150 550 550\r\n"), std::string::npos) << text;
}

// The keys every plot window shares, recalled into a window without a thread.
class PlotPlacementSettings : public testing::Test
{
protected:
    void SetUp() override
    {
        // Create is given the view and kStart, then the prefix; RecallSettings needs that prefix.
        window->Create(view, kStart);
        window->SetSettingsPrefix(L"PlotTest1:");
        settings.SetFileName(dir.File("plots.txt"));
    }
    void Recall(const std::string& lines)
    {
        // Rewrites the whole file with the header and the case's lines, so each Recall sees only
        // those keys.
        CKTempDir::WriteBytes(dir.File("plots.txt"), "Settings File v1\r\n" + lines);
        window->RecallSettings(&settings);
    }

    const CKRect kStart { 150, 150, 550, 550 };
    CKTempDir dir;
    CKAppSettings settings;
    std::shared_ptr<CKRecordingPlotView> view = std::make_shared<CKRecordingPlotView>();
    // Gets a journal of its own; nothing here computes, so the tests never read it.
    std::unique_ptr<TestPlot> window = std::make_unique<TestPlot>(std::make_shared<Journal>());
};

TEST_F(PlotPlacementSettings, OnlyTheKeysPresentChangeTheWindow)
{
    struct Case {
        const char* lines;
        bool visibleBefore;
        bool visible;
        CKRect rect;
        double xMin;
        double xMax;
    };
    const CKRect moved { 10, 20, 330, 170 };
    const Case cases[] {
        // Another window's keys only.
        { "PlotTest2:Visible = 1\r\nPlotTest2:Window rect = 20 10 170 330\r\nPlotTest2:Xscale min value = 5\r\n"
          "PlotTest2:Xscale max value = 6\r\n",
            false, false, kStart, 0, 1 },
        // Hidden: the rectangle is not read.
        { "PlotTest1:Visible = 0\r\nPlotTest1:Window rect = 20 10 170 330\r\n", true, false, kStart, 0, 1 },
        // Shown where it is.
        { "PlotTest1:Visible = 1\r\n", false, true, kStart, 0, 1 },
        { "PlotTest1:Window rect = 20 10 170 330\r\nPlotTest1:Visible = 1\r\n", false, true, moved, 0, 1 },
        // Without "Visible" the rectangle is not used.
        { "PlotTest1:Window rect = 20 10 170 330\r\n", true, true, kStart, 0, 1 },
        // Half a pair changes nothing; a whole pair both.
        { "PlotTest1:Xscale min value = 5\r\n", false, false, kStart, 0, 1 },
        { "PlotTest1:Xscale max value = 6\r\nPlotTest1:Xscale min value = 5\r\n", false, false, kStart, 5, 6 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Resets the rectangle, visibility and X range before each case, so no case inherits
        // another's results.
        window->SetWindowRect(kStart);
        window->SetVisible(c.visibleBefore);
        window->xMin = 0;
        window->xMax = 1;
        Recall(c.lines);
        EXPECT_EQ(window->IsVisible(), c.visible);
        EXPECT_EQ(window->GetWindowRect(), c.rect);
        EXPECT_EQ(window->xMin, c.xMin);
        EXPECT_EQ(window->xMax, c.xMax);
    }
}

TEST_F(PlotPlacementSettings, WithoutAPrefixNothingIsSavedOrRecalled)
{
    // A null prefix throws and leaves the prefix empty. Save and recall then have no prefix to
    // use.
    EXPECT_THROW(window->SetSettingsPrefix(nullptr), CKError);
    EXPECT_TRUE(window->GetSettingsPrefix().empty());
    settings.ResetContents();
    // Member pointers let one loop check that save and recall both throw the same error.
    for (auto step : { &CWUIPlot::SaveSettings, &CWUIPlot::RecallSettings }) {
        try {
            (window.get()->*step)(&settings);
            ADD_FAILURE() << "no error";
        } catch (const CKError& e) {
            EXPECT_EQ(e.GetMessageUTF8(), "Programming error: Settings prefix string not set.");
        }
    }
    // Nothing was written after ResetContents, so the file holds only the header line.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("plots.txt")), "Settings File v1\r\n");
}

} // namespace
