/*
 * Tests the helpers that hand work from other threads to the GUI thread. CWQtGuiDispatcher::Post
 * queues a call for the GUI thread, returns without waiting and reports false once its receiver is
 * gone. CWQtMainWindowSink carries messages posted through IMainWindowSink to a handler in the
 * same way. CKFrameMailbox keeps only the newest frame, so a producer asks for one repaint however
 * many frames it puts before the view takes one.
 */
#include "core/gui/CWQtGuiDispatcher.h"
#include "core/gui/CWQtMainWindowSink.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "core/CKFrameMailbox.h"
#include "core/IMainWindowSink.h"
#include "tests/support/CKWatchdog.h"

using namespace std::chrono_literals;

namespace {

bool OnGuiThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Runs the GUI event loop until the condition holds (or 10 s have passed).
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    // The 10-second deadline turns a call that never runs into a failed assertion instead of a
    // hang; each pass processes events for at most 5 ms.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

TEST(CWQtGuiDispatcher, RunsWorkersCallsOnTheGuiThreadInOrderWithoutWaiting)
{
    CKWatchdog watchdog;
    CWQtGuiDispatcher dispatcher;
    std::vector<int> ran;
    std::atomic<bool> offGuiThread { false };
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            // Returns although the GUI thread is not processing events yet.
            EXPECT_TRUE(dispatcher.Post([&, i] {
                offGuiThread = offGuiThread || !OnGuiThread();
                ran.push_back(i);
            }));
        }
    });
    worker.join();
    // Nothing has run yet, since only the GUI thread runs the queued calls and it has not
    // processed events.
    EXPECT_TRUE(ran.empty());
    ASSERT_TRUE(ProcessEventsUntil([&] { return ran.size() == 100; }));
    // The calls ran on the GUI thread, in the order they were posted.
    EXPECT_FALSE(offGuiThread);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[i], i);
}

// Calls queued for a receiver that is then destroyed never run, and posts
// after that fail; the same when the dispatcher itself goes first.
TEST(CWQtGuiDispatcher, DropsCallsOnceTheReceiverOrTheDispatcherIsGone)
{
    CKWatchdog watchdog;
    std::atomic<int> ran { 0 };
    auto view = std::make_unique<QObject>();
    CWQtGuiDispatcher toView(view.get());
    auto own = std::make_unique<CWQtGuiDispatcher>();
    std::thread([&] {
        EXPECT_TRUE(toView.Post([&] { ++ran; }));
        EXPECT_TRUE(own->Post([&] { ++ran; }));
    }).join();

    // Destroying the receiver and the dispatcher drops both calls that are still queued.
    view.reset();
    own.reset();
    std::thread([&] { EXPECT_FALSE(toView.Post([&] { ++ran; })); }).join();
    // A fresh dispatcher's call runs after the events queued before it, so once it has run the
    // dropped calls would have run too.
    CWQtGuiDispatcher witness;
    std::atomic<bool> flushed { false };
    witness.Post([&] { flushed = true; });
    ASSERT_TRUE(ProcessEventsUntil([&] { return flushed.load(); }));
    EXPECT_EQ(ran, 0);
}

TEST(CWQtMainWindowSink, DeliversWorkerPostsToTheWindowOnTheGuiThread)
{
    CKWatchdog watchdog;
    auto window = std::make_unique<QObject>();
    std::vector<CWMainWindowMessage> received;
    bool offGuiThread = false;
    IMainWindowSink::Install(std::make_shared<CWQtMainWindowSink>(window.get(), [&](const CWMainWindowMessage& m) {
        offGuiThread = offGuiThread || !OnGuiThread();
        received.push_back(m);
    }));
    std::thread([] {
        IMainWindowSink::Post({ WMU_STATUS_TEXT, nullptr, 2, L"Connecting" });
        IMainWindowSink::Post({ WMU_CLEAR_STATUS_TEXT, nullptr, 0, L"" });
    }).join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return received.size() == 2; }));
    EXPECT_FALSE(offGuiThread);
    EXPECT_EQ(received[0], (CWMainWindowMessage { WMU_STATUS_TEXT, nullptr, 2, L"Connecting" }));
    EXPECT_EQ(received[1].message, WMU_CLEAR_STATUS_TEXT);

    // Once the window object is gone, a posted message is no longer delivered.
    window.reset();
    std::thread([] { IMainWindowSink::Post({ WMU_ARRANGE_WINDOWS, nullptr, 0, L"" }); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 2u);
    // Uninstalls the sink so later tests do not reach the handler of the destroyed window.
    IMainWindowSink::Install(nullptr);
}

// An owner renders faster than the view repaints: the view is told once and
// shows the newest frame.
TEST(CKFrameMailbox, LatestFrameWinsWithOneRepaintPending)
{
    CKWatchdog watchdog;
    CKFrameMailbox<int> mailbox;
    CWQtGuiDispatcher view;
    int repaints = 0;
    std::vector<int> shown;
    std::thread owner([&] {
        for (int frame = 1; frame <= 50; ++frame) {
            // Put returns true only when the mailbox was empty, so here only frame 1 posts a
            // repaint and the others just replace the stored frame.
            if (mailbox.Put(frame))
                view.Post([&] {
                    ++repaints;
                    if (auto latest = mailbox.Take())
                        shown.push_back(*latest);
                });
        }
    });
    owner.join();
    ASSERT_TRUE(ProcessEventsUntil([&] { return repaints == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(repaints, 1);
    // The single repaint takes frame 50, the newest.
    EXPECT_EQ(shown, std::vector<int> { 50 });

    // Once taken, the next frame asks for a repaint again.
    EXPECT_TRUE(mailbox.Put(51));
    EXPECT_FALSE(mailbox.Put(52));
    EXPECT_EQ(mailbox.Take(), 52);
    EXPECT_EQ(mailbox.Take(), std::nullopt);
}

} // namespace
