#include "plotting/gui/CWPlotHost.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "core/CWThreadQueue.h"
#include "core/gui/CWDialogBuilder.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWPlot2DToolWndw.h"
#include "plotting/gui/CWPlot2DLimitsDlg.h"
#include "plotting/gui/CWPlot2DValueWndw.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/testsupport/CKPlotTestThread.h"
#include "resources/CKDialogTemplates.h"
#include "resources/CKMenuTemplates.h"
#include "resources/CKToolbarTemplates.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"
#include "tests/support_qt/CKScriptedFileDialogs.h"

using namespace std::chrono_literals;

// How a failed check shows a rectangle.
void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

void PrintTo(const CKRect& rect, std::ostream* out)
{
    PrintTo(QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top), out);
}

namespace {

constexpr QRgb kTraceColor = qRgb(255, 255, 0);  // data set 1 in the screen scheme

// Runs the GUI event loop until the condition holds (false after 10 s).
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A tool window as a window kind would make it: its arrow keys move the
// marker by one unit, and it counts its renders.
class TestWindow : public CWPlot2DToolWndw
{
public:
    TestWindow()
        : CWPlot2DToolWndw(0)
    {
    }

    std::atomic<int> renders { 0 };

protected:
    void Render(QPainter& painter, bool widePen) override
    {
        ++renders;
        CWPlot2DToolWndw::Render(painter, widePen);
    }

    void OnKeyDown(int key) override
    {
        if (key == Qt::Key_Right || key == Qt::Key_Left) {
            markerX += key == Qt::Key_Right ? 1 : -1;
            Repaint();
        }
    }
};

// A real view in an MDI area, its owner on a plot thread of its own.
class PlotHost : public testing::Test
{
protected:
    // Runs job on the plot thread with the owner and waits for it.
    template <class Job>
    auto OnOwner(Job job)
    {
        using Result = decltype(job(std::declval<TestWindow&>()));
        auto done = std::make_shared<std::promise<Result>>();
        std::future<Result> result = done->get_future();
        thread->Post([job, done](CWPlotWindow& owner) {
            if constexpr (std::is_void_v<Result>) {
                job(static_cast<TestWindow&>(owner));
                done->set_value();
            } else {
                done->set_value(job(static_cast<TestWindow&>(owner)));
            }
        });
        // The owner never waits for the GUI, so the GUI thread may wait here.
        return result.get();
    }

    void SetUp() override
    {
        CWThreadQueue::SetGUIThread(std::this_thread::get_id());
        area.resize(900, 700);
        area.show();
        host = new CWPlotHost(QStringLiteral("Time Domain 1"));
        area.addSubWindow(host);
        thread = std::make_unique<CKPlotTestThread>(
            [this](std::shared_ptr<IPlotView> view) {
                auto owner = std::make_unique<TestWindow>();
                owner->Create(std::move(view), { 10, 10, 510, 410 });
                window = owner.get();
                return owner;
            },
            host->Channel());
        host->SetInbox(thread->Inbox());
        ASSERT_TRUE(thread->Start());
        OnOwner([](TestWindow& w) {
            const std::vector<double> x { 0, 100 };
            const std::vector<float> y { -50, 50 };
            w.SetDatasetData(x.data(), y.data(), 2, 1);
            w.xAxisType = AXIS_I;
            w.yAxisType = AXIS_Q;
            w.SetVisible(true);
            w.Repaint();
        });
        ASSERT_TRUE(ProcessEventsUntil([&] {
            return host->isVisible() && Frame().image.size() == host->Canvas()->size() && HasTrace();
        }));
    }

    void TearDown() override
    {
        thread.reset();
        QCoreApplication::processEvents();
        delete host;  // null once the owner's disposal deleted it
    }

    const CWPlotFrame& Frame() const { return host->Canvas()->Frame(); }

