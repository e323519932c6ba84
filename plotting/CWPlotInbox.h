#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include "plotting/CWPlotInput.h"

class CWThreadQueue;

// Whatever handles a plot view's input on the plot thread (the owner).
class CWPlotInputHandler
{
public:
    virtual ~CWPlotInputHandler() = default;
    virtual void OnViewInput(const CWPlotInput& input) = 0;
};

// The way from a plot view to its owner: each input becomes a job in the plot
// thread's UI inbox, so the view never waits. Resizes are coalesced: while a
// resize job has not run and nothing else was posted after it, a newer size
// replaces the one it carries, so that a drag of the frame costs the owner
// one layout and one render, not hundreds. The order of inputs is kept.
//
// Create it with the plot thread's queue; the owner attaches itself on the
// plot thread.
class CWPlotInbox : public std::enable_shared_from_this<CWPlotInbox>
{
public:
    explicit CWPlotInbox(CWThreadQueue* queue);

    // Plot thread: the handler of the inputs from now on (null: inputs are dropped).
    void Attach(CWPlotInputHandler* handler);

    // Any thread; never waits. False when the plot thread has ended.
    bool Post(CWPlotInput input);

private:
    struct ResizeSlot {
        std::optional<CWPlotInput> latest;
    };

    void Deliver(const CWPlotInput& input) const;

    CWThreadQueue* queue;
    CWPlotInputHandler* handler = nullptr;  // read and written on the plot thread only
    std::mutex mutex;                      // guards the slots; a leaf lock
    std::shared_ptr<ResizeSlot> openSlot;  // the last job posted, when it is a resize
};
