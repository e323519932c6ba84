#include "app/gui/CWRovanMainWndw.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <map>

#include "app/CWRovanPauses.h"
#include "app/CWRovanPlotArranger.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/gui/CWRovanAboutDlg.h"
#include "app/gui/CWRovanIcons.h"
#include "core/CKAppSettings.h"
#include "core/CKAppType.h"
#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CKUtf8.h"
#include "core/CWAppSettings.h"
#include "core/CWUIThread.h"
#include "core/gui/CWQtGuiDispatcher.h"
#include "core/gui/CWTextStatusBar.h"
#include "plotting/gui/CWPlotHost.h"
#include "resources/CKMainMenu.h"

namespace {

using Kind = CWRovanSettingsChain::Kind;

// The menu commands that show a window of the user-interface manager.
const std::map<int, int> kDialogOfCommand {
    { ID_FILE_SAVE_SETTINGS, UIMGR_DLG_SAVE_SETTINGS },
    { ID_FILE_RECALL_SETTINGS, UIMGR_DLG_RECALL_SETTINGS },
    { ID_PROCESSING_XMTR_PROC, UIMGR_DLG_XMTR_PROC },
    { ID_PROCESSING_RCVR_PROC, UIMGR_DLG_RCVR_PROC },
    { ID_PROCESSING_FIND_SIGNAL, UIMGR_DLG_FIND_SIGNAL },
    { ID_INSTRUMENT_CONNECT, UIMGR_DLG_INSTR_CONNECT },
    { ID_INSTRUMENT_AD9361, UIMGR_DLG_AD9361 },
    { ID_INSTRUMENT_AD9371, UIMGR_DLG_AD9371 },
    { ID_INSTRUMENT_ADRV9009, UIMGR_DLG_ADRV9009 },
    { ID_INSTRUMENT_FMCDAQ2, UIMGR_DLG_FMCDAQ2 },
    { ID_INSTRUMENT_AD9081, UIMGR_DLG_AD9081 },
    { ID_INSTRUMENT_AD9082, UIMGR_DLG_AD9082 },
    { ID_INSTRUMENT_AD9172, UIMGR_DLG_AD9172 },
    { ID_WINDOWS_ACTIVE_WINDOWS, UIMGR_DLG_ACTIVE_PLOTS },
};

CKRect ToCKRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

QRect ToQRect(const CKRect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool OnSomeScreen(const QRect& rect)
{
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().intersects(rect))
            return true;
    return false;
}

} // namespace

CWRovanMainWndw::CWRovanMainWndw(const CWRovanThreadRegistry& registry)
    : registry(registry)
    , currentDirectory(std::filesystem::current_path())
    , basebandDirectory(currentDirectory / "Baseband")
    , readiness(registry, basebandDirectory.wstring())
    , settingsChain(registry, [this](Kind kind) { SettingsChainStep(kind); },
          std::make_shared<CWQtGuiDispatcher>(this), [this] { OnSettingsChainEnded(); })
    , chainWatch(new QTimer(this))
{
    // While a chain runs, a member that ended without answering is passed over.
    chainWatch->setInterval(200);
    connect(chainWatch, &QTimer::timeout, this, [this] {
        Handle("CWRovanMainWndw::OnChainWatch", [this] { settingsChain.PassOverEndedMember(); });
        if (!settingsChain.IsRunning())
            chainWatch->stop();
    });
    setWindowTitle(QString::fromStdWString(CKAppType::appName));
    OnCreate();
    move(100, 10);
    resize(700, 600);
    statusBar->SetPaneText(kLoadingPane, QString::fromStdWString(kLoadingText));
}

CWRovanMainWndw::~CWRovanMainWndw() = default;

void CWRovanMainWndw::OnCreate()
{
    setWindowIcon(CWRovanIcons::AppIcon());
    CreateMenu();
    CreateToolBar();
    statusBar = new CWTextStatusBar(this);
    // The panes reach 1100 pixels and beyond; a narrower window clips them
    // rather than growing to fit.
    statusBar->setMinimumWidth(1);
    setStatusBar(statusBar);
    plotArea = new QMdiArea(this);
    plotArea->setBackground(Qt::white);
    plotArea->setCursor(Qt::ArrowCursor);
    setCentralWidget(plotArea);
}

