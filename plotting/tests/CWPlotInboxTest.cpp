/*
 * Checks that resize inputs posted to a plot thread's inbox while the thread is busy collapse into
 * the last one of each run, without jumping over a command posted between runs. CountingWindow
 * records every input it serves and counts its renders. A job posted first blocks the plot thread
 * on a shared future until all 701 inputs are queued. The test then waits for a frame at the final
 * width and compares the served sequence.
 */
#include "plotting/CWPlotInbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <vector>

#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/testsupport/CKPlotTestThread.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKWatchdog.h"

namespace {

// A tool window that counts its renders and records the inputs it serves.
class CountingWindow : public CWPlot2DToolWndw
{
public:
    CountingWindow()
        : CWPlot2DToolWndw(0)
    {
    }

    void OnViewInput(const CWPlotInput& input) override
    {
        {
            // served is written on the plot thread and read by the test thread through Served, so
            // both sides take the mutex.
            std::lock_guard guard(mutex);
            // Resizes are stored as negative widths, so one vector can hold both resizes and
            // positive command ids in the order they were served.
            served.push_back(input.type == CWPlotInput::Type::Resize ? -input.clientSize.width() : input.id);
        }
        CWPlot2DToolWndw::OnViewInput(input);
    }

    void Render(QPainter& painter, bool widePen) override
    {
        ++renders;
        CWPlot2DToolWndw::Render(painter, widePen);
    }

    std::vector<int> Served()
    {
        std::lock_guard guard(mutex);
        return served;
    }

    // Atomic because the plot thread increments it while the test thread reads it.
    std::atomic<int> renders { 0 };

private:
    std::mutex mutex;
    std::vector<int> served;
};

CWPlotInput ResizeTo(int width)
{
    CWPlotInput input;
    input.type = CWPlotInput::Type::Resize;
    input.clientSize = QSize(width, 300);
    input.canvas = { 0, 0, width, 300 };
    return input;
}

TEST(CWPlotInbox, ResizesWhileTheOwnerIsBusyCoalesceAndKeepTheirOrderWithOtherInputs)
{
    CKWatchdog watchdog;
    auto view = std::make_shared<CKRecordingPlotView>();
    CountingWindow* window = nullptr;
    CKPlotTestThread thread(
        [&](std::shared_ptr<IPlotView> v) {
            auto owner = std::make_unique<CountingWindow>();
            owner->Create(std::move(v), { 0, 0, 400, 300 });
            window = owner.get();
            return owner;
        },
        view);
    ASSERT_TRUE(thread.Start());

    // Hold the plot thread in a job while the view posts.
    std::promise<void> release;
    // Shared so that the job's copy can be waited on while the test keeps the promise that
    // releases it.
    std::shared_future<void> released = release.get_future().share();
    std::promise<int> rendersBefore;
    thread.Post([&](CWPlotWindow&) {
        rendersBefore.set_value(window->renders);
        released.wait();
    });
    // Waiting for this value proves the job is running, so nothing posted below can be served
    // before the plot thread blocks.
    const int before = rendersBefore.get_future().get();

    // Widths 101 to 600 are sent, then the command, then widths 701 to 900, so only 600 and 900
    // should survive.
    for (int i = 1; i <= 500; ++i)
        thread.Inbox()->Post(ResizeTo(100 + i));
    thread.Inbox()->Post(CWPlotInput::MakeCommand(ID_PLOT_LOCK_VERT_SCALE));
    for (int i = 1; i <= 200; ++i)
        thread.Inbox()->Post(ResizeTo(700 + i));
    release.set_value();

    // 900 is the last resize's width, so its frame means every queued input has been served.
    ASSERT_TRUE(view->WaitFor([](const CKRecordingPlotView& v) { return v.LastFrame().image.width() == 900; }));
    // One resize before the command, then the command, then one resize.
    EXPECT_EQ(window->Served(), (std::vector<int> { -600, ID_PLOT_LOCK_VERT_SCALE, -900 }));
    // At most one render per served input: three, not 701.
    EXPECT_LE(window->renders - before, 3);
}

} // namespace
