// The main scenario on a real X server (Xvfb, Qt's xcb platform): the
// program's windows as the window system shows them, grabbed from the screen.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTest>
#include <QToolBar>

#include <cstdlib>
#include <set>

namespace {

using namespace std::chrono_literals;

// How many different colours the image holds inside rect.
int Colours(const QImage& image, const QRect& rect)
{
    std::set<QRgb> seen;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            seen.insert(image.pixel(x, y));
    return static_cast<int>(seen.size());
}

// Pixels of rect darker than mid-grey: text drawn on a light background.
int DarkPixels(const QImage& image, const QRect& rect)
{
    int dark = 0;
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            dark += qGray(image.pixel(x, y)) < 96 ? 1 : 0;
    return dark;
}

using CKEndToEndWindow = CKEndToEndFixture;

TEST_F(CKEndToEndWindow, TheRunningProgramOnTheScreen)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    CWRovanMainWndw& window = *app->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.frameGeometry(), QRect(30, 40, 700, 600));

    // The status bar before and during a run.
    const auto grab = [&] {
        PumpFor(300ms);
        return QGuiApplication::primaryScreen()->grabWindow(window.winId()).toImage();
    };
    CWTextStatusBar& statusBar = *window.StatusBar();
    const QRect statusArea(statusBar.mapTo(&window, QPoint(0, 0)), statusBar.size());
    const QImage idle = grab();
    ASSERT_EQ(idle.size(), window.size() * window.devicePixelRatio());
    const int idleText = DarkPixels(idle, statusArea);

    ASSERT_TRUE(StartAndWaitForBlocks());
    const QImage running = grab();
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
