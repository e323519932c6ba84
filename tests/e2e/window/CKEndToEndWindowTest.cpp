// The main scenario on a real X server (Xvfb, Qt's xcb platform): the
// program's windows as the window system shows them, grabbed from the screen.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>

#include "plotting/gui/CWPlotCanvas.h"
#include "tests/e2e/window/CKScreenPixels.h"

namespace {

using namespace std::chrono_literals;
using namespace CKScreenPixels;

// The four plot windows of receiver 1 the scenario shows.
const std::vector<CWRovanPlotKind> kShown { CWRovanPlotKind::TimeDomain, CWRovanPlotKind::Spectrum,
    CWRovanPlotKind::PersSpec, CWRovanPlotKind::Spgm };

class CKEndToEndWindow : public CKEndToEndFixture
{
protected:
    // The plot area of a plot window in the main window's pixels.
    QRect PlotArea(CWRovanPlotKind kind)
    {
        const CWPlotCanvas& canvas = *PlotView(kind, 1).Canvas();
        return OnWindow(canvas, *app->MainWindow(), canvas.Frame().ui.plotRect);
    }

    // The coloured pixels of each shown plot's area.
    std::vector<int> PlotColours(const QImage& shot)
    {
        std::vector<int> counts;
        for (CWRovanPlotKind kind : kShown)
            counts.push_back(ColouredPixels(shot, PlotArea(kind)));
        return counts;
    }

    // Every shown plot window visible, drawn at its size and clear of the others.
    bool Arranged()
    {
        for (size_t i = 0; i < kShown.size(); ++i) {
            const CWPlotHost& view = PlotView(kShown[i], 1);
            const CWPlotCanvas& canvas = *view.Canvas();
            if (!view.isVisible() || canvas.Frame().image.size() != canvas.size())
                return false;
            for (size_t j = i + 1; j < kShown.size(); ++j)
                if (view.geometry().intersects(PlotView(kShown[j], 1).geometry()))
                    return false;
        }
        return true;
    }

    QImage Grab()
    {
        return QGuiApplication::primaryScreen()->grabWindow(app->MainWindow()->winId()).toImage();
    }
};

TEST_F(CKEndToEndWindow, TheRunningProgramOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    // A cable from the transmitter to the receiver: the plots show the tone.
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc");
    std::string settings = MainScenarioSettings() + "PlotPersSpec1:Visible = 1\r\nPlotSpgm1:Visible = 1\r\n";
    const std::string rect = "MainWindow:Rect = 40 30 640 730";
    settings.replace(settings.find(rect), rect.size(), "MainWindow:Rect = 20 20 980 1220");
    WriteStartupFile(settings);
    StartProgram();
    CWRovanMainWndw& window = *app->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.frameGeometry(), QRect(20, 20, 1200, 960));
    // Arranged, the four plot windows lie side by side, each drawn at its size.
    window.DoToolbarArrangeWindows();
    ASSERT_TRUE(PumpUntil([&] { return Arranged(); }));

    // The status bar's panes are blank before the run.
    CWTextStatusBar& statusBar = *window.StatusBar();
    const QRect statusArea(statusBar.mapTo(&window, QPoint(0, 0)), statusBar.size());
    QImage idle;
    ASSERT_TRUE(PumpUntil([&] {
        idle = Grab();
        return idle.size() == window.size() * window.devicePixelRatio();
    }));
    const int idleText = DarkPixels(idle, statusArea);

    // While running, every shown plot draws the tone in its plot area: the
    // colours of its trace or colour map, not only its background and grid.
    ASSERT_TRUE(StartAndWaitForBlocks());
    for (CWRovanPlotKind kind : kShown) {
        const int before = FramesShown(kind, 1);
        ASSERT_TRUE(PumpUntil([&] { return FramesShown(kind, 1) >= before + 3; }))
            << CKUtf8::Encode(CWRovanPlotKinds::Title(kind, 1));
    }
    QImage running;
    std::vector<int> coloured;
    PumpUntil([&] {
        running = Grab();
        coloured = PlotColours(running);
        return std::all_of(coloured.begin(), coloured.end(), [](int n) { return n > 100; });
    });
    for (size_t i = 0; i < kShown.size(); ++i)
        EXPECT_GT(coloured[i], 100) << CKUtf8::Encode(CWRovanPlotKinds::Title(kShown[i], 1));
    // "FMCOMMS3", "LAN:..." and "Transmitting" are drawn in the panes.
    EXPECT_GT(DarkPixels(running, statusArea), idleText + 100);
    // The toolbar's icons are drawn.
    QToolBar& toolBar = *window.ToolBar();
    EXPECT_GT(Colours(running, QRect(toolBar.mapTo(&window, QPoint(0, 0)), toolBar.size())), 8);
    // Kept for a look when VH_E2E_SHOTS names a folder.
    if (const char* shots = std::getenv("VH_E2E_SHOTS"))
        running.save(QString::fromStdString((std::filesystem::path(shots) / "running.png").string()));

    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

} // namespace
