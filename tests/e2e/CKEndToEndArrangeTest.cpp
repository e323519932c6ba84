// The run without a board that scripts/run starts, on the offscreen
// platform, arranged after the main window was resized.
//
// In a small main window: after Arrange Windows, every one of receiver 1's
// four plots, drawing the data that comes in, keeps its x axis on its canvas
// (caption and labels, and the RBW and span beside a frequency axis), with no
// text meeting another or the canvas edge. The texts are those each plot
// window placed in the frame it published, recorded on its plot thread.
//
// While the plots are busy: every window ends where Arrange Windows puts it,
// whenever the bounds of the resize reach its plot thread.
//
// A window maximised with its maximise box fills the plot area as the main
// window shrinks and grows, and Arrange Windows brings it back to normal in
// its place.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>

#include <future>
#include <iostream>
#include <map>
#include <mutex>

#include "app/CWRovanPlotLayout.h"
#include "plotting/CWPlot2D.h"
#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/CWPlotImageWndw.h"
#include "plotting/CWUIPlot.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgmThread.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/tests/CWPlotTextChecks.h"
#include "tools/demo/CKDemoSetup.h"

namespace {

// A frame as published: its size and the texts placed in it.
struct CKPublishedTexts {
    QSize size;
    std::vector<CWPlotText> texts;
};

// A plot window's view that records, on the plot thread as each frame goes
// out, the texts the window placed in it, and passes every call on to the
// program's view.
class CKTextRecordingView : public IPlotView
{
public:
    explicit CKTextRecordingView(std::shared_ptr<IPlotView> view)
        : view(std::move(view))
    {
    }

    // On the plot thread, once the window exists.
    void Watch(const CWPlotWindow* shown) { window = shown; }

    CKPublishedTexts Last() const
    {
        std::lock_guard lock(mutex);
        return last;
    }

    void PublishFrame(CWPlotFrame frame) override
    {
        if (window) {
            std::lock_guard lock(mutex);
            last = { frame.image.size(), TextsOf(*window) };
        }
        view->PublishFrame(std::move(frame));
    }
    void SetVisible(bool visible) override { view->SetVisible(visible); }
    void SetGeometry(const CWWindowPlacement::Placement& placement) override { view->SetGeometry(placement); }
    void SetBounds(const CKRect& bounds) override { view->SetBounds(bounds); }
    void SetToolbarShown(bool shown) override { view->SetToolbarShown(shown); }
    void Raise() override { view->Raise(); }
    void OpenDialog(int dialogKind, std::any record) override { view->OpenDialog(dialogKind, std::move(record)); }
    void AskFileName(int commandId, CWFileDialogRequest request) override
    {
        view->AskFileName(commandId, std::move(request));
    }
    void ShowValuePopup(const CWValuePopupState& popup) override { view->ShowValuePopup(popup); }
    void HideValuePopup() override { view->HideValuePopup(); }
    void Print(QPicture picture, QSize size) override { view->Print(std::move(picture), size); }
    void CopyToClipboard(QPicture picture, QSize size) override { view->CopyToClipboard(std::move(picture), size); }
    void Dispose() override { view->Dispose(); }

private:
    static std::vector<CWPlotText> TextsOf(const CWPlotWindow& window)
    {
        if (const auto* xy = dynamic_cast<const CWPlot2DToolWndw*>(&window))
            return xy->PlacedTexts();
        return dynamic_cast<const CWPlotImageWndw&>(window).DrawnTexts();
    }

    std::shared_ptr<IPlotView> view;
    const CWPlotWindow* window = nullptr;  // plot thread only
    mutable std::mutex mutex;
    CKPublishedTexts last;
};

// The program's plot thread of a kind, its window's view recording texts.
template <class Thread>
class CKTextRecordingThread : public Thread
{
public:
    CKTextRecordingThread(std::wstring title, std::shared_ptr<CKTextRecordingView> recorder)
        : Thread(std::move(title), recorder)
        , recorder(std::move(recorder))
    {
    }

protected:
    std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) override
    {
        std::unique_ptr<CWUIPlot> window = Thread::MakeWindow(std::move(view));
        recorder->Watch(&window->PlotWindow());
        return window;
    }

private:
    std::shared_ptr<CKTextRecordingView> recorder;
};

struct Shown {
    CWRovanPlotKind kind;
    std::vector<std::wstring> texts;  // shown however short the canvas
};

