// The main scenario on a real X server (Xvfb, Qt's xcb platform): the
// program's windows as the window system shows them, grabbed from the screen.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstdlib>

#include "core/CKErrorDlg.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWErrorDialog.h"
#include "core/gui/CWErrorPresenter.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/gui/CWPlotSADlg.h"
#include "resources/CKDialogTemplates.h"
#include "resources/CKMainMenu.h"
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

    // The main toolbar's button of a command.
    const QToolButton* ToolButton(int id)
    {
        QToolBar& toolBar = *app->MainWindow()->ToolBar();
        for (QAction* action : toolBar.actions())
            if (action->objectName() == QString::number(id))
                return qobject_cast<QToolButton*>(toolBar.widgetForAction(action));
        return nullptr;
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
    EXPECT_TRUE(Eventually([&] { return window.frameGeometry(); }, QRect(20, 20, 1200, 960)));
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
    // Once the screen shows it: the coloured pixels of each shown plot's
    // area, then the dark pixels that "FMCOMMS3", "LAN:..." and
    // "Transmitting" add to the panes.
    QImage running;
    EXPECT_TRUE(Eventually([&] {
        running = Grab();
        std::vector<int> counts = PlotColours(running);
        counts.push_back(DarkPixels(running, statusArea) - idleText);
        return counts;
    }, testing::Each(testing::Gt(100))));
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

// Pixels of the refusal line's band in the plot area a plot window shows.
int RefusalPixels(const CWPlotCanvas& canvas)
{
    const CWPlotFrame& frame = canvas.Frame();
    const CKRect& r = frame.ui.plotRect;
    int count = 0;
    ForEachPixel(frame.image, QRect(r.left, r.top, r.right - r.left, r.bottom - r.top),
        [&](QRgb p) { count += p == qRgb(0x90, 0, 0) ? 1 : 0; });
    return count;
}

// The whole screen, kept as a PNG when VH_E2E_SHOTS names a folder.
void Shoot(const char* name)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (const char* shots = std::getenv("VH_E2E_SHOTS"))
        shot.save(QString::fromStdString((std::filesystem::path(shots) / name).string()));
}