    bool HasTrace() const
    {
        const QImage& image = Frame().image;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == kTraceColor)
                    return true;
            }
        }
        return false;
    }

    QAction* ToolbarAction(int id) const
    {
        for (QAction* action : host->ToolBar()->actions()) {
            if (action->data().toInt() == id)
                return action;
        }
        return nullptr;
    }

    QPoint PlotCenter() const
    {
        const CKRect& r = Frame().ui.plotRect;
        return { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    }

    void ChooseTool(int id, int tool)
    {
        ToolbarAction(id)->trigger();
        ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().ui.currentTool == tool; }));
    }

    void ContextCommand(const QString& text)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, PlotCenter(), host->Canvas()->mapToGlobal(PlotCenter()));
        QApplication::sendEvent(host->Canvas(), &event);
        QMenu* menu = host->Canvas()->findChild<QMenu*>();
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                action->trigger();
                menu->close();
                return;
            }
        }
        FAIL() << "no item " << text.toStdString();
    }

    // Until the view has applied what the owner posted, the owner has served
    // the view's reports, and the view has applied what those made it post.
    void Settle()
    {
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::processEvents();
            OnOwner([](TestWindow&) {});
        }
        QCoreApplication::processEvents();
    }

    // The plot area takes a new size, and its owner the bounds the main
    // window sends for it.
    void ResizeArea(QSize size)
    {
        area.resize(size);
        OnOwner([size](TestWindow& w) { w.SetBoundsRect({ 0, 0, size.width(), size.height() }); });
        Settle();
    }

    // The rectangle the owner keeps (and "Window rect" saves).
    CKRect OwnersRect()
    {
        return OnOwner([](TestWindow& w) { return w.GetWindowRect(); });
    }

    bool FillsTheArea() const { return host->isMaximized() && host->geometry() == area.viewport()->rect(); }

    CKWatchdog watchdog;
    QMdiArea area;
    QPointer<CWPlotHost> host;
    std::unique_ptr<CKPlotTestThread> thread;
    TestWindow* window = nullptr;
};

TEST_F(PlotHost, ShowsTheOwnersFrameWithTheToolbarOfItsMode)
{
    EXPECT_EQ(host->windowTitle(), "Time Domain 1");
    EXPECT_EQ(Frame().image.size(), host->Canvas()->size());
    std::vector<int> ids;
    for (QAction* action : host->ToolBar()->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    std::vector<int> table;
    for (const CKToolbarButton& button : CKToolbarTemplates::PlotToolbar().buttons)
        table.push_back(button.id);
    EXPECT_EQ(ids, table);
    EXPECT_EQ(ToolbarAction(ID_PLOT_LOCATION_TOOL)->toolTip(), "Location Tool");
    EXPECT_FALSE(ToolbarAction(ID_PLOT_LOCATION_TOOL)->icon().isNull());
    EXPECT_TRUE(ToolbarAction(ID_PLOT_LOCATION_TOOL)->isChecked());
}

TEST_F(PlotHost, CountsTheFramesItTakesFromTheOwner)
{
    const int before = host->Canvas()->FramesShown();
    EXPECT_GT(before, 0);
    EXPECT_FALSE(host->Canvas()->TakeFrame());
    EXPECT_EQ(host->Canvas()->FramesShown(), before);
    OnOwner([](TestWindow& w) { w.Repaint(); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->Canvas()->FramesShown() == before + 1; }));
}

