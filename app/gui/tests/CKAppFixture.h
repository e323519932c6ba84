#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/gui/CWRovanApp.h"
#include "app/gui/CWRovanMainWndw.h"
#include "app/tests/CKRecordingThread.h"
#include "core/CKErrorDlg.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

// Processes GUI events until condition holds; false after limit. Between
// two checks it sleeps until an event comes, or a tick for conditions that
// change without one (a file, a counter of another thread): waiting takes no
// core from the program's threads, as the GUI thread of the program itself
// takes none while it idles.
inline bool PumpUntil(const std::function<bool()>& condition,
    std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    QTimer tick;
    tick.start(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

inline void PumpFor(std::chrono::milliseconds time)
{
    PumpUntil([] { return false; }, time);
}

// Scripted answers of the Save Settings and Recall Settings dialogs.
class CKScriptedFileChooser : public IRovanSettingsFileView
{
public:
    void AskSaveFileName(const std::string&, Answer answer) override { answer(next); }
    void AskRecallFileName(const std::string&, Answer answer) override { answer(next); }
    std::optional<std::string> next;
};

// One application per test, its user folder a temporary one, its pauses
// short, its errors recorded. The five managers and twenty plot threads are
// stand-ins that record what they are asked (the user-interface manager is
// the program's own) unless a test replaces them in `factory`.
class CKAppFixture : public testing::Test
{
protected:
    CKAppFixture()
    {
        setenv("VH_PAUSE_SCALE", "0.02", 1);
        setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
        factory.makeDataMgr = [this] { return Make("data"); };
        factory.makeMultiDataMgr = [this] { return Make("multi"); };
        factory.makeInstrMgr = [this] { return Make("instr"); };
        factory.makeEngine = [this](const CWRovanThreadRegistry&) { return Make("engine"); };
        factory.makePlot = [this](CWRovanPlotKind kind, int plotSet, QMdiSubWindow*) {
            static const char* kNames[] = { "td", "spectrum", "pers", "spgm", "find" };
            return Make(kNames[static_cast<int>(kind)] + std::to_string(plotSet));
        };
        factory.makeSettingsFileView = [this] { return chooser; };
    }

    std::unique_ptr<CWUIThread> Make(const std::string& name)
    {
        return std::make_unique<CKRecordingThread>(name, log);
    }

    std::filesystem::path UserFolder() const { return config.Path() / "Velcor Systems" / "Velcor Halvery"; }
    std::filesystem::path StartupFile() const { return UserFolder() / "Velcor Halvery Startup Settings.config"; }

    void WriteStartupFile(const std::string& lines)
    {
        std::filesystem::create_directories(UserFolder());
        CKTempDir::WriteBytes(StartupFile(), "Settings File v1\r\n" + lines);
    }

    // Starts the application and waits until every thread is ready and the
    // settings chain idle.
    void StartApp()
    {
        Launch();
        WaitUntilReady();
    }
    // Creates the application and runs its InitInstance; the threads start
    // as events are processed.
    void Launch()
    {
        app = std::make_unique<CWRovanApp>(factory);
        ASSERT_TRUE(app->InitInstance());
    }
    // Until every thread is ready, every plot stand-in has taken its
    // settings prefix and the settings chain is idle.
    void WaitUntilReady()
    {
        ASSERT_TRUE(PumpUntil([this] {
            return app->MainWindow()->AllThreadsReady() && !app->MainWindow()->SettingsChainRunning()
                && PrefixesTaken() == kRovanNumPlotKinds * kRovanNumPlotSets;
        }));
    }

    int PrefixesTaken() const
    {
        const auto events = log.Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [](const std::string& e) {
            return e.find(" nowait 3[0]=Plot") != std::string::npos || e.find(" nowait 6[0]=Plot") != std::string::npos;
        }));
    }

    int Count(const std::string& event) const
    {
        const auto events = log.Events();
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

    CWRovanMainWndw& Window() { return *app->MainWindow(); }
    CKRecordingThread& StandIn(CWUIThread* thread) { return *static_cast<CKRecordingThread*>(thread); }

    CKWatchdog watchdog { 60 };
    CKTempDir config;
    CKRecordingPresenter presenter;
    CKEventLog log;
    std::shared_ptr<CKScriptedFileChooser> chooser = std::make_shared<CKScriptedFileChooser>();
    CWRovanThreadFactory factory = CWRovanThreadFactory::Program();
    std::unique_ptr<CWRovanApp> app;
};
