/*
 * Soak-tests twenty plot threads, five kinds on each of four input channels, each paired with a
 * hidden host view in one MDI area. An engine thread feeds sine blocks to every plot of its
 * channel. Meanwhile a second thread repeatedly reads each plot's visible and toolbar parameters,
 * and the GUI thread pumps events while resizing views and changing bounds. The fixture owns
 * startup and orderly shutdown. The test then waits until every view shows a frame of its canvas's
 * size, and it turns caught CKErrors and presenter errors into failures.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/CWThreadQueue.h"
#include "plotting/CWUIPlotCorrThread.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgmThread.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/gui/CWPlotHost.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// hosts and threads are indexed [set][kind], and a set is one input channel. kFind takes the
// default branch of MakeThread, which builds a correlation thread.
constexpr int kSets = 4;
constexpr int kKinds = 5;
enum { kTimeDomain, kPersSpec, kSpgm, kSpectrum, kFind };

// The twenty plot threads as the application makes them: each view created
// hidden in the MDI area on the GUI thread, its thread handed the view's
// channel and title, the view the thread's inbox, then the thread started.
class TwentyPlots : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registers the test thread as the GUI thread for the thread queue; TearDown resets it to
        // an empty id.
        CWThreadQueue::SetGUIThread(std::this_thread::get_id());
        area.resize(1400, 800);
        area.show();
        for (int set = 0; set < kSets; ++set) {
            for (int kind = 0; kind < kKinds; ++kind) {
                const std::wstring title = Title(kind, set + 1);
                auto* host = new CWPlotHost(QString::fromStdWString(title));
                area.addSubWindow(host);
                host->hide();
                std::unique_ptr<CWUIPlotThread> thread = MakeThread(kind, title, host->Channel());
                host->SetInbox(thread->Inbox());
                // An ASSERT failure here returns from SetUp and leaves the remaining slots null,
                // which ForEach and the QPointer checks skip.
                ASSERT_TRUE(thread->Start());
                hosts[set][kind] = host;
                threads[set][kind] = std::move(thread);
            }
        }
    }

    void TearDown() override
    {
        // Every thread is told to quit before the first join waits, so the shutdowns overlap
        // rather than run one after another.
        ForEach([](int, int, CWUIPlotThread& thread) { thread.PutMessage(TQMSG_QUIT); });
        ForEach([](int, int, CWUIPlotThread& thread) { EXPECT_TRUE(thread.Join(30s)); });
        // Pending events are processed before the hosts are deleted. A host that its owner already
        // disposed of reads as null through its QPointer.
        QCoreApplication::processEvents();
        for (auto& row : hosts)
            for (QPointer<CWPlotHost>& host : row)
                delete host;  // null once the owner's disposal deleted it
        CWThreadQueue::SetGUIThread(std::thread::id());
    }

    static std::wstring Title(int kind, int set)
    {
        static const wchar_t* names[kKinds] { L"Time Domain ", L"Persistence Spectrum ", L"Spectrogram ",
            L"Spectrum ", L"Find Signal " };
        // For example, Title(kSpgm, 3) gives "Spectrogram 3".
        return names[kind] + std::to_wstring(set);
    }
    static std::unique_ptr<CWUIPlotThread> MakeThread(int kind, const std::wstring& title,
        std::shared_ptr<IPlotView> view)
    {
        switch (kind) {
        case kTimeDomain:
            return std::make_unique<CWUIPlotIQThread>(title, std::move(view));
        case kPersSpec:
            return std::make_unique<CWUIPlotPersSpecThread>(title, std::move(view));
        case kSpgm:
            return std::make_unique<CWUIPlotSpgmThread>(title, std::move(view));
        case kSpectrum:
            return std::make_unique<CWUIPlotSpectrumThread>(title, std::move(view));
        default:
            return std::make_unique<CWUIPlotCorrThread>(title, std::move(view));
        }
    }
    // The spectrum window numbers its parameters apart from the other plots.
    static int IdOf(int kind, int spectrumId, int plotId) { return kind == kSpectrum ? spectrumId : plotId; }
    static int VisibleId(int kind) { return IdOf(kind, SPECTRUM_PARAM_VISIBLE, PLOT_PARAM_VISIBLE); }
    static int InputId(int kind) { return IdOf(kind, SPECTRUM_PARAM_INPUT_DATA, PLOT_PARAM_INPUT_DATA); }
    static int ToolbarId(int kind) { return IdOf(kind, SPECTRUM_PARAM_TOOLBAR, PLOT_PARAM_TOOLBAR); }
    static int BoundsId(int kind) { return IdOf(kind, SPECTRUM_PARAM_BOUNDS_RECT, PLOT_PARAM_BOUNDS_RECT); }
    static int RectId(int kind) { return IdOf(kind, SPECTRUM_PARAM_WINDOW_RECT, PLOT_PARAM_WINDOW_RECT); }

    void ForEach(const std::function<void(int set, int kind, CWUIPlotThread&)>& visit)
    {
        // Empty slots, left by a setup that stopped early, are skipped.
        for (int set = 0; set < kSets; ++set)
            for (int kind = 0; kind < kKinds; ++kind)
                if (threads[set][kind])
                    visit(set, kind, *threads[set][kind]);
    }

    // Runs the GUI's event loop until every worker of the test has ended.
    void ServeGuiUntil(const std::atomic<int>& running, const std::function<void(int round)>& guiWork)
    {
        // The running count is read each round and guiWork receives the round number, so the GUI
        // keeps handling events for as long as either worker lives.
        for (int round = 0; running > 0; ++round) {
            guiWork(round);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }

    CKWatchdog watchdog { 600 };
    CKRecordingPresenter presenter;
    QMdiArea area;
    std::array<std::array<QPointer<CWPlotHost>, kKinds>, kSets> hosts;
    std::array<std::array<std::unique_ptr<CWUIPlotThread>, kKinds>, kSets> threads;
};

std::unique_ptr<CKCArrayTD> Block(int channel, int cycle)
{
    constexpr int n = 4096;
    auto block = std::make_unique<CKCArrayTD>(n);
    // f is in cycles per sample. For example, channel 2 at cycle 13 gives 0.15 + 0.003 = 0.153, so
    // each channel has its own tone, which shifts over a ten-cycle pattern.
    const double f = 0.05 * (channel + 1) + 0.001 * (cycle % 10);
    for (int i = 0; i < n; ++i)
        block->GetData()[i] = { static_cast<float>(std::cos(2 * M_PI * f * i)),
            static_cast<float>(std::sin(2 * M_PI * f * i)) };
    block->SetSampleRate(1e6);
    return block;
}

// An engine sends 200 blocks on each of 4 channels to the channel's five
// plots while a dialog thread keeps asking every plot its state and the GUI
// moves windows, resizes them and changes the bounds. Every thread answers,
// every plot draws, nothing is reported, and every thread ends.
TEST_F(TwentyPlots, SoakOfBlocksRequestsAndResizes)
{
    constexpr int kCycles = 200;
    constexpr int kRounds = 50;
    ForEach([](int set, int kind, CWUIPlotThread& thread) {
        const int x = set * 340;
        const int y = kind * 155;
        // The windows tile in a grid of 320×150 rectangles. For example, set 2 with kind 3 sits at
        // x 680, y 465, reaching to 1000, 615.
        thread.SetParamNoWait(RectId(kind), CKRect { x, y, x + 320, y + 150 });
    });
    std::atomic<int> running { 2 };
    std::atomic<int> gets { 0 };
    // A request that fails ends its stand-in; the failure is reported after.
    std::mutex failuresMutex;
    std::vector<std::string> failures;
    const auto standIn = [&](const std::function<void()>& body) {
        // The body is captured by value because the lambda passed in is a temporary. Everything
        // else is captured by reference from the test, which outlives both threads through the
        // joins.
        return std::thread([&, body] {
            try {
                body();
            } catch (const CKError& e) {
                std::lock_guard lock(failuresMutex);
                failures.push_back(e.GetMessageUTF8() + "\n" + e.GetCallStack());
            }
            // The count is decremented even after a failure, so the GUI loop still ends.
            --running;
        });
    };
    std::thread engine = standIn([&] {
        ForEach([](int, int kind, CWUIPlotThread& thread) { thread.SetParam(VisibleId(kind), true); });
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            for (int channel = 0; channel < kSets; ++channel) {
                // A channel's block lives until that channel's five SetParam calls have returned.
                const auto block = Block(channel, cycle);
                for (int kind = 0; kind < kKinds; ++kind)
                    threads[channel][kind]->SetParam(InputId(kind), 0, block.get());
            }
        }
    });
    std::thread dialogs = standIn([&] {
        for (int round = 0; round < kRounds; ++round) {
            ForEach([&](int, int kind, CWUIPlotThread& thread) {
                bool value = false;
                thread.GetParam(VisibleId(kind), value);
                thread.GetParam(ToolbarId(kind), value);
                // Each ForEach pass makes two requests per plot, and the total is checked after
                // the joins.
                gets += 2;
            });
        }
    });
    // Work happens every seventh round, with grow running from 0 to 39. Round 14, for example,
    // gives grow 2, which sets bounds 1302 wide and hosts 322×151.
    ServeGuiUntil(running, [&](int round) {
        if (round % 7 != 0)
            return;
        const int grow = (round / 7) % 40;
        ForEach([&](int set, int kind, CWUIPlotThread& thread) {
            thread.SetParamNoWait(BoundsId(kind), CKRect { 0, 0, 1300 + grow, 780 });
            if (hosts[set][kind])
                hosts[set][kind]->resize(320 + grow, 150 + grow / 2);
        });
    });
    engine.join();
    dialogs.join();
    for (const std::string& failure : failures)
        ADD_FAILURE() << failure;
    // 50 rounds × 4 sets × 5 kinds × 2 requests = 2000.
    EXPECT_EQ(gets, kRounds * kSets * kKinds * 2);
    // Every view shows a frame of its canvas's size once the GUI catches up.
    QElapsedTimer timer;
    timer.start();
    const auto allShown = [&] {
        for (const auto& row : hosts)
            for (const QPointer<CWPlotHost>& host : row)
                if (!host || !host->isVisible() || host->Canvas()->Frame().image.size() != host->Canvas()->size())
                    return false;
        return true;
    };
    // Events are pumped for up to 60 s for the views to catch up with the final sizes.
    while (!allShown() && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(allShown());
    // Errors the plots reported through the presenter fail the test, with each error's call stack.
    for (const CKError& e : presenter.Errors())
        ADD_FAILURE() << e.GetMessageUTF8() << "\n" << e.GetCallStack();
}

} // namespace