QAction* CWRovanMainWndw::AddCommand(QWidget* container, const std::wstring& text, int id)
{
    auto* action = new QAction(QString::fromStdWString(text), this);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    container->addAction(action);
    return action;
}

void CWRovanMainWndw::CreateMenu()
{
    menuBar()->setObjectName(QString::number(CKMainMenu::kMenuId));
    const std::vector<CKMenuPopup>& popups = CKMainMenu::Menu();
    for (size_t i = 0; i < popups.size(); ++i) {
        QMenu* popup = menuBar()->addMenu(QString::fromStdWString(popups[i].text));
        for (const CKMenuItem& item : popups[i].items) {
            if (item.id == 0)
                popup->addSeparator();
            else
                AddCommand(popup, item.text, item.id);
        }
        // The device items are appended to the third popup ("Instrument").
        if (i == 2)
            for (const CKMenuItem& item : CKMainMenu::DeviceItems())
                AddCommand(popup, item.text, item.id);
    }
}

void CWRovanMainWndw::CreateToolBar()
{
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QString::number(CKMainMenu::kToolbarId));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    toolBar->setAllowedAreas(Qt::TopToolBarArea);
    toolBar->setIconSize(QSize(CKMainMenu::kToolbarButtonSize, CKMainMenu::kToolbarButtonSize));
    for (const CKToolbarButton& button : CKMainMenu::Toolbar()) {
        if (button.id == 0) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = AddCommand(toolBar, button.toolTip, button.id);
        action->setIcon(CWRovanIcons::ToolbarIcon(button.id));
        action->setToolTip(QString::fromStdWString(button.toolTip.substr(0, 79)));
        action->setCheckable(button.id == ID_TOOLBAR_PAUSE);
    }
    addToolBar(Qt::TopToolBarArea, toolBar);
}

QAction* CWRovanMainWndw::Command(int id) const
{
    return findChild<QAction*>(QString::number(id));
}

void CWRovanMainWndw::OnCommand(int id)
{
    if (auto dialog = kDialogOfCommand.find(id); dialog != kDialogOfCommand.end()) {
        ShowDialog(dialog->second);
        return;
    }
    switch (id) {
    case ID_FILE_SAVE_STARTUP_SETTINGS:
        DoMenuFileSaveStartupSettings();
        return;
    case ID_FILE_RECALL_STARTUP_SETTINGS:
        DoMenuFileRecallStartupSettings();
        return;
    case ID_FILE_EXIT:
        ShutDown();
        return;
    case ID_WINDOWS_SHOW_PLOT_TOOLBARS:
        DoMenuWindowsShowPlotToolbars();
        return;
    case ID_WINDOWS_HIDE_PLOT_TOOLBARS:
        DoMenuWindowsHidePlotToolbars();
        return;
    case ID_HELP_ABOUT:
        DoMenuHelpAbout();
        return;
    case ID_TOOLBAR_START:
        DoToolbarStart();
        return;
    case ID_TOOLBAR_PAUSE:
        DoToolbarPause();
        return;
    case ID_TOOLBAR_STOP:
        DoToolbarStop();
        return;
    case ID_TOOLBAR_ARRANGE_WINDOWS:
        DoToolbarArrangeWindows();
        return;
    default:
        return;
    }
}

void CWRovanMainWndw::Handle(const char* trace, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace(trace);
        CKErrorDlg::ShowError(std::move(e));
    }
}

void CWRovanMainWndw::ShowDialog(int dialogType)
{
    if (registry.uiMgrThread != nullptr)
        registry.uiMgrThread->PutMessage(TQMSG_SHOW_DIALOG, static_cast<std::uint64_t>(dialogType));
}

// Until the start-up settings are applied, the engine's commands wait: a run
// started before the engine has its transmitters and receivers would find
// none on.
void CWRovanMainWndw::PostToEngine(const std::vector<CWRovanPauseMark::Post>& posts)
{
    if (!startupSettingsApplied) {
        heldEnginePosts.insert(heldEnginePosts.end(), posts.begin(), posts.end());
        UpdateToolbarPause();
        return;
    }
    for (const CWRovanPauseMark::Post& post : posts)
        if (registry.engineThread != nullptr)
            registry.engineThread->PutMessage(post.type, static_cast<std::uint64_t>(post.param));
    UpdateToolbarPause();
}