TEST_F(PlotHost, AZoomDragWithTheMouseReachesTheOwner)
{
    ChooseTool(ID_PLOT_BOTH_ZOOM_TOOL, CWPlot2DToolWndw::kBothZoomTool);
    EXPECT_TRUE(ToolbarAction(ID_PLOT_BOTH_ZOOM_TOOL)->isChecked());
    EXPECT_FALSE(ToolbarAction(ID_PLOT_LOCATION_TOOL)->isChecked());
    const CKRect r = Frame().ui.plotRect;
    const QPoint from(r.left + 10, r.top + 10);
    const QPoint to(r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2);
    QWidget* canvas = host->Canvas();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(canvas, to);
    EXPECT_TRUE(host->Canvas()->IsDragging());
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
    EXPECT_FALSE(host->Canvas()->IsDragging());
    ASSERT_TRUE(ProcessEventsUntil([&] { return OnOwner([](TestWindow& w) { return !w.autoScaleX; }); }));
    const auto limits = OnOwner([](TestWindow& w) { return std::vector<double> { w.xMin, w.xMax, w.yMin, w.yMax }; });
    // The upper-left quarter of the plot of 0..100 x -50..50, widened to ten steps.
    EXPECT_NEAR(limits[0], 0, 5);
    EXPECT_NEAR(limits[1], 50, 5);
    EXPECT_NEAR(limits[2], 0, 5);
    EXPECT_NEAR(limits[3], 50, 5);
    EXPECT_FALSE(OnOwner([](TestWindow& w) { return w.autoScaleY; }));
}

// Over the plot area the canvas shows its tool's cursor; a new frame of the
// same tool keeps the cursor shown, a frame of another tool changes it.
TEST_F(PlotHost, TheCursorIsMadeOnlyWhenTheToolChangesIt)
{
    QWidget* canvas = host->Canvas();
    QCursor::setPos(canvas->mapToGlobal(PlotCenter()));
    ASSERT_EQ(canvas->mapFromGlobal(QCursor::pos()), PlotCenter());
    ChooseTool(ID_PLOT_BOTH_ZOOM_TOOL, CWPlot2DToolWndw::kBothZoomTool);
    ASSERT_FALSE(canvas->cursor().pixmap().isNull());
    const qint64 zoom = canvas->cursor().pixmap().cacheKey();
    for (int i = 0; i < 3; ++i) {
        const int shown = host->Canvas()->FramesShown();
        OnOwner([](TestWindow& w) { w.Repaint(); });
        ASSERT_TRUE(ProcessEventsUntil([&] { return host->Canvas()->FramesShown() > shown; }));
        EXPECT_EQ(canvas->cursor().pixmap().cacheKey(), zoom);
    }
    ChooseTool(ID_PLOT_LOCATION_TOOL, CWPlot2DToolWndw::kLocationTool);
    EXPECT_FALSE(canvas->cursor().pixmap().isNull());
    EXPECT_NE(canvas->cursor().pixmap().cacheKey(), zoom);
}

TEST_F(PlotHost, MarkerButtonsAndKeysReachTheOwner)
{
    ChooseTool(ID_PLOT_PLACE_MARKER, CWPlot2DToolWndw::kMarkerTool);
    QTest::mouseClick(host->Canvas(), Qt::LeftButton, Qt::NoModifier, PlotCenter());
    ASSERT_TRUE(ProcessEventsUntil([&] { return ToolbarAction(ID_PLOT_MARKER_ON_OFF)->isChecked(); }));
    const double placed = OnOwner([](TestWindow& w) { return w.markerX; });
    QTest::keyClick(host->Canvas(), Qt::Key_Right);
    QTest::keyClick(host->Canvas(), Qt::Key_Right);
    ASSERT_TRUE(ProcessEventsUntil([&] { return OnOwner([](TestWindow& w) { return w.markerX; }) == placed + 2; }));
    ToolbarAction(ID_PLOT_MARKER_ON_OFF)->trigger();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !OnOwner([](TestWindow& w) { return w.markerOn; }); }));
}

TEST_F(PlotHost, TheLocationToolShowsTheValuePopupWhileTheButtonIsDown)
{
    QTest::mousePress(host->Canvas(), Qt::LeftButton, Qt::NoModifier, PlotCenter());
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->ValuePopup()->isVisible(); }));
    EXPECT_EQ(host->ValuePopup()->xAxisType, AXIS_I);
    const QPoint at = PlotCenter();
    const double y = OnOwner([at](TestWindow& w) {
        double xValue = 0;
        double yValue = 0;
        w.PixelToValue(at.x(), at.y(), xValue, yValue);
        return yValue;
    });
    EXPECT_DOUBLE_EQ(host->ValuePopup()->yValue, y);
    QTest::mouseRelease(host->Canvas(), Qt::LeftButton, Qt::NoModifier, PlotCenter());
    ASSERT_TRUE(ProcessEventsUntil([&] { return !host->ValuePopup()->isVisible(); }));
}

