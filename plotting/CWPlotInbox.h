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
// thread's UI inbox, so the view never waits. The two inputs that report a
// state, the canvas size and the window's geometry, are coalesced: while such
// a job has not run and no event (mouse, key, command, dialog result, close)
// was posted after it, a newer state replaces the one it carries, so that a
// drag of the frame costs the owner one layout and one render, not hundreds.
// Events keep their order, and with respect to them the states too.
//
// Create it with the plot thread's queue; the owner attaches itself on the
// plot thread. States posted before that are handed to it when it attaches.
class CWPlotInbox : public std::enable_shared_from_this<CWPlotInbox>
{
public:
    explicit CWPlotInbox(CWThreadQueue* queue);

    // Plot thread: the handler of the inputs from now on (null: inputs are dropped).
    void Attach(CWPlotInputHandler* handler);

    // Any thread; never waits. False when the plot thread has ended.
    bool Post(CWPlotInput input);

private:
    struct StateSlot {
        std::optional<CWPlotInput> latest;
    };
    enum { kSize, kGeometry, kStates };

    void Deliver(const CWPlotInput& input) const;
    void DeliverSlot(const std::shared_ptr<StateSlot>& slot);

    CWThreadQueue* queue;
    CWPlotInputHandler* handler = nullptr;  // read and written on the plot thread only
    std::mutex mutex;                       // guards the slots; a leaf lock
    // Per state, the slot of its job posted since the last event, if any.
    std::shared_ptr<StateSlot> openSlots[kStates];
};
