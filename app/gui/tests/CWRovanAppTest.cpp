#include "app/gui/tests/CKAppFixture.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <string>
#include <thread>

#include "app/CWRovanPauses.h"
#include "app/gui/CWRovanAboutDlg.h"
#include "core/CKAppType.h"
#include "core/gui/CWTextStatusBar.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/gui/CWPlotHost.h"

namespace {

using CWRovanAppTest = CKAppFixture;

// "text id" for each item, "-" for a separator.
std::vector<std::string> Items(const QList<QAction*>& actions)
{
    std::vector<std::string> items;
    for (const QAction* action : actions)
        items.push_back(action->isSeparator() ? "-" : (action->text() + " " + action->objectName()).toStdString());
    return items;
}

TEST_F(CWRovanAppTest, StartsEveryThreadAndRecallsTheStartupFileOnce)
{
    WriteStartupFile("MainWindow:Rect = 30 20 430 520\r\n");
    StartApp();
    PumpFor(std::chrono::milliseconds(200));

    EXPECT_EQ(app->ThreadsStarted(), 25);
    for (const char* member : { "data", "multi", "engine", "instr", "td1", "pers4", "spectrum2", "spgm3", "find4" })
        EXPECT_EQ(Count(std::string(member) + " recall"), 1) << member;
    EXPECT_EQ(Window().frameGeometry(), QRect(20, 30, 500, 400));
    EXPECT_EQ(Count("td1 nowait 3[0]=PlotTD1:"), 1);
    EXPECT_EQ(Count("spectrum3 nowait 6[0]=PlotSpectrum3:"), 1);
    EXPECT_EQ(Count("instr nowait 9[0]=" + (std::filesystem::current_path() / "Baseband").string()), 1);
    EXPECT_TRUE(presenter.Errors().empty());
}

// The names of this process's threads (/proc/self/task/*/comm).
std::multiset<std::string> ThreadNames()
{
    std::multiset<std::string> names;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        names.insert(name);
    }
    return names;
}

// Every worker runs under a name of its own, which the system's tools and
// the stall reports show: the plot threads under their windows' settings
// prefix, which names kind and set.
TEST_F(CWRovanAppTest, EveryWorkerRunsUnderItsOwnName)
{
    StartApp();
    const std::multiset<std::string> names = ThreadNames();
    std::vector<std::string> expected { "datamgr", "multidatamgr", "uimgr", "instrmgr", "engine" };
    for (int set = 1; set <= kRovanNumPlotSets; ++set)
        for (const char* kind : { "PlotTD", "PlotSpectrum", "PlotPersSpec", "PlotSpgm", "PlotFind" })
            expected.push_back(kind + std::to_string(set));
    for (const std::string& name : expected)
        EXPECT_EQ(names.count(name), 1u) << name;
}

TEST_F(CWRovanAppTest, WithoutAStartupFileNothingIsRecalled)
{
    StartApp();
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(Count("data recall"), 0);
    EXPECT_EQ(Window().frameGeometry().topLeft(), QPoint(100, 10));
}

TEST_F(CWRovanAppTest, AWindowRectangleOnNoScreenIsNotAppliedAndTheRecallGoesOn)
{
    WriteStartupFile("MainWindow:Rect = 5000 5000 5400 5500\r\n");
    StartApp();
    EXPECT_EQ(Count("find4 recall"), 1);
    EXPECT_EQ(Window().frameGeometry().topLeft(), QPoint(100, 10));
}

