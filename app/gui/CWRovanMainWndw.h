#pragma once

#include <QMainWindow>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "app/CWRovanPauseMark.h"
#include "app/CWRovanReadiness.h"
#include "app/CWRovanSettingsChain.h"
#include "core/CKRect.h"
#include "core/IMainWindowSink.h"

class CWTextStatusBar;
class QAction;
class QMdiArea;
class QTimer;
class QToolBar;
struct CWRovanThreadRegistry;

// The main frame window: menu 101, toolbar 103, the five-pane status bar and
// the plot windows' area. It is the hub of the program's coordination: it
// learns when each thread is ready, hands the plot threads their settings
// prefixes and the instrument manager its filter directory, recalls the
// start-up settings once all are ready, runs the settings save and recall
// chain, has the plot windows arranged, tells the plot threads the area they
// must stay in, and shuts the threads down.
//
// It runs on the GUI thread and never waits for a worker: commands are
// posts, and the work that needs waiting requests (arranging the plot
// windows, the plot toolbars, every dialog) runs on the user-interface
// manager thread. Workers reach it only through main-window messages
// (OnMainWindowMessage).
//
// A settings file may ask for the plot windows to be arranged once it has
// been recalled ("MainWindow:Arrange windows" = 1): the demo's start-up file
// does, so that its windows fill the plot area whatever the desktop's title,
// menu, tool and status bars take. Saved files never ask it.
//
// Rectangles exchanged with the plot threads are in client coordinates: the
// area below the menu bar, whose top rows hold the toolbar. The plot area's
// coordinates are client coordinates less the toolbar's height (AreaToClient).
class CWRovanMainWndw : public QMainWindow
{
    Q_OBJECT

public:
    // registry: filled by the application while it starts the threads, and
    // kept alive until every thread has ended.
    explicit CWRovanMainWndw(const CWRovanThreadRegistry& registry);
    ~CWRovanMainWndw() override;

    void OnMainWindowMessage(const CWMainWindowMessage& message);

    // Toolbar and menu commands.
    void DoToolbarStart();
    void DoToolbarPause();
    void DoToolbarStop();
    void DoToolbarArrangeWindows() { ArrangeWindows(); }
    void DoMenuFileSaveStartupSettings();
    void DoMenuFileRecallStartupSettings();
    void DoMenuWindowsShowPlotToolbars() { SetPlotToolbars(true); }
    void DoMenuWindowsHidePlotToolbars() { SetPlotToolbars(false); }
    void DoMenuHelpAbout();
    // The menu commands that show a window of the user-interface manager.
    void ShowDialog(int dialogType);

    // Places the visible plot windows, on the user-interface manager thread.
    void ArrangeWindows();
    // Hides the window and every window it owns at once, lets a settings
    // save under way finish (kSaveAtExitLimit at most), posts quit to every
    // thread, 100 ms apart, waits a second, then ends the event loop. Runs
    // once; the GUI stays live.
    void ShutDown();

    // The client area less the toolbar and the status bar.
    CKRect UsableArea() const;
    // Plot-area coordinates to client coordinates and back.
    CKRect AreaToClient(const CKRect& rect) const;
    CKRect ClientToArea(const CKRect& rect) const;

    QMdiArea* PlotArea() const { return plotArea; }
    CWTextStatusBar* StatusBar() const { return statusBar; }
    QToolBar* ToolBar() const { return toolBar; }
    // The menu or toolbar action of a command id, or null.
    QAction* Command(int id) const;
    bool IsPaused() const { return pauseMark.IsPaused(); }
    bool AllThreadsReady() const { return readiness.AllReady(); }
    // Every thread is ready and the start-up settings (when there is such a
    // file) have been recalled: Start, Pause and Stop reach the engine.
    bool StartupSettingsApplied() const { return startupSettingsApplied; }
    bool SettingsChainRunning() const { return settingsChain.IsRunning(); }
    int SettingsChainsEnded() const { return settingsChain.ChainsEnded(); }
    bool ShuttingDown() const { return shuttingDown; }
    // Every thread has been told to quit and the last pause is over.
    bool ShutDownOver() const { return shutDownOver; }

    static constexpr int kNumPlotSets = 4;
    // The longest a settings save under way may delay the exit: enough for a
    // member held by a board's connect; a member that takes longer will not
    // answer, and the save is given up with the file as it was.
    static constexpr std::chrono::milliseconds kSaveAtExitLimit { 60000 };
    // Where the window says that the start-up settings are being loaded.
    static constexpr int kLoadingPane = 2;
    static constexpr const wchar_t* kLoadingText = L"Loading start-up settings...";

signals:
    // Shutdown has begun: errors from now on are not shown in dialogs.
    void shutDownStarted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnCreate();
    void CreateMenu();
    void CreateToolBar();
    QAction* AddCommand(QWidget* container, const std::wstring& text, int id);
    void OnCommand(int id);

    void OnMsgThreadReady(CWUIThread* thread);
    void OnMsgBeginSaveSettings(const std::wstring& path);
    void OnMsgBeginRecallSettings(const std::wstring& path);
    void OnMsgSettingsDone(CWRovanSettingsChain::Kind kind, CWUIThread* thread);
    void OnMsgArrangeWindows();
    void OnMsgClearStatusText();
    void OnMsgStatusText(int pane, const std::wstring& text);

    void SettingsChainStep(CWRovanSettingsChain::Kind kind);
    void OnSettingsChainEnded();
    void ApplyStartupSettingsOnce();
    void QuitOnceSettingsSaved();
    void SaveWindowRect();
    void RecallWindowRect();
    void ArrangeIfRecallAsked();
    void SetPlotToolbars(bool shown);
    void SendBounds();
    void PostToEngine(const std::vector<CWRovanPauseMark::Post>& posts);
    void UpdateToolbarPause();
    void HideWindows();
    void QuitNext(size_t position, const std::vector<CWUIThread*>& order);
    // Runs a handler; its error gets trace and is shown.
    void Handle(const char* trace, const std::function<void()>& handler);

    const CWRovanThreadRegistry& registry;
    CWRovanPauseMark pauseMark;
    std::filesystem::path currentDirectory;
    std::filesystem::path basebandDirectory;
    CWRovanReadiness readiness;
    CWRovanSettingsChain settingsChain;
    QTimer* chainWatch;
    QToolBar* toolBar = nullptr;
    CWTextStatusBar* statusBar = nullptr;
    QMdiArea* plotArea = nullptr;
    bool boundsPending = false;
    // A recalled file asked for the windows to be arranged once its chain ends.
    bool arrangeAfterRecall = false;
    bool shuttingDown = false;
    bool quitsBegun = false;
    bool shutDownOver = false;
    bool startupSettingsApplied = false;
    // Start, Pause and Stop given before the start-up settings were applied.
    std::vector<CWRovanPauseMark::Post> heldEnginePosts;
};