TEST_F(PlotHost, ContextMenuCommandsReachTheOwner)
{
    ContextCommand("Paper Color Scheme");
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().ui.backgroundColor == 0xFFFFFFu; }));
    EXPECT_FALSE(OnOwner([](TestWindow& w) { return w.screenColors; }));
    ContextCommand("Show/Hide Toolbar");
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->ToolBar()->isHidden(); }));
    // The canvas grows by the toolbar and the owner renders to its size.
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().image.size() == host->Frame()->size(); }));
}

TEST_F(PlotHost, SaveImageAsksTheFileDialogProviderAndTheOwnerWritesTheFile)
{
    CKTempDir folder;
    CKScriptedFileDialogs dialogs;
    dialogs.Answer((folder.Path() / "plot").wstring(), 3);
    ContextCommand("Save Image...");
    const std::string file = folder.File("plot.png");
    ASSERT_TRUE(ProcessEventsUntil([&] { return QFile::exists(QString::fromStdString(file)); }));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].defaultName, L"Plot.png");
    EXPECT_EQ(QImageReader(QString::fromStdString(file)).size(), Frame().image.size());
}

TEST_F(PlotHost, TheLimitsDialogOpensOverTheViewAndDataKeepsFlowingWhileItIsOpen)
{
    ToolbarAction(ID_PLOT_AXES_LIMITS)->trigger();
    CWPlot2DLimitsDlg* dialog = nullptr;
    ASSERT_TRUE(ProcessEventsUntil([&] { return (dialog = host->findChild<CWPlot2DLimitsDlg*>()) != nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);

    const int before = window->renders;
    OnOwner([](TestWindow& w) {
        const std::vector<double> x { 0, 100 };
        const std::vector<float> y { -5, 5 };
        w.SetDatasetData(x.data(), y.data(), 2, 1);
        w.Repaint();
    });
    EXPECT_GT(window->renders, before);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().image.size().isValid() && dialog->isVisible(); }));

    auto* yMax = CWDialogBuilder::Control<QLineEdit>(dialog, IDC_LIMITS_Y_MAX);
    auto* yMin = CWDialogBuilder::Control<QLineEdit>(dialog, IDC_LIMITS_Y_MIN);
    yMax->clear();
    QTest::keyClicks(yMax, "30");
    yMin->clear();
    QTest::keyClicks(yMin, "-20");
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(dialog, IDC_LIMITS_ACCEPT), Qt::LeftButton);
    ASSERT_TRUE(ProcessEventsUntil([&] { return OnOwner([](TestWindow& w) { return w.yMax == 30 && !w.autoScaleY; }); }));
    EXPECT_EQ(OnOwner([](TestWindow& w) { return w.yMin; }), -20);
}

TEST_F(PlotHost, ClosingMidComputationHidesTheViewAndTheThreadKeepsServing)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    thread->Post([released](CWPlotWindow&) { released.wait(); });  // a long computation
    host->close();
    EXPECT_TRUE(host->isVisible());  // the owner decides, once it is free
    release.set_value();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !host->isVisible(); }));
    EXPECT_FALSE(OnOwner([](TestWindow& w) { return w.IsVisible(); }));
    OnOwner([](TestWindow& w) {
        w.SetVisible(true);
        w.Repaint();
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->isVisible(); }));
}

TEST_F(PlotHost, AResizeStormCostsTheOwnerAHandfulOfRenders)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    thread->Post([released](CWPlotWindow&) { released.wait(); });
    const int before = window->renders;
    for (int i = 0; i < 500; ++i)
        host->resize(300 + i % 200, 250 + i % 150);
    host->resize(640, 380);
    release.set_value();
    ASSERT_TRUE(ProcessEventsUntil([&] { return Frame().image.size() == host->Canvas()->size(); }));
    EXPECT_LE(window->renders - before, 4);
}