TEST_F(CWRovanAppTest, MenuToolbarAndStatusBar)
{
    StartApp();
    QList<QAction*> popups = Window().menuBar()->actions();
    ASSERT_EQ(popups.size(), 5);
    std::vector<std::vector<std::string>> menus;
    for (QAction* popup : popups)
        menus.push_back(Items(popup->menu()->actions()));
    const std::vector<std::vector<std::string>> expected {
        { "Save Settings... 32773", "Save Startup Settings 32781", "-", "Recall Settings... 32774",
            "Recall StartupSettings... 32782", "-", "Exit 32775" },
        { "Transmitter Processing... 32808", "Receiver Processing... 32809", "-", "Find Signal... 32785" },
        { "Connect... 32790", "-", "AD9361 (and PLUTO) Control... 32813", "AD9371 Control... 32816",
            "ADRV9009 Control... 32801", "FMCDAQ2 Control... 32806", "AD9081 Control... 32807",
            "AD9082 Control... 32817", "AD9172 Control... 32815" },
        { "Active Windows... 32788", "-", "Show Plot Toolbars 32810", "Hide Plot Toolbars 32812" },
        { "About... 32777" },
    };
    EXPECT_EQ(menus, expected);
    std::vector<std::string> titles;
    for (QAction* popup : popups)
        titles.push_back(popup->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string> { "File", "Processing", "Instrument", "Windows", "Help" }));

    EXPECT_EQ(Window().ToolBar()->objectName(), "103");
    EXPECT_EQ(Items(Window().ToolBar()->actions()),
        (std::vector<std::string> { "Start 32778", "Pause 32786", "Stop 32779", "-", "Arrange windows 32787" }));
    EXPECT_EQ(Window().ToolBar()->iconSize(), QSize(24, 24));
    EXPECT_EQ(Window().Command(32787)->toolTip(), "Arrange windows");

    CWTextStatusBar* status = Window().StatusBar();
    IMainWindowSink::Post({ WMU_STATUS_TEXT, nullptr, 2, L"Transmitting" });
    IMainWindowSink::Post({ WMU_STATUS_TEXT, nullptr, 0, L"FMCOMMS3" });
    ASSERT_TRUE(PumpUntil([&] { return status->GetPaneText(0) == "FMCOMMS3"; }));
    EXPECT_EQ(status->GetPaneText(2), "Transmitting");
    IMainWindowSink::Post({ WMU_CLEAR_STATUS_TEXT, nullptr, 0, L"" });
    ASSERT_TRUE(PumpUntil([&] { return status->GetPaneText(0) == " "; }));
    EXPECT_EQ(status->GetPaneText(2), " ");
    EXPECT_EQ(Window().windowTitle(), "Velcor Halvery");
}

TEST_F(CWRovanAppTest, ToolbarButtonsPostToTheEngineAndShowThePausedMark)
{
    StartApp();
    log.Clear();
    Window().Command(32786)->trigger();  // Pause
    EXPECT_TRUE(Window().Command(32786)->isChecked());
    Window().Command(32779)->trigger();  // Stop while paused: stop and resume
    EXPECT_FALSE(Window().Command(32786)->isChecked());
    Window().Command(32778)->trigger();  // Start
    ASSERT_TRUE(log.WaitFor([](const auto& events) { return events.size() == 4; }));
    EXPECT_EQ(log.Events(),
        (std::vector<std::string> { "engine msg 33 1", "engine msg 32 0", "engine msg 33 0", "engine msg 31 0" }));
}

TEST_F(CWRovanAppTest, ArrangeWindowsPlacesTheVisibleWindowsFromTheManagerThread)
{
    StartApp();
    StandIn(app->Registry().PlotThread(CWRovanPlotKind::TimeDomain, 0)).SetBoolAnswer(PLOT_PARAM_VISIBLE, 0, true);
    StandIn(app->Registry().PlotThread(CWRovanPlotKind::Spectrum, 2)).SetBoolAnswer(SPECTRUM_PARAM_VISIBLE, 0, true);
    log.Clear();
    Window().Command(32787)->trigger();
    ASSERT_TRUE(log.WaitFor([](const auto& events) { return events.size() == 24; }));

    const CKRect area = Window().UsableArea();
    const int w = (area.right - area.left) / 2;
    // Two columns, and two rows (time domain and spectrum are each visible
    // in one set); both windows take the top row of their column.
    const int bottom = area.top + (area.bottom - area.top) / 2 - 1;
    EXPECT_EQ(Count("td1 msg 7 1"), 1);
    EXPECT_EQ(Count(CKCFormat::Format("td1 nowait 4[0]=1,%d,%d,%d", area.top + 1, w - 1, bottom)), 1);
    EXPECT_EQ(Count("spectrum3 msg 7 1"), 1);
    EXPECT_EQ(Count(CKCFormat::Format("spectrum3 nowait 7[0]=%d,%d,%d,%d", w + 1, area.top + 1, 2 * w - 1, bottom)),
        1);
    EXPECT_EQ(area.top, Window().ToolBar()->height());
    EXPECT_EQ(area.bottom - area.top, Window().PlotArea()->height());
}

