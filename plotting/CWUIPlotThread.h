#pragma once

#include <memory>
#include <string>

#include "core/CWUIThread.h"

class CWPlotInbox;
class CWUIPlot;
class IPlotView;

// The base of the twenty plot threads: one plot window each. The application
// makes the thread on the GUI thread with the window's title and its view's
// channel (the view was created hidden beforehand), gives the view the
// thread's Inbox(), and starts it. InitInstance then builds only the window's
// owner (MakeWindow) and connects it to the view and the inbox; nothing
// waits across the GUI boundary.
//
// The loop serves, besides the view's input: the waiting get and set
// requests (a set is answered before its work runs, so the sender waits
// only for the copy of its block), the sets that do not wait (window and
// bounds rectangles), TQMSG_PLOT_SHOW, TQMSG_PLOT_REDRAW, TQMSG_PLOT_CLEAR,
// and the settings chain (the done message is posted even after a failure).
// TQMSG_QUIT destroys the window (the view goes with it) and ends the loop;
// requests still queued behind it are answered with the thread's end.
class CWUIPlotThread : public CWUIThread
{
public:
    // The longest title kept (the rest is cut).
    static constexpr size_t kMaxTitleLength = 127;

    // Only once the thread has ended (or never started): the application
    // posts TQMSG_QUIT and joins first.
    ~CWUIPlotThread() override;

    // The view's input for the window, to be handed to the view.
    const std::shared_ptr<CWPlotInbox>& Inbox() const { return inbox; }
    const std::wstring& GetTitle() const { return title; }

protected:
    // className: the thread class, for the traces ("CWUIPlotSpgmThread::OnIdle").
    // view may be null (a window without a view, for tests).
    CWUIPlotThread(const char* className, std::wstring title, std::shared_ptr<IPlotView> view);

    // Creates the kind's window with its view, hidden, at its first rectangle.
    virtual std::unique_ptr<CWUIPlot> MakeWindow(std::shared_ptr<IPlotView> view) = 0;

    bool InitInstance() override;
    void ExitInstance() override;
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;
    void OnMsgSetParamNoWait(CWGetSetData& request) override;

private:
    std::wstring title;
    std::shared_ptr<IPlotView> view;
    std::shared_ptr<CWPlotInbox> inbox;
    std::unique_ptr<CWUIPlot> window;  // plot thread only
};
