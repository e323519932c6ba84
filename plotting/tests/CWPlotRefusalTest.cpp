/*
 * Tests how plot threads deal with settings that their computation refuses. CWRefusalGate lets an
 * error through once per cause, where a cause is the message together with the place that raised
 * it. It lets the cause through again only after a different cause or a Rearm. The threaded tests
 * start real spectrum, spectrogram and persistence plot threads, recall settings from a config
 * file or post dialog results, and feed blocks. They then count the presenter's errors and the
 * dark-red refusal pixels in the last frame.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <future>
#include <thread>
#include <memory>
#include <string>

#include "core/CKAppSettings.h"
#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWPlotSpgmDlgRecord.h"
#include "plotting/CWRefusalGate.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgmThread.h"
#include "plotting/testsupport/CKQuarterBandTone.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

CKError Error(const char* message, const char* trace)
{
    return CKError(message, trace);
}

TEST(CWRefusalGateTest, ShowsACauseOnceUntilRearmedOrAnotherComes)
{
    CWRefusalGate gate;
    const CKError limits = Error("Invalid frequency limits.", "CKAvgSpectrum::Compute");
    EXPECT_TRUE(gate.Pass(limits));
    EXPECT_FALSE(gate.Pass(limits));
    EXPECT_FALSE(gate.Pass(limits));
    // The same message from another place is another cause.
    EXPECT_TRUE(gate.Pass(Error("Invalid frequency limits.", "CKMultiSpectrum::Compute")));
    // The gate remembers only the latest cause, so after a different one the first passes again.
    EXPECT_TRUE(gate.Pass(limits));
    EXPECT_TRUE(gate.Pass(Error("Invalid resolution bandwidth.", "CKAvgSpectrum::Compute")));
    // The gate treats a different message from the same place as a new cause too.
    EXPECT_TRUE(gate.Pass(limits));
    EXPECT_FALSE(gate.Pass(limits));
    // Rearm forgets the remembered cause.
    gate.Rearm();
    EXPECT_TRUE(gate.Pass(limits));
}

// Pixels of the refusal line's band in the frame's plot area.
int RefusalPixels(const CWPlotFrame& frame)
{
    const CKRect& r = frame.ui.plotRect;
    // The loops are clamped to the image's bounds, so a plot rectangle reaching past the image is
    // never read outside it.
    int count = 0;
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, frame.image.height()); ++y)
        for (int x = std::max(r.left, 0); x < std::min(r.right, frame.image.width()); ++x)
            count += frame.image.pixel(x, y) == qRgb(0x90, 0, 0) ? 1 : 0;
    return count;
}

// The ids are each thread's own parameter numbers for input data, visibility and settings prefix.
// The prefix selects which recalled lines belong to the plot.
struct RefusalCase {
    const char* name;
    std::function<std::unique_ptr<CWUIThread>(std::shared_ptr<IPlotView>)> make;
    int inputId, visibleId, prefixId;
    const wchar_t* prefix;
    std::string refused;   // settings lines the computation refuses
    std::string valid;     // settings lines that mend them
    std::string message;
};

template <class Thread>
std::function<std::unique_ptr<CWUIThread>(std::shared_ptr<IPlotView>)> Maker(const wchar_t* title)
{
    // The lambda captures only the pointer to a string literal, which lives for the whole program.
    return [title](std::shared_ptr<IPlotView> view) { return std::make_unique<Thread>(title, std::move(view)); };
}

// Each case pairs lines the computation refuses with lines that mend them, both keyed with the
// thread's prefix, and gives the message the refusal must raise.
const RefusalCase kCases[] {
    { "spectrum, crossed limits", Maker<CWUIPlotSpectrumThread>(L"Spectrum 1"), SPECTRUM_PARAM_INPUT_DATA,
        SPECTRUM_PARAM_VISIBLE, SPECTRUM_PARAM_SETTINGS_PREFIX, L"PlotSpectrum1:",
        "PlotSpectrum1:Auto freq limits on = 0\r\nPlotSpectrum1:Start freq = 5e5\r\nPlotSpectrum1:Stop freq = -5e5\r\n",
        "PlotSpectrum1:Auto freq limits on = 1\r\n", "Invalid frequency limits." },
    { "spectrum, RBW 0", Maker<CWUIPlotSpectrumThread>(L"Spectrum 1"), SPECTRUM_PARAM_INPUT_DATA,
        SPECTRUM_PARAM_VISIBLE, SPECTRUM_PARAM_SETTINGS_PREFIX, L"PlotSpectrum1:",
        "PlotSpectrum1:Auto RBW on = 0\r\nPlotSpectrum1:RBW = 0\r\n", "PlotSpectrum1:RBW = 2e4\r\n",
        "Invalid resolution bandwidth." },
    { "spectrogram, RBW too large", Maker<CWUIPlotSpgmThread>(L"Spectrogram 1"), PLOT_PARAM_INPUT_DATA,
        PLOT_PARAM_VISIBLE, PLOT_PARAM_SETTINGS_PREFIX, L"PlotSpgm1:",
        "PlotSpgm1:Auto RBW = 0\r\nPlotSpgm1:RBW = 1e8\r\n", "PlotSpgm1:Auto RBW = 1\r\n",
        "RBW too large. Please select a smaller value." },
    { "persistence, limits outside the band", Maker<CWUIPlotPersSpecThread>(L"Persistence Spectrum 1"),
        PLOT_PARAM_INPUT_DATA, PLOT_PARAM_VISIBLE, PLOT_PARAM_SETTINGS_PREFIX, L"PlotPersSpec1:",
        "PlotPersSpec1:Auto freq limits = 0\r\nPlotPersSpec1:Freq min = 2e7\r\nPlotPersSpec1:Freq max = 3e7\r\n",
        "PlotPersSpec1:Auto freq limits = 1\r\n", "Invalid frequency limits." },
};

// Settings recalled from a file that every block's computation refuses: the
// error is shown once, not per block, and the plot keeps its last picture
// with the refusal line; a new run shows it once more; mended settings bring
// the plot back without the line.
TEST(CWPlotRefusalTest, ARefusedSettingIsShownOncePerCause)
{
    CKWatchdog watchdog;
    const auto block = QuarterBandToneBlock();
    for (const RefusalCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CKRecordingPresenter presenter;
        CKTempDir dir;
        CKAppSettings settings;
        settings.SetFileName(dir.File("plots.config"));
        auto view = std::make_shared<CKRecordingPlotView>();
        std::unique_ptr<CWUIThread> thread = c.make(view);
        ASSERT_TRUE(thread->Start());
        // The prefix must match the recalled lines' keys, or they would not reach this plot.
        thread->SetParam(c.prefixId, 0, std::wstring(c.prefix));
        thread->SetParam(c.visibleId, true);
        const auto recall = [&](const std::string& lines) {
            // The file is rewritten before each recall, with its header line first and CRLF line
            // ends.
            CKTempDir::WriteBytes(dir.File("plots.config"), "Settings File v1\r\n" + lines);
            // The settings object's address travels as the message's integer parameter, and the
            // object outlives every recall made in this iteration.
            thread->PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<uintptr_t>(&settings));
        };
        const auto feed = [&](int blocks) {
            for (int i = 0; i < blocks; ++i)
                thread->SetParam(c.inputId, 0, block.get());
            bool visible = false;
            thread->GetParam(c.visibleId, visible);  // the work after the last answer is done
        };
        const auto errors = [&] {
            int n = 0;
            for (const CKError& e : presenter.Errors())
                n += e.GetMessageUTF8() == c.message ? 1 : 0;
            return n;
        };

        // With the default settings a block raises no error, so every later error comes from the
        // recalled settings.
        feed(1);
        ASSERT_TRUE(presenter.Errors().empty());

        recall(c.refused);
        feed(10);
        // Ten refused blocks give exactly one error.
        EXPECT_EQ(presenter.Errors().size(), 1u);
        EXPECT_EQ(errors(), 1);
        // The refusal line is drawn over the last picture.
        EXPECT_GT(RefusalPixels(view->LastFrame()), 100);

        // Clearing the plot counts as a new run, so the same refusal is shown once more.
        thread->PutMessage(TQMSG_PLOT_CLEAR);  // stopped and started again
        feed(5);
        EXPECT_EQ(errors(), 2);

        recall(c.valid);
        feed(2);
        // Mended settings add no error, so the total stays at 2.
        EXPECT_EQ(presenter.Errors().size(), 2u);
        EXPECT_EQ(RefusalPixels(view->LastFrame()), 0);
        // Frames were produced after the mend, and the last one has no refusal line.
        EXPECT_GT(view->FrameCount(), 1);

        thread->PutMessage(TQMSG_QUIT);
        ASSERT_TRUE(thread->Join(10s));
    }
}

// Infinite limits reaching the window (a settings dialog that let "-1e999"
// and "inf" through) are corrected like crossed ones: the spectrogram is
// computed over the whole band and its plot thread goes on serving (asked
// from a thread of its own, so that a hang fails the test instead of
// stopping the suite).
TEST(CWPlotRefusalTest, InfiniteSpectrogramLimitsAreCorrected)
{
    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    const auto block = QuarterBandToneBlock();
    auto view = std::make_shared<CKRecordingPlotView>();
    auto thread = std::make_shared<CWUIPlotSpgmThread>(L"Spectrogram 1", view);
    ASSERT_TRUE(thread->Start());
    thread->SetParam(PLOT_PARAM_VISIBLE, true);
    CWPlotSpgmDlgRecord record;
    record.autoFreq = false;
    // Infinite limits in a dialog result that turns auto frequencies off.
    record.startFreq = -INFINITY;
    record.stopFreq = INFINITY;
    CWPlotInput result;
    result.type = CWPlotInput::Type::DialogResult;
    result.dialogKind = PLOT_DIALOG_SPGM_SETTINGS;
    result.result = record;
    // Posted straight to the inbox, as the view would post a dialog's result.
    thread->Inbox()->Post(result);
    const int before = view->FrameCount();
    auto served = std::make_shared<std::promise<void>>();
    std::future<void> done = served->get_future();
    // The helper thread holds shared pointers to the plot thread and the promise, so both stay
    // alive even if it is still blocked when the test gives up.
    std::thread([thread, served, data = block.get()] {
        thread->SetParam(PLOT_PARAM_INPUT_DATA, 0, data);
        bool visible = false;
        thread->GetParam(PLOT_PARAM_VISIBLE, visible);
        served->set_value();
    }).detach();
    // If the plot thread stopped serving, the 10-second wait ends the test with a failure instead
    // of hanging.
    ASSERT_EQ(done.wait_for(10s), std::future_status::ready) << "the plot thread hangs";
    EXPECT_TRUE(presenter.Errors().empty());
    // A new frame shows that the block was computed despite the infinite limits.
    EXPECT_GT(view->FrameCount(), before);
    thread->PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(thread->Join(10s));
}

} // namespace