const std::vector<Shown> kShown {
    { CWRovanPlotKind::TimeDomain, { L"Time (msec)" } },
    { CWRovanPlotKind::Spectrum, { L"Frequency (GHz)", L"RBW" } },
    { CWRovanPlotKind::PersSpec, { L"Frequency (GHz)", L"RBW" } },
    { CWRovanPlotKind::Spgm, { L"Frequency (GHz)", L"RBW" } },
};

class CKEndToEndArrange : public CKEndToEndFixture
{
protected:
    CKEndToEndArrange()
    {
        // Receiver 1's four windows record their texts; the others are the program's own.
        factory.makePlot = [this, program = factory.makePlot](
                               CWRovanPlotKind kind, int plotSet, QMdiSubWindow* view) -> std::unique_ptr<CWUIThread> {
            if (plotSet != 1 || kind == CWRovanPlotKind::Find)
                return program(kind, plotSet, view);
            auto* host = static_cast<CWPlotHost*>(view);
            auto recorder = std::make_shared<CKTextRecordingView>(host->Channel());
            recorders[kind] = recorder;
            std::unique_ptr<CWUIPlotThread> thread = MakeThread(kind, recorder);
            host->SetInbox(thread->Inbox());
            return thread;
        };
    }

    static std::unique_ptr<CWUIPlotThread> MakeThread(
        CWRovanPlotKind kind, const std::shared_ptr<CKTextRecordingView>& recorder)
    {
        std::wstring title = CWRovanPlotKinds::Title(kind, 1);
        switch (kind) {
        case CWRovanPlotKind::TimeDomain:
            return std::make_unique<CKTextRecordingThread<CWUIPlotIQThread>>(std::move(title), recorder);
        case CWRovanPlotKind::Spectrum:
            return std::make_unique<CKTextRecordingThread<CWUIPlotSpectrumThread>>(std::move(title), recorder);
        case CWRovanPlotKind::PersSpec:
            return std::make_unique<CKTextRecordingThread<CWUIPlotPersSpecThread>>(std::move(title), recorder);
        default:  // the spectrogram
            return std::make_unique<CKTextRecordingThread<CWUIPlotSpgmThread>>(std::move(title), recorder);
        }
    }

    // Where Arrange Windows puts each shown window in the current plot area,
    // as geometry in the plot area.
    std::map<CWRovanPlotKind, QRect> Arranged() const
    {
        CWRovanPlotLayout::Visibility visible {};
        for (const Shown& shown : kShown)
            visible[0][static_cast<int>(shown.kind)] = true;
        const CKRect area = app->MainWindow()->UsableArea();
        std::map<CWRovanPlotKind, QRect> geometry;
        for (const CWRovanPlotLayout::Placement& p : CWRovanPlotLayout::Arrange(visible, area))
            geometry[p.kind] = QRect(p.rect.left, p.rect.top - area.top, p.rect.right - p.rect.left,
                p.rect.bottom - p.rect.top);
        return geometry;
    }

    // The demo's run, its blocks flowing to receiver 1's four windows.
    void StartTheDemoRun()
    {
        emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc", CKDemoSetup::kLoopNoise);
        std::filesystem::create_directories(UserFolder());
        CKDemoSetup::WriteFiles(address, StartupFile(), work.Path() / "Test waveform.iqbin");
        StartProgram();
        ASSERT_EQ(recorders.size(), kShown.size());
        ASSERT_TRUE(StartAndWaitForBlocks());
    }

    // Resizes the main window; true once it has taken the size.
    bool ResizeMainWindow(QSize size)
    {
        CWRovanMainWndw& window = *app->MainWindow();
        window.resize(size);
        return PumpUntil([&] { return window.size() == size; });
    }

