/*
 * Runs one plot window on its own thread. InitInstance builds the window through the subclass's
 * MakeWindow and attaches the inbox to it. OnMessage routes show, redraw, clear and settings
 * messages to the window, and the get and set handlers forward requests. The handlers dereference
 * the window, which exists only between InitInstance and ExitInstance.
 */
#include "plotting/CWUIPlotThread.h"

#include "iqfiles/CWDataMgrThreadSteps.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWPlotWindow.h"
#include "plotting/CWUIPlot.h"
#include "plotting/IPlotView.h"

CWUIPlotThread::CWUIPlotThread(const char* className, std::wstring title, std::shared_ptr<IPlotView> view)
    : CWUIThread(className)
    , title(std::move(title))
    , view(std::move(view))
    , inbox(std::make_shared<CWPlotInbox>(this))
{
    // Longer titles are cut, so a 200-character title keeps its first 127 characters.
    if (this->title.size() > kMaxTitleLength)
        this->title.resize(kMaxTitleLength);
}

CWUIPlotThread::~CWUIPlotThread() = default;

bool CWUIPlotThread::InitInstance()
{
    // The view is moved into the window, which leaves the member empty. A null window fails the
    // start.
    window = MakeWindow(std::move(view));
    if (!window)
        return false;
    inbox->Attach(&window->PlotWindow());
    return true;
}

// Destroying the window disposes of its view.
void CWUIPlotThread::ExitInstance()
{
    // The inbox is detached first, so it holds no pointer to the plot window being destroyed.
    inbox->Attach(nullptr);
    window.reset();
}

void CWUIPlotThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_SAVE_SETTINGS:
        RunSettingsStep(this, WMU_SAVE_SETTINGS_DONE, Trace("OnMsgSaveSettings"),
            [&] { window->SaveSettings(SettingsOf(message)); });
        return;
    case TQMSG_RECALL_SETTINGS:
        RunSettingsStep(this, WMU_RECALL_SETTINGS_DONE, Trace("OnMsgRecallSettings"),
            [&] { window->RecallSettings(SettingsOf(message)); });
        return;
    case TQMSG_PLOT_SHOW:
        window->Show(message.param == 1);
        return;
    case TQMSG_PLOT_REDRAW:
        window->Redraw();
        return;
    case TQMSG_PLOT_CLEAR:
        // A new run: an error the last run repeated is shown again.
        window->PlotWindow().RearmRefusal();
        window->ClearForRun();
        return;
    default:
        CWUIThread::OnMessage(message);
    }
}

// The window's own traces reach the sender; the handler adds none.
void CWUIPlotThread::OnMsgGetParam(CWGetSetData& request)
{
    window->GetParam(request);
}

void CWUIPlotThread::OnMsgSetParam(CWGetSetData& request)
{
    // The sender is answered first. DoWork runs afterwards, and only when SetParam returns true.
    if (window->SetParam(request))
        RunAfterAnswer([this] { window->DoWork(); });
}

void CWUIPlotThread::OnMsgSetParamNoWait(CWGetSetData& request)
{
    window->SetParamNoWait(request);
}