TEST_F(PlotHost, TheGuiThreadNeverWaitsForABusyOwner)
{
    // The GUI's timer keeps firing on time while the owner is held and the
    // view keeps posting to it.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    thread->Post([released](CWPlotWindow&) { released.wait(); });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 worstGap = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        worstGap = std::max(worstGap, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ticker.start(10);
    while (clock.elapsed() < 1500) {
        host->resize(300 + static_cast<int>(clock.elapsed() % 300), 300);
        QTest::mouseClick(host->Canvas(), Qt::LeftButton, Qt::NoModifier, PlotCenter());
        ToolbarAction(ID_PLOT_LOCK_VERT_SCALE)->trigger();
        // A round of input every 20 ms, as a busy user gives it: the owner
        // serves the backlog once released, and a flood would only lengthen
        // that.
        QTest::qWait(20);
    }
    release.set_value();
    EXPECT_LT(worstGap, 1000);  // the owner was held for 1.5 s
}

TEST_F(PlotHost, UserMovesAndSizesStayInsideTheBounds)
{
    OnOwner([](TestWindow& w) { w.SetBoundsRect({ 50, 40, 650, 540 }); });
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->geometry().left() >= 50; }));
    host->move(0, 0);
    EXPECT_EQ(host->pos(), QPoint(50, 40));
    host->resize(2000, 2000);
    EXPECT_EQ(host->size(), QSize(600, 500));
    // The owner learns the geometry the user left.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        return OnOwner([](TestWindow& w) { return w.GetWindowRect(); }) == CKRect { 50, 40, 650, 540 };
    }));
}