// The Pause button shows pressed while the mark is set.
void CWRovanMainWndw::UpdateToolbarPause()
{
    if (QAction* pause = Command(ID_TOOLBAR_PAUSE))
        pause->setChecked(pauseMark.IsPaused());
}

void CWRovanMainWndw::DoToolbarStart()
{
    PostToEngine(pauseMark.Start());
}

void CWRovanMainWndw::DoToolbarPause()
{
    PostToEngine(pauseMark.Pause());
}

void CWRovanMainWndw::DoToolbarStop()
{
    PostToEngine(pauseMark.Stop());
}

void CWRovanMainWndw::DoMenuHelpAbout()
{
    CWRovanAboutDlg about(this);
    about.exec();
}

void CWRovanMainWndw::DoMenuFileSaveStartupSettings()
{
    Handle("CWRovanMainWndw::DoMenuFileSaveStartupSettings",
        [this] { settingsChain.Begin(Kind::Save, [] { CWAppSettings::SetFileNameToStartupSettings(); }); });
}

// Recalls the start-up settings when that file exists; otherwise nothing.
void CWRovanMainWndw::DoMenuFileRecallStartupSettings()
{
    Handle("CWRovanMainWndw::DoMenuFileRecallStartupSettings",
        [this] { settingsChain.Begin(Kind::Recall, [] { CWAppSettings::SetFileNameToStartupSettings(); }); });
}

void CWRovanMainWndw::OnMainWindowMessage(const CWMainWindowMessage& message)
{
    switch (message.message) {
    case WMU_THREAD_READY:
        OnMsgThreadReady(message.thread);
        return;
    case WMU_BEGIN_SAVE_SETTINGS:
        OnMsgBeginSaveSettings(message.text);
        return;
    case WMU_SAVE_SETTINGS_DONE:
        OnMsgSettingsDone(Kind::Save, message.thread);
        return;
    case WMU_BEGIN_RECALL_SETTINGS:
        OnMsgBeginRecallSettings(message.text);
        return;
    case WMU_RECALL_SETTINGS_DONE:
        OnMsgSettingsDone(Kind::Recall, message.thread);
        return;
    case WMU_CLEAR_STATUS_TEXT:
        OnMsgClearStatusText();
        return;
    case WMU_STATUS_TEXT:
        OnMsgStatusText(message.pane, message.text);
        return;
    case WMU_ARRANGE_WINDOWS:
        OnMsgArrangeWindows();
        return;
    default:
        return;
    }
}

void CWRovanMainWndw::OnMsgThreadReady(CWUIThread* thread)
{
    if (!readiness.OnThreadReady(thread))
        return;
    DoMenuFileRecallStartupSettings();
    ApplyStartupSettingsOnce();
}

// The start-up settings are applied once every thread is ready and the
// chain that recalls them (or any chain before it) is over; with no
// start-up file that is at once. The engine's waiting commands go then.
void CWRovanMainWndw::ApplyStartupSettingsOnce()
{
    if (startupSettingsApplied || !readiness.AllReady() || settingsChain.IsRunning() || shuttingDown)
        return;
    startupSettingsApplied = true;
    statusBar->SetPaneText(kLoadingPane, " ");
    const std::vector<CWRovanPauseMark::Post> held = std::move(heldEnginePosts);
    heldEnginePosts.clear();
    PostToEngine(held);
}

void CWRovanMainWndw::OnSettingsChainEnded()
{
    ArrangeIfRecallAsked();
    ApplyStartupSettingsOnce();
    if (shuttingDown)
        QuitOnceSettingsSaved();
}

// The file is named when the chain begins, not when it was chosen, so that a
// chain already running keeps its file.
void CWRovanMainWndw::OnMsgBeginSaveSettings(const std::wstring& path)
{
    Handle("CWRovanMainWndw::OnMsgBeginSaveSettings", [this, path] {
        settingsChain.Begin(Kind::Save, [path] {
            if (!path.empty())
                CWAppSettings::SetFileName(CKUtf8::Encode(path));
        });
    });
}