    static std::string Text(const QRect& r)
    {
        return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) + "x"
            + std::to_string(r.height());
    }

    // Every shown window visible at its place.
    bool AllPlaced(const std::map<CWRovanPlotKind, QRect>& arranged) const
    {
        return std::all_of(kShown.begin(), kShown.end(), [&](const Shown& s) {
            const CWPlotHost& view = PlotView(s.kind, 1);
            return view.isVisible() && view.geometry() == arranged.at(s.kind);
        });
    }

    // A waiting get to each shown window's plot thread, from a task: once
    // the task is over, each thread has served what was queued for it
    // before.
    std::future<void> AskEveryShownPlot() const
    {
        return std::async(std::launch::async, [registry = &app->Registry()] {
            for (const Shown& shown : kShown) {
                bool visible = false;
                registry->PlotThread(shown.kind, 0)->GetParam(CWRovanPlotKinds::Info(shown.kind).visibleParam, visible);
            }
        });
    }

    // Until everything posted to the shown windows' plot threads, and what
    // those posted on to their views and back, has been served (twice
    // round: what a view reports may make its owner move it once more).
    bool Settle()
    {
        for (int round = 0; round < 2; ++round) {
            std::future<void> asked = AskEveryShownPlot();
            if (!PumpUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                    std::chrono::seconds(30)))
                return false;
            asked.get();
            QCoreApplication::processEvents();
        }
        return true;
    }

    // Holds the GUI thread, as a load that keeps it from its event loop
    // does, until the arrangement asked for has been served by every shown
    // window's plot thread: whatever the GUI sends from its loop (the
    // bounds of a resize) comes after it. False after the limit.
    bool HoldTheGuiUntilArranged(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The arrangement is a job of the user-interface manager's inbox: a
        // job after it runs once it has posted every rectangle.
        auto posted = std::make_shared<std::promise<void>>();
        std::future<void> arranged = posted->get_future();
        app->Registry().uiMgrThread->PostToUIInbox([posted] { posted->set_value(); });
        if (arranged.wait_until(deadline) != std::future_status::ready)
            return false;
        std::future<void> served = AskEveryShownPlot();
        return served.wait_until(deadline) == std::future_status::ready;
    }

    // Clicks the maximise box in the window's title bar, as the user does.
    static void ClickMaximiseBox(CWPlotHost& view)
    {
        QStyleOptionTitleBar bar;
        bar.initFrom(&view);
        bar.subControls = QStyle::SC_All;
        bar.titleBarFlags = view.windowFlags();
        bar.titleBarState = view.windowState();
        const int border = view.style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &view);
        const int height = view.style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, &view);
        bar.rect = QRect(border, border, view.width() - 2 * border, height - border);
        const QRect box = view.style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarMaxButton, &view);
        // The title bar takes the button the pointer is over.
        QTest::mouseMove(&view, box.center());
        QTest::mouseClick(&view, Qt::LeftButton, {}, box.center());
    }

    // The window maximised, filling the plot area.
    bool FillsThePlotArea(const CWPlotHost& view) const
    {
        return view.isMaximized() && view.geometry() == app->MainWindow()->PlotArea()->viewport()->rect();
    }

    std::map<CWRovanPlotKind, std::shared_ptr<CKTextRecordingView>> recorders;
};

TEST_F(CKEndToEndArrange, EveryPlotKeepsItsXAxisAfterArrangeInASmallMainWindow)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDemoRun());
    CWRovanMainWndw& window = *app->MainWindow();
    const CWPlot2D fonts;  // the plot windows' font

    for (const QSize size : { QSize(640, 420), QSize(700, 450), QSize(800, 500) }) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        ASSERT_TRUE(ResizeMainWindow(size));
        window.DoToolbarArrangeWindows();
        const std::map<CWRovanPlotKind, QRect> arranged = Arranged();
        ASSERT_EQ(arranged.size(), kShown.size());
        // Every window placed, and still there once all that was posted has
        // been served; then drawing new data on its canvas at its size.
        ASSERT_TRUE(PumpUntil([&] { return AllPlaced(arranged); }, std::chrono::seconds(30)));
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(AllPlaced(arranged));
        std::map<CWRovanPlotKind, int> framesBefore;
        for (const Shown& shown : kShown)
            framesBefore[shown.kind] = FramesShown(shown.kind, 1);
        const auto drawn = [&](CWRovanPlotKind kind) {
            const CWPlotCanvas& canvas = *PlotView(kind, 1).Canvas();
            return FramesShown(kind, 1) >= framesBefore[kind] + 3 && canvas.Frame().image.size() == canvas.size()
                && recorders.at(kind)->Last().size == canvas.size();
        };
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(kShown.begin(), kShown.end(), [&](const Shown& s) { return drawn(s.kind); });
        }, std::chrono::seconds(30)));

        for (const Shown& shown : kShown) {
            const std::string title = CKUtf8::Encode(CWRovanPlotKinds::Title(shown.kind, 1));
            const QSize canvas = PlotView(shown.kind, 1).Canvas()->size();
            SCOPED_TRACE(title + " on a canvas of " + std::to_string(canvas.width()) + " x "
                + std::to_string(canvas.height()));
            std::cout << size.width() << " x " << size.height() << ": " << title << " canvas " << canvas.width()
                      << " x " << canvas.height() << "\n";
            const CKPublishedTexts published = recorders.at(shown.kind)->Last();
            EXPECT_TRUE(ClearAndInside(published.texts, fonts.HorzFontMetrics(), { 0, 0, canvas.width(), canvas.height() }));
            EXPECT_GE(std::count_if(published.texts.begin(), published.texts.end(), IsXLabel), 2);
            for (const std::wstring& text : shown.texts)
                EXPECT_TRUE(std::any_of(published.texts.begin(), published.texts.end(),
                    [&](const CWPlotText& t) { return t.text == text; }))
                    << CKUtf8::Encode(text);
        }
    }

    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

