// The run without a board that scripts/run starts, in a small main window on
// the offscreen platform: after Arrange Windows, every one of receiver 1's
// four plots, drawing the data that comes in, keeps its x axis on its canvas
// (caption and labels, and the RBW and span beside a frequency axis), with no
// text meeting another or the canvas edge. The texts are those each plot
// window placed in the frame it published, recorded on its plot thread.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>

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
    void SetGeometry(const CKRect& rect) override { view->SetGeometry(rect); }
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

    std::map<CWRovanPlotKind, std::shared_ptr<CKTextRecordingView>> recorders;
};

TEST_F(CKEndToEndArrange, EveryPlotKeepsItsXAxisAfterArrangeInASmallMainWindow)
{
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc", CKDemoSetup::kLoopNoise);
    std::filesystem::create_directories(UserFolder());
    CKDemoSetup::WriteFiles(address, StartupFile(), work.Path() / "Test waveform.iqbin");
    StartProgram();
    ASSERT_EQ(recorders.size(), kShown.size());
    ASSERT_TRUE(StartAndWaitForBlocks());
    CWRovanMainWndw& window = *app->MainWindow();
    const CWPlot2D fonts;  // the plot windows' font

    for (const QSize size : { QSize(640, 420), QSize(700, 450), QSize(800, 500) }) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        window.resize(size);
        ASSERT_TRUE(PumpUntil([&] { return window.size() == size; }));
        window.DoToolbarArrangeWindows();
        const std::map<CWRovanPlotKind, QRect> arranged = Arranged();
        ASSERT_EQ(arranged.size(), kShown.size());
        // Every window placed, then drawing new data on its canvas at its size.
        const auto placed = [&](CWRovanPlotKind kind) {
            const CWPlotHost& view = PlotView(kind, 1);
            return view.isVisible() && view.geometry() == arranged.at(kind);
        };
        ASSERT_TRUE(PumpUntil([&] {
            return std::all_of(kShown.begin(), kShown.end(), [&](const Shown& s) { return placed(s.kind); });
        }, std::chrono::seconds(30)));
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

} // namespace