void CWRovanMainWndw::OnMsgBeginRecallSettings(const std::wstring& path)
{
    Handle("CWRovanMainWndw::OnMsgBeginRecallSettings", [this, path] {
        settingsChain.Begin(Kind::Recall, [path] {
            if (!path.empty())
                CWAppSettings::SetFileName(CKUtf8::Encode(path));
        });
    });
}

void CWRovanMainWndw::OnMsgSettingsDone(Kind kind, CWUIThread* thread)
{
    Handle(kind == Kind::Save ? "CWRovanMainWndw::OnMsgSaveSettingsDone" : "CWRovanMainWndw::OnMsgRecallSettingsDone",
        [this, kind, thread] { settingsChain.OnDone(kind, thread); });
}

// Once the recall that asked for it is over, every plot thread has shown or
// hidden its window: they are arranged as Arrange Windows does after the
// Active Windows dialog.
void CWRovanMainWndw::ArrangeIfRecallAsked()
{
    if (!arrangeAfterRecall || settingsChain.IsRunning() || shuttingDown)
        return;
    arrangeAfterRecall = false;
    OnMsgArrangeWindows();
}

void CWRovanMainWndw::SettingsChainStep(Kind kind)
{
    chainWatch->start();
    if (kind == Kind::Save)
        SaveWindowRect();
    else
        RecallWindowRect();
}

void CWRovanMainWndw::SaveWindowRect()
{
    g_pAppSettings->SetValue(L"MainWindow:Rect", ToCKRect(frameGeometry()));
}

// The saved rectangle is the frame's; it is applied only when it lies on a screen.
void CWRovanMainWndw::RecallWindowRect()
{
    arrangeAfterRecall = false;
    g_pAppSettings->GetValue(L"MainWindow:Arrange windows", arrangeAfterRecall);
    CKRect saved;
    if (!g_pAppSettings->GetValue(L"MainWindow:Rect", saved))
        return;
    const QRect frame = ToQRect(saved);
    if (!OnSomeScreen(frame))
        return;
    const QRect current = frameGeometry();
    const QRect inner = geometry();
    setGeometry(frame.adjusted(inner.left() - current.left(), inner.top() - current.top(),
        inner.right() - current.right(), inner.bottom() - current.bottom()));
}

void CWRovanMainWndw::OnMsgArrangeWindows()
{
    // Gives the plot threads time to show or hide their windows first.
    QTimer::singleShot(CWRovanPauses::Scaled(std::chrono::milliseconds(1000)), this,
        &CWRovanMainWndw::ArrangeWindows);
}

void CWRovanMainWndw::OnMsgClearStatusText()
{
    for (int pane = 0; pane < 4; ++pane)
        statusBar->SetPaneText(pane, " ");
}

void CWRovanMainWndw::OnMsgStatusText(int pane, const std::wstring& text)
{
    statusBar->SetPaneText(pane, text.empty() ? QString(" ") : QString::fromStdWString(text));
}

void CWRovanMainWndw::ArrangeWindows()
{
    if (registry.uiMgrThread == nullptr)
        return;
    const CWRovanThreadRegistry* threads = &registry;
    const CKRect area = UsableArea();
    registry.uiMgrThread->PostToUIInbox([threads, area] { CWRovanPlotArranger::ArrangeWindows(*threads, area); });
}

void CWRovanMainWndw::SetPlotToolbars(bool shown)
{
    if (registry.uiMgrThread == nullptr)
        return;
    const CWRovanThreadRegistry* threads = &registry;
    registry.uiMgrThread->PostToUIInbox([threads, shown] { CWRovanPlotArranger::SetPlotToolbars(*threads, shown); });
}

CKRect CWRovanMainWndw::UsableArea() const
{
    return AreaToClient({ 0, 0, plotArea->width(), plotArea->height() });
}

CKRect CWRovanMainWndw::AreaToClient(const CKRect& rect) const
{
    const int offset = toolBar->isVisible() ? toolBar->height() : 0;
    return { rect.left, rect.top + offset, rect.right, rect.bottom + offset };
}

CKRect CWRovanMainWndw::ClientToArea(const CKRect& rect) const
{
    const int offset = toolBar->isVisible() ? toolBar->height() : 0;
    return { rect.left, rect.top - offset, rect.right, rect.bottom - offset };
}