// The owner's rectangles and bounds reach the view in whatever order they
// came, with the view's reports of each geometry it applied going back in
// between: the window ends where the last rectangle asked for puts it
// within the last bounds. (Arrange Windows after a resize: the rectangles
// may come before the bounds of the area they were made for.)
TEST_F(PlotHost, TheLastRectangleWinsWhateverOrderTheBoundsComeIn)
{
    const CKRect oldArea { 0, 0, 640, 380 };
    const CKRect newArea { 0, 0, 700, 420 };
    const CKRect smallArea { 0, 0, 400, 300 };
    const CKRect arranged { 1, 95, 699, 187 };
    using Step = std::function<void(TestWindow&)>;
    const auto bounds = [](CKRect rect) { return [rect](TestWindow& w) { w.SetBoundsRect(rect); }; };
    const auto place = [](CKRect rect) { return [rect](TestWindow& w) { w.SetWindowRect(rect); }; };
    const struct {
        const char* name;
        std::vector<std::vector<Step>> rounds;  // the view applies each round before the next comes
        QRect geometry;
    } cases[] = {
        { "the new bounds after the rectangle", { { bounds(oldArea), place(arranged), bounds(newArea) } },
            QRect(1, 95, 698, 92) },
        { "the new bounds after the view applied the rectangle in the old ones",
            { { bounds(oldArea), place(arranged) }, { bounds(newArea) } }, QRect(1, 95, 698, 92) },
        { "the new bounds first", { { bounds(oldArea) }, { bounds(newArea) }, { place(arranged) } },
            QRect(1, 95, 698, 92) },
        { "smaller bounds after the rectangle", { { bounds(newArea), place(arranged) }, { bounds(smallArea) } },
            QRect(1, 95, 400, 92) },
        { "a later rectangle", { { bounds(newArea), place({ 10, 10, 510, 410 }) }, { place(arranged) } },
            QRect(1, 95, 698, 92) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnOwner([](TestWindow& w) {
            w.SetBoundsRect({});
            w.SetWindowRect({ 10, 10, 510, 410 });
        });
        ASSERT_TRUE(ProcessEventsUntil([&] { return host->geometry() == QRect(10, 10, 500, 400); }));
        for (const std::vector<Step>& round : c.rounds) {
            OnOwner([&](TestWindow& w) {
                for (const Step& step : round)
                    step(w);
            });
            // The view applies what the owner posted and reports back.
            QCoreApplication::processEvents();
            OnOwner([](TestWindow&) {});
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(ProcessEventsUntil([&] { return host->geometry() == c.geometry; })) << host->geometry().width();
        // It stays there once every report has been served.
        OnOwner([](TestWindow&) {});
        QCoreApplication::processEvents();
        EXPECT_EQ(host->geometry(), c.geometry);
        EXPECT_EQ(OnOwner([](TestWindow& w) { return w.GetWindowRect(); }),
            (CKRect { c.geometry.left(), c.geometry.top(), c.geometry.left() + c.geometry.width(),
                c.geometry.top() + c.geometry.height() }));
    }
}

// Maximised, the window fills the plot area however its size changes,
// while its owner keeps (and saves) its normal rectangle, which the bounds
// keep moving as they would move a window that is not maximised; restored,
// the window takes that rectangle.
TEST_F(PlotHost, AMaximisedWindowFillsTheAreaAsItShrinksAndGrowsAndRestoresToItsNormalPlace)
{
    ResizeArea({ 900, 700 });
    ASSERT_EQ(host->geometry(), QRect(10, 10, 500, 400));
    host->showMaximized();
    Settle();
    EXPECT_TRUE(FillsTheArea());
    EXPECT_EQ(OwnersRect(), (CKRect { 10, 10, 510, 410 }));
    const struct {
        QSize area;
        CKRect normal;
    } sizes[] = {
        { { 400, 300 }, { 10, 10, 410, 310 } },
        { { 1000, 800 }, { 10, 10, 510, 410 } },
        { { 400, 300 }, { 10, 10, 410, 310 } },
    };
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.area.width()) + " x " + std::to_string(s.area.height()));
        ResizeArea(s.area);
        EXPECT_TRUE(FillsTheArea()) << testing::PrintToString(host->geometry());
        EXPECT_EQ(host->Canvas()->size(), Frame().image.size());
        EXPECT_EQ(OwnersRect(), s.normal);
    }
    host->showNormal();
    Settle();
    EXPECT_FALSE(host->isMaximized());
    EXPECT_EQ(host->geometry(), QRect(10, 10, 400, 300));
    ResizeArea({ 1000, 800 });
    EXPECT_EQ(host->geometry(), QRect(10, 10, 500, 400));
    EXPECT_EQ(OwnersRect(), (CKRect { 10, 10, 510, 410 }));
}

// A rectangle the owner asks for (Arrange Windows, a recalled rectangle)
// brings a maximised window back to normal at that rectangle, also when it
// is the window's normal rectangle already; maximised and restored again,
// the window comes back there.
TEST_F(PlotHost, APlacementBringsAMaximisedWindowBackToNormalAtItsRectangle)
{
    ResizeArea({ 900, 700 });
    for (const CKRect& rect : { CKRect { 1, 1, 449, 349 }, CKRect { 1, 1, 449, 349 }, CKRect { 451, 351, 899, 699 } }) {
        const QRect geometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        SCOPED_TRACE(std::to_string(rect.left) + "," + std::to_string(rect.top));
        host->showMaximized();
        Settle();
        ASSERT_TRUE(FillsTheArea());
        OnOwner([rect](TestWindow& w) { w.SetWindowRect(rect); });
        Settle();
        EXPECT_FALSE(host->isMaximized());
        EXPECT_EQ(host->geometry(), geometry);
        EXPECT_EQ(OwnersRect(), rect);
        host->showMaximized();
        Settle();
        host->showNormal();
        Settle();
        EXPECT_EQ(host->geometry(), geometry);
        EXPECT_EQ(OwnersRect(), rect);
    }
}