// A plot thread busy with a long step holds up only its own answer: every
// other plot thread is asked meanwhile, and the windows are placed once the
// busy one has answered.
TEST_F(CWRovanAppTest, ArrangeWindowsAsksEveryPlotThreadBeforeTakingAnAnswer)
{
    constexpr int kLongStep = 99;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    factory.makePlot = [this, released, standIn = factory.makePlot](
                           CWRovanPlotKind kind, int plotSet, QMdiSubWindow* view) {
        std::unique_ptr<CWUIThread> thread = standIn(kind, plotSet, view);
        if (kind == CWRovanPlotKind::TimeDomain && plotSet == 1)
            StandIn(thread.get()).onMessage = [released](const CWThreadQueueMessage& message) {
                if (message.type == kLongStep)
                    released.wait();
            };
        return thread;
    };
    StartApp();
    CWUIThread* busy = app->Registry().PlotThread(CWRovanPlotKind::TimeDomain, 0);
    StandIn(busy).SetBoolAnswer(PLOT_PARAM_VISIBLE, 0, true);
    busy->PutMessage(kLongStep);
    ASSERT_TRUE(log.WaitFor([](const auto& events) { return !events.empty() && events.back() == "td1 msg 99 0"; }));
    log.Clear();
    Window().Command(32787)->trigger();

    const auto asked = [](const std::vector<std::string>& events) {
        return std::count_if(
            events.begin(), events.end(), [](const std::string& e) { return e.find(" get ") != std::string::npos; });
    };
    EXPECT_TRUE(log.WaitFor([&](const auto& events) { return asked(events) == 19; }))
        << testing::PrintToString(log.Events());
    release.set_value();
    ASSERT_TRUE(log.WaitFor([](const auto& events) { return events.size() == 22; }));
    EXPECT_EQ(Count("td1 get 2[0]"), 1);
    EXPECT_EQ(Count("td1 msg 7 1"), 1);
    const CKRect area = Window().UsableArea();
    EXPECT_EQ(Count(CKCFormat::Format("td1 nowait 4[0]=1,%d,%d,%d", area.top + 1, area.right - 1, area.bottom - 1)),
        1);
}

// A settings file may ask for the plot windows to be arranged once it has
// been recalled (the demo's start-up file does): they are, after the last
// member of the chain; a file that does not ask leaves them where it put them.
TEST_F(CWRovanAppTest, ARecallThatAsksForItArrangesTheWindowsOnceItIsOver)
{
    factory.makePlot = [this, standIn = factory.makePlot](CWRovanPlotKind kind, int plotSet, QMdiSubWindow* view) {
        std::unique_ptr<CWUIThread> thread = standIn(kind, plotSet, view);
        if (kind == CWRovanPlotKind::TimeDomain && plotSet == 1)
            StandIn(thread.get()).SetBoolAnswer(PLOT_PARAM_VISIBLE, 0, true);
        return thread;
    };
    WriteStartupFile("MainWindow:Arrange windows = 1\r\n");
    StartApp();
    const CKRect area = Window().UsableArea();
    const std::string placed =
        CKCFormat::Format("td1 nowait 4[0]=1,%d,%d,%d", area.top + 1, area.right - 1, area.bottom - 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(placed) == 1; }));
    EXPECT_EQ(Count("td1 msg 7 1"), 1);
    const auto events = log.Events();
    const auto lastRecall = std::find(events.begin(), events.end(), "find4 recall");
    const auto firstAsked = std::find(events.begin(), events.end(), "td1 get 2[0]");
    EXPECT_LT(lastRecall, firstAsked);

    log.Clear();
    WriteStartupFile("MainWindow:Rect = 30 20 430 520\r\n");
    Window().DoMenuFileRecallStartupSettings();
    ASSERT_TRUE(PumpUntil([&] { return Count("find4 recall") == 1 && !Window().SettingsChainRunning(); }));
    PumpFor(std::chrono::milliseconds(200));
    EXPECT_EQ(Count("td1 get 2[0]"), 0);
}