// Crossed start and stop frequencies, with the program's own error dialogs
// on a real X server: the spectrum settings dialog refuses them at Accept and
// stays open; recalled from a settings file during a run they are shown once,
// the user closes the error and reaches Stop with the mouse at once; the
// window shows the refusal line; a valid setting brings the trace back.
TEST_F(CKEndToEndWindow, CrossedLimitsThroughTheRealDialogs)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    auto errorDialogs = std::make_shared<CWErrorPresenter>();
    CKErrorDlg::SetPresenter(errorDialogs);
    emulator.LoopBack("cf-ad9361-lpc", "cf-ad9361-dds-core-lpc");
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    CWRovanMainWndw& window = *app->MainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.DoToolbarArrangeWindows();
    ASSERT_TRUE(StartAndWaitForBlocks());
    CWPlotHost& spectrum = PlotView(CWRovanPlotKind::Spectrum, 1);
    const int framesBefore = FramesShown(CWRovanPlotKind::Spectrum, 1);
    ASSERT_TRUE(PumpUntil([&] { return FramesShown(CWRovanPlotKind::Spectrum, 1) >= framesBefore + 3; }));

    // The dialog: Start 500 kHz and Stop -500 kHz, in the units its buttons show.
    ChooseFromContextMenu(CWRovanPlotKind::Spectrum, 1, "Spectrum Settings...");
    CWPlotSADlg* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        dialog = spectrum.findChild<CWPlotSADlg*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    for (auto [edit, units, hz] : { std::tuple { IDC_SA_START_FREQ, IDC_SA_START_UNITS, 500e3 },
             std::tuple { IDC_SA_STOP_FREQ, IDC_SA_STOP_UNITS, -500e3 } }) {
        QLineEdit* field = CWDialogBuilder::Control<QLineEdit>(dialog, edit);
        field->selectAll();
        QTest::keyClicks(field, QString::number(hz / CWDialogBuilder::Control<CWUnitsButton>(dialog, units)->GetMultiplier()));
    }
    const QString typedStart = CWDialogBuilder::Control<QLineEdit>(dialog, IDC_SA_START_FREQ)->text();
    QString refusal;
    QTimer::singleShot(0, [&] {
        // Accept's message box runs modally on this thread: look, then close it.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        refusal = box->text();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
        QTest::qWait(200);
        Shoot("refused-in-dialog.png");
        box->accept();
    });
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(dialog, IDC_SA_ACCEPT), Qt::LeftButton);
    EXPECT_EQ(refusal, "Invalid frequency limits.");
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(CWDialogBuilder::Control<QLineEdit>(dialog, IDC_SA_START_FREQ)->text(), typedStart);
    dialog->reject();
    ASSERT_TRUE(PumpUntil([&] { return spectrum.findChild<CWPlotSADlg*>() == nullptr; }));

    // The same values from a settings file: during the next run, one error dialog.
    const QToolButton* stop = ToolButton(ID_TOOLBAR_STOP);
    ASSERT_NE(stop, nullptr);
    QTest::mouseClick(const_cast<QToolButton*>(stop), Qt::LeftButton);
    ASSERT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    const std::filesystem::path file = work.Path() / "crossed.config";
    CKTempDir::WriteBytes(file, "Settings File v1\r\n" + MainScenarioSettings()
            + "PlotSpectrum1:Auto freq limits on = 0\r\nPlotSpectrum1:Start freq = 5.000000e+05\r\n"
              "PlotSpectrum1:Stop freq = -5.000000e+05\r\n");
    RecallSettingsFile(file);
    window.DoToolbarStart();
    CWErrorDialog* error = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        error = qobject_cast<CWErrorDialog*>(QApplication::activeModalWidget());
        return error != nullptr;
    }, 20s));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(error));
    EXPECT_TRUE(Eventually([&] { return RefusalPixels(*spectrum.Canvas()); }, testing::Gt(100)));
    Shoot("refused-error-dialog.png");
    // The user closes it; blocks keep coming, and no dialog comes back.
    QTest::keyClick(error, Qt::Key_Escape);
    const int afterClose = FramesShown(CWRovanPlotKind::Spectrum, 1);
    bool again = false;
    PumpUntil([&] {
        again = again || QApplication::activeModalWidget() != nullptr;
        return FramesShown(CWRovanPlotKind::Spectrum, 1) >= afterClose + 5;
    });
    EXPECT_GE(FramesShown(CWRovanPlotKind::Spectrum, 1), afterClose + 5);
    EXPECT_FALSE(again);

    // Stop, clicked on the toolbar, ends the run within a second.
    const auto pressed = std::chrono::steady_clock::now();
    QTest::mouseClick(const_cast<QToolButton*>(stop), Qt::LeftButton);
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 1s));
    EXPECT_LT(std::chrono::steady_clock::now() - pressed, 1s);
    PumpFor(300ms);
    Shoot("refused-after-stop.png");
    EXPECT_GT(RefusalPixels(*spectrum.Canvas()), 100);

    // Automatic limits again in the dialog: the next run draws the trace, no line.
    ChooseFromContextMenu(CWRovanPlotKind::Spectrum, 1, "Spectrum Settings...");
    ASSERT_TRUE(PumpUntil([&] {
        dialog = spectrum.findChild<CWPlotSADlg*>();
        return dialog != nullptr && dialog->isVisible();
    }));
    CWDialogBuilder::Control<QCheckBox>(dialog, IDC_SA_AUTO_FREQ)->setChecked(true);
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(dialog, IDC_SA_ACCEPT), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return spectrum.findChild<CWPlotSADlg*>() == nullptr; }));
    window.DoToolbarStart();
    const int mended = FramesShown(CWRovanPlotKind::Spectrum, 1);
    ASSERT_TRUE(PumpUntil([&] { return FramesShown(CWRovanPlotKind::Spectrum, 1) >= mended + 5; }));
    EXPECT_TRUE(Eventually([&] { return RefusalPixels(*spectrum.Canvas()); }, 0));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    PumpFor(300ms);
    Shoot("mended.png");
    window.DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
}

} // namespace