TEST(CWPlotHostStatic, ClampKeepsTheTopLeftAndTheSizeInsideTheBounds)
{
    const QRect bounds(10, 20, 300, 200);
    const struct {
        QRect geometry;
        QRect clamped;
    } cases[] = {
        { QRect(50, 50, 100, 100), QRect(50, 50, 100, 100) },
        { QRect(0, 0, 100, 100), QRect(10, 20, 100, 100) },
        { QRect(50, 50, 400, 250), QRect(50, 50, 300, 200) },
        { QRect(-5, 300, 500, 50), QRect(10, 300, 300, 50) },  // only the top-left edges and the size
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWPlotHost::ClampToBounds(c.geometry, bounds), c.clamped);
    EXPECT_EQ(CWPlotHost::ClampToBounds(QRect(-5, -5, 10, 10), QRect()), QRect(-5, -5, 10, 10));
}

// A recording of a plot with a known picture: black, a yellow band, a red box.
QPicture SamplePicture()
{
    QPicture picture;
    QPainter painter(&picture);
    painter.fillRect(0, 0, 200, 100, Qt::black);
    painter.fillRect(20, 40, 160, 20, QColor(kTraceColor));
    painter.fillRect(150, 5, 30, 20, Qt::red);
    return picture;
}

TEST(CWPlotHostStatic, TheClipboardGetsTheDrawingAsSvgAndAsABitmap)
{
    std::unique_ptr<QMimeData> data(CWPlotHost::ClipboardData(SamplePicture(), QSize(200, 100)));
    ASSERT_TRUE(data->hasFormat("image/svg+xml"));
    ASSERT_TRUE(data->hasImage());
    const QImage bitmap = qvariant_cast<QImage>(data->imageData());
    EXPECT_EQ(bitmap.size(), QSize(200, 100));
    EXPECT_EQ(bitmap.pixel(100, 50), kTraceColor);
    EXPECT_EQ(bitmap.pixel(160, 10), qRgb(255, 0, 0));

    QSvgRenderer svg(data->data("image/svg+xml"));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(200, 100, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    QPainter painter(&rendered);
    svg.render(&painter);
    painter.end();
    EXPECT_EQ(rendered.pixel(100, 50), kTraceColor);
    EXPECT_EQ(rendered.pixel(160, 10), qRgb(255, 0, 0));
    EXPECT_EQ(rendered.pixel(5, 90), qRgb(0, 0, 0));

    // The host puts both on the application's clipboard.
    CWPlotHost host(QStringLiteral("x"));
    host.CopyToClipboard(SamplePicture(), QSize(200, 100));
    const QMimeData* onClipboard = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(onClipboard, nullptr);
    EXPECT_TRUE(onClipboard->hasFormat("image/svg+xml"));
    EXPECT_TRUE(onClipboard->hasImage());
}

TEST(CWPlotHostStatic, PrintsToAPdfPrinter)
{
    CKTempDir folder;
    const QString file = QString::fromStdString(folder.File("plot.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    CWPlotHost::PrintOnPrinter(printer, SamplePicture(), QSize(200, 100));
    EXPECT_EQ(printer.docName(), "Vezovar Evoz");
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    EXPECT_GT(pdf.size(), 500);
}

TEST(CWPlotHostStatic, ThePrintedPlotIsFiveInchesOnItsLargerSideAndCentred)
{
    // A 300 dpi letter page: 200 x 100 scales by 7.5 to 1500 x 750 at (525, 1275).
    QImage page(2550, 3300, QImage::Format_RGB32);
    page.setDotsPerMeterX(11811);
    page.setDotsPerMeterY(11811);
    page.fill(Qt::white);
    CWPlotHost::ReplayOnPage(page, page.rect(), SamplePicture(), QSize(200, 100));
    EXPECT_EQ(page.pixel(526, 1276), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(2023, 2023), qRgb(0, 0, 0));
    EXPECT_EQ(page.pixel(520, 1276), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(2030, 1276), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(525 + 100 * 15 / 2, 1275 + 50 * 15 / 2), kTraceColor);
    EXPECT_EQ(page.pixel(525 + 165 * 15 / 2, 1275 + 15 * 15 / 2), qRgb(255, 0, 0));
}

} // namespace