TEST_F(CWRovanAppTest, ResizingSendsTheBoundsToEveryPlotThreadAndMovingDoesNot)
{
    StartApp();
    log.Clear();
    Window().move(120, 40);
    PumpFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(log.Events().empty()) << testing::PrintToString(log.Events());

    Window().resize(640, 480);
    ASSERT_TRUE(PumpUntil([&] { return log.Events().size() == 20; }));
    const CKRect area = Window().UsableArea();
    const std::string bounds = CKCFormat::Format("%d,%d,%d,%d", area.left, area.top, area.right, area.bottom);
    EXPECT_EQ(Count("td1 nowait 5[0]=" + bounds), 1);
    EXPECT_EQ(Count("spectrum4 nowait 8[0]=" + bounds), 1);
    EXPECT_EQ(Count("find2 nowait 5[0]=" + bounds), 1);

    // The plot windows take rectangles in client coordinates: the top of the
    // usable area is the top of the plot area.
    auto* view = qobject_cast<CWPlotHost*>(app->PlotView(CWRovanPlotKind::Spgm, 1));
    ASSERT_NE(view, nullptr);
    view->ApplyGeometry({ { 10, area.top + 5, 210, area.top + 105 }, 1, true });
    EXPECT_EQ(view->geometry(), QRect(10, 5, 200, 100));
}

TEST_F(CWRovanAppTest, ActiveWindowsShownAgainIsRaisedWithoutReadingAgain)
{
    StartApp();
    log.Clear();
    Window().Command(32788)->trigger();
    QDialog* dialog = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->windowTitle() == "Active Windows" && widget->isVisible())
                dialog = qobject_cast<QDialog*>(widget);
        return dialog != nullptr;
    }));
    EXPECT_EQ(log.Events().size(), 20u);

    Window().Command(32788)->trigger();
    // A request behind the second show in the manager's queue: once it is
    // answered, the show has been handled.
    CWUIThread* uiMgr = app->Registry().uiMgrThread;
    auto served = std::async(std::launch::async, [uiMgr] { uiMgr->SetParam(1, true); });
    ASSERT_TRUE(PumpUntil([&] { return served.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    PumpFor(std::chrono::milliseconds(50));
    EXPECT_EQ(log.Events().size(), 20u);
    EXPECT_TRUE(dialog->isVisible());
}

// The shown top-level window of this title, or null.
QWidget* ShownWindow(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == title && widget->isVisible())
            return widget;
    return nullptr;
}

// Every menu command that shows a window of the user-interface manager
// brings up that window (the stand-ins' answers may be refused as errors).
TEST_F(CWRovanAppTest, MenuCommandsShowTheManagersWindows)
{
    StartApp();
    const std::vector<std::pair<int, QString>> windows {
        { 32785, "Find a Signal" }, { 32808, "Transmitter Processing" }, { 32809, "Receiver Processing" },
        { 32788, "Active Windows" }, { 32790, "Instrument Connection" }, { 32807, "AD9081 Control" },
        { 32817, "AD9082 Control" }, { 32815, "AD9172 Control" }, { 32813, "AD9361 (and PLUTO) Control" },
        { 32801, "ADRV9009 Control" }, { 32816, "AD9371 Control" }, { 32806, "FMCDAQ2 Control" },
    };
    for (const auto& [command, title] : windows) {
        Window().Command(command)->trigger();
        EXPECT_TRUE(PumpUntil([&] { return ShownWindow(title) != nullptr; })) << title.toStdString();
    }
}

TEST_F(CWRovanAppTest, SaveSettingsWritesTheChosenFileThroughTheChain)
{
    StartApp();
    chooser->next = (config.Path() / "bench").string();
    Window().Command(32773)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Count("find4 save") == 1 && !Window().SettingsChainRunning(); }));
    const std::string saved = CKTempDir::ReadBytes(config.Path() / "bench.config");
    EXPECT_EQ(saved.rfind("Settings File v1\r\nMainWindow:Rect = ", 0), 0u) << saved;
}

