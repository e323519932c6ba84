#pragma once

#include <functional>
#include <memory>

#include "core/CWUIThread.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWPlotWindow.h"

// For tests: a plain worker thread that hosts one plot owner, as a plot
// thread does. The factory runs on the new thread and makes the owner with
// the view it is given; the owner serves the inputs of the thread's inbox
// and the jobs a test posts. The destructor quits and joins the thread (the
// owner goes on its own thread).
class CKPlotTestThread : public CWUIThread
{
public:
    using Factory = std::function<std::unique_ptr<CWPlotWindow>(std::shared_ptr<IPlotView> view)>;

    CKPlotTestThread(Factory factory, std::shared_ptr<IPlotView> view);
    ~CKPlotTestThread() override;

    // The way a view's input reaches the owner.
    const std::shared_ptr<CWPlotInbox>& Inbox() const { return inbox; }
    // Runs job with the owner on the plot thread; never waits.
    bool Post(std::function<void(CWPlotWindow& owner)> job);

protected:
    bool InitInstance() override;
    void ExitInstance() override;

private:
    Factory factory;
    std::shared_ptr<IPlotView> view;
    std::shared_ptr<CWPlotInbox> inbox;
    std::unique_ptr<CWPlotWindow> owner;  // plot thread only
};