// Arrange Windows pressed right after the main window was resized, while
// every shown plot is busy drawing the blocks that flow: the arrangement
// reaches the plot threads before the bounds of the resize do, as it does
// when a busy machine keeps the GUI thread from its loop. Each time,
// growing or shrinking, every window ends at its arranged geometry and
// stays there.
TEST_F(CKEndToEndArrange, ArrangeRightAfterAResizeLeavesEveryBusyPlotWhereItWasPlaced)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDemoRun());
    CWRovanMainWndw& window = *app->MainWindow();

    for (const QSize size : { QSize(640, 420), QSize(700, 450), QSize(800, 500), QSize(660, 440), QSize(900, 520) }) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        // The main window takes the size at once; its bounds go out from its
        // event loop.
        window.resize(size);
        ASSERT_EQ(window.size(), size);
        window.DoToolbarArrangeWindows();
        const std::map<CWRovanPlotKind, QRect> arranged = Arranged();
        ASSERT_TRUE(HoldTheGuiUntilArranged(std::chrono::seconds(60)));
        // Up to 30 s for the windows to get there; where they are is checked
        // once all that was posted has been served.
        PumpUntil([&] { return AllPlaced(arranged); }, std::chrono::seconds(30));
        ASSERT_TRUE(Settle());
        for (const Shown& shown : kShown) {
            const CWPlotHost& view = PlotView(shown.kind, 1);
            SCOPED_TRACE(CKUtf8::Encode(CWRovanPlotKinds::Title(shown.kind, 1)));
            EXPECT_TRUE(view.isVisible());
            EXPECT_EQ(Text(view.geometry()), Text(arranged.at(shown.kind)));
        }
    }

    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, std::chrono::seconds(60)));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

// Spectrum 1 maximised with its maximise box while the plots are busy: as
// the main window shrinks and grows again it fills the plot area, marked
// maximised, its canvas drawn at its size; Arrange Windows then brings it
// back to normal in its tile, as every other window is placed.
TEST_F(CKEndToEndArrange, AMaximisedWindowFillsThePlotAreaAsItResizesAndArrangeRestoresIt)
{
    ASSERT_NO_FATAL_FAILURE(StartTheDemoRun());
    CWRovanMainWndw& window = *app->MainWindow();
    ASSERT_TRUE(ResizeMainWindow({ 800, 500 }));
    window.DoToolbarArrangeWindows();
    ASSERT_TRUE(PumpUntil([&] { return AllPlaced(Arranged()); }, std::chrono::seconds(30)));
    ASSERT_TRUE(Settle());

    CWPlotHost& spectrum = PlotView(CWRovanPlotKind::Spectrum, 1);
    ClickMaximiseBox(spectrum);
    ASSERT_TRUE(Eventually([&] { return FillsThePlotArea(spectrum); }, true));
    for (const QSize size : { QSize(640, 420), QSize(1000, 640), QSize(700, 450) }) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        ASSERT_TRUE(ResizeMainWindow(size));
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(spectrum.isMaximized());
        EXPECT_EQ(spectrum.geometry(), window.PlotArea()->viewport()->rect());
        const CWPlotCanvas& canvas = *spectrum.Canvas();
        EXPECT_TRUE(Eventually([&] { return canvas.Frame().image.size() == canvas.size(); }, true));
    }

    window.DoToolbarArrangeWindows();
    const std::map<CWRovanPlotKind, QRect> arranged = Arranged();
    PumpUntil([&] { return AllPlaced(arranged); }, std::chrono::seconds(30));
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(spectrum.isMaximized());
    for (const Shown& shown : kShown) {
        SCOPED_TRACE(CKUtf8::Encode(CWRovanPlotKinds::Title(shown.kind, 1)));
        EXPECT_EQ(PlotView(shown.kind, 1).geometry(), arranged.at(shown.kind));
    }

    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, std::chrono::seconds(60)));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

} // namespace