// A second save asked for while the first chain runs waits for it.
TEST_F(CWRovanAppTest, SaveStartupSettingsTwiceRunsTwoWholeChains)
{
    StartApp();
    Window().Command(32781)->trigger();
    Window().Command(32781)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return Count("find4 save") == 2 && !Window().SettingsChainRunning(); }));
    EXPECT_EQ(Count("data save"), 2);
    const std::string saved = CKTempDir::ReadBytes(StartupFile());
    EXPECT_EQ(saved.rfind("Settings File v1\r\nMainWindow:Rect = ", 0), 0u) << saved;
}

TEST_F(CWRovanAppTest, ExitEndsEveryThreadWithinTheTimeLimit)
{
    StartApp();
    Window().close();
    ASSERT_TRUE(PumpUntil([&] { return Window().ShutDownOver(); }));
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(app->ExitThreads(std::chrono::seconds(5)), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(app->Registry().engineThread, nullptr);
    EXPECT_EQ(app->Registry().PlotThread(CWRovanPlotKind::Find, 3), nullptr);
}

// File > Exit and the close box: the main window, its plot windows and the
// dialogs it owns are off the screen at once, while the threads still quit
// one by one with their pauses; the event loop ends after the last pause.
TEST_F(CWRovanAppTest, ExitHidesEveryWindowAtOnceThenQuitsTheThreadsInTime)
{
    for (const bool closeBox : { false, true }) {
        SCOPED_TRACE(closeBox ? "close box" : "File > Exit");
        log.Clear();
        StartApp();
        QMdiSubWindow* plot = Window().PlotArea()->subWindowList().front();
        plot->show();
        Window().Command(32788)->trigger();  // Active Windows
        Window().Command(32808)->trigger();  // Transmitter Processing
        QWidget* dialog = nullptr;
        QWidget* sheet = nullptr;
        ASSERT_TRUE(PumpUntil([&] {
            dialog = ShownWindow("Active Windows");
            sheet = ShownWindow("Transmitter Processing");
            return dialog != nullptr && sheet != nullptr;
        }));

        const auto exited = std::chrono::steady_clock::now();
        if (closeBox)
            Window().close();
        else
            Window().Command(32775)->trigger();
        EXPECT_FALSE(Window().isVisible());
        EXPECT_FALSE(plot->isVisible());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(sheet->isVisible());
        EXPECT_FALSE(Window().ShutDownOver());
        // A dialog whose owner thread answers only now stays off the screen.
        sheet->show();
        PumpFor(std::chrono::milliseconds(20));
        EXPECT_FALSE(sheet->windowHandle()->isVisible());

        ASSERT_TRUE(PumpUntil([&] { return Window().ShutDownOver(); }));
        EXPECT_GE(std::chrono::steady_clock::now() - exited,
            CWRovanPauses::Scaled(std::chrono::milliseconds(25 * 100 + 1000)));
        EXPECT_FALSE(Window().isVisible());
        EXPECT_EQ(app->ExitThreads(std::chrono::seconds(5)), 0);
        app.reset();
    }
}

// The engine waits on the instrument manager, which quits before it can
// answer: the request fails at once and every thread still ends in time. That
// failure is part of the shutdown, so nothing is reported; as in the program,
// errors go to the standard error stream from the shutdown on, and a real
// error there still does.
TEST_F(CWRovanAppTest, ExitEndsEveryThreadWhileOneWaitsOnAThreadThatQuit)
{
    factory.makeInstrMgr = [this] {
        auto instr = std::make_unique<CKRecordingThread>("instr", log);
        instr->onMessage = [](const CWThreadQueueMessage&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        };
        return instr;
    };
    factory.makeEngine = [this](const CWRovanThreadRegistry& registry) {
        auto engine = std::make_unique<CKRecordingThread>("engine", log);
        engine->onMessage = [&registry](const CWThreadQueueMessage& message) {
            if (message.type == TQMSG_ENGINE_STOP)
                throw CKError("Error receiving data.");
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            bool answer = false;
            registry.instrMgrThread->GetParam(1, answer);
        };
        return engine;
    };
    StartApp();
    QObject::connect(&Window(), &CWRovanMainWndw::shutDownStarted, [] { CKErrorDlg::SetPresenter(nullptr); });
    app->Registry().instrMgrThread->PutMessage(TQMSG_INSTR_CONNECT);  // busy for 800 ms
    app->Registry().engineThread->PutMessage(TQMSG_ENGINE_START);     // asks the instrument manager in 200 ms
    app->Registry().engineThread->PutMessage(TQMSG_ENGINE_STOP);      // then fails
    testing::internal::CaptureStderr();
    Window().close();
    ASSERT_TRUE(PumpUntil([&] { return Window().ShutDownOver(); }));
    EXPECT_EQ(app->ExitThreads(std::chrono::seconds(5)), 0);
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed.find(CWUIThread::kThreadEnded), std::string::npos) << printed;
    EXPECT_NE(printed.find("Error: Error receiving data.\nCKRecordingThread::OnIdle\n"), std::string::npos) << printed;
    EXPECT_TRUE(presenter.Errors().empty());
    EXPECT_EQ(Count("instr get 1[0]"), 0);
}