// A change of size gives the plot threads their new bounds; the sizes of one
// resize in progress are sent once, from the event loop.
void CWRovanMainWndw::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (boundsPending)
        return;
    boundsPending = true;
    QTimer::singleShot(0, this, &CWRovanMainWndw::SendBounds);
}

void CWRovanMainWndw::SendBounds()
{
    boundsPending = false;
    // The plot windows place themselves in client coordinates, which lie the
    // toolbar's height below the plot area's.
    const QPoint offset(0, AreaToClient({}).top);
    for (QMdiSubWindow* window : plotArea->subWindowList())
        if (auto* host = qobject_cast<CWPlotHost*>(window))
            host->SetClientOffset(offset);
    const CKRect bounds = UsableArea();
    registry.ForEachPlotBySet(CWRovanPlotKinds::kChainOrder, [&](CWRovanPlotKind kind, int, CWUIThread* thread) {
        if (thread != nullptr)
            thread->SetParamNoWait(CWRovanPlotKinds::Info(kind).boundsRectParam, bounds);
    });
}

void CWRovanMainWndw::closeEvent(QCloseEvent* event)
{
    event->ignore();
    ShutDown();
}

void CWRovanMainWndw::ShutDown()
{
    if (shuttingDown)
        return;
    shuttingDown = true;
    emit shutDownStarted();
    HideWindows();
    heldEnginePosts.clear();
    // A chain that does not end in time has a member that will not answer.
    QTimer::singleShot(kSaveAtExitLimit, this, [this] { settingsChain.Abandon(); });
    QuitOnceSettingsSaved();
}

// A save under way is finished before any thread it still needs is told to
// quit: its members write their parts and the file is put in place whole,
// then the threads quit. A chain that is over at once goes straight on.
void CWRovanMainWndw::QuitOnceSettingsSaved()
{
    if (settingsChain.IsRunning() || quitsBegun)
        return;
    quitsBegun = true;
    std::vector<CWUIThread*> order { registry.dataMgrThread, registry.multiDataMgrThread, registry.uiMgrThread,
        registry.instrMgrThread, registry.engineThread };
    registry.ForEachPlotBySet(CWRovanPlotKinds::kChainOrder,
        [&](CWRovanPlotKind, int, CWUIThread* thread) { order.push_back(thread); });
    // The threads quit one after the other; a request to one that has
    // already quit is part of the shutdown, not an error to report.
    for (CWUIThread* thread : order)
        if (thread != nullptr)
            thread->AnnounceShutdown();
    QuitNext(0, order);
}

// The threads take seconds to quit, and a window left standing meanwhile
// looks hung: the main window goes at once, with its plot windows, and so do
// the dialogs it owns, which are windows of their own. A window shown after
// this (a dialog whose owner thread answers late) stays off the screen.
void CWRovanMainWndw::HideWindows()
{
    for (QWidget* child : findChildren<QWidget*>())
        if (child->isWindow())
            child->hide();
    hide();
    QCoreApplication::instance()->installEventFilter(this);
}

// Installed once the shutdown has begun: a window about to be shown is kept
// off the screen (the attribute set before the window is mapped).
bool CWRovanMainWndw::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType())
        if (auto* widget = static_cast<QWidget*>(watched); widget->isWindow())
            widget->setAttribute(Qt::WA_DontShowOnScreen);
    return QMainWindow::eventFilter(watched, event);
}

// Posts quit to one thread, then waits 100 ms before the next; after the
// last a second passes before the event loop ends.
void CWRovanMainWndw::QuitNext(size_t position, const std::vector<CWUIThread*>& order)
{
    if (position == order.size()) {
        QTimer::singleShot(CWRovanPauses::Scaled(std::chrono::milliseconds(1000)), this, [this] {
            shutDownOver = true;
            QCoreApplication::quit();
        });
        return;
    }
    if (order[position] != nullptr)
        order[position]->PutMessage(TQMSG_QUIT);
    QTimer::singleShot(CWRovanPauses::Scaled(std::chrono::milliseconds(100)), this,
        [this, position, order] { QuitNext(position + 1, order); });
}