// The program's own threads: the start-up file is recalled into them, and
// Save Startup Settings writes every member's keys in chain order.
TEST_F(CWRovanAppTest, TheProgramsThreadsRecallAndSaveThroughTheChain)
{
    WriteStartupFile("MainWindow:Rect = 40 30 440 630\r\nInstr:Polydyne:Model = 16\r\n"
                     "DataManager:Txt file type = 12\r\n");
    factory = CWRovanThreadFactory::Program();
    factory.makeSettingsFileView = [this] { return chooser; };
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return Window().AllThreadsReady() && !Window().SettingsChainRunning(); }));
    EXPECT_EQ(Window().frameGeometry(), QRect(30, 40, 600, 400));

    Window().Command(32781)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !Window().SettingsChainRunning(); }));
    const std::string saved = CKTempDir::ReadBytes(StartupFile());
    const size_t rect = saved.find("MainWindow:Rect = 40 30 440 630");
    const size_t data = saved.find("DataManager:Txt file type = 12");
    const size_t files = saved.find("DataManager:File 0:");
    const size_t engine = saved.find("Processing:Find signal");
    const size_t instr = saved.find("Instr:Polydyne:Model = 16");
    ASSERT_NE(instr, std::string::npos) << saved;
    EXPECT_LT(rect, data);
    EXPECT_LT(data, files);
    EXPECT_LT(files, engine);
    EXPECT_LT(engine, instr);
    for (const CKError& e : presenter.Errors())
        ADD_FAILURE() << e.GetMessageUTF8();
}

TEST_F(CWRovanAppTest, AboutShowsTheNameThenTheVersion)
{
    CKAppType::Initialize();
    EXPECT_EQ(CWRovanAboutDlg::Text(), L"Velcor Halvery\nVersion " + CKAppType::appVersion);
    EXPECT_EQ(std::count(CKAppType::appVersion.begin(), CKAppType::appVersion.end(), L'.'), 2);
}

} // namespace
