#pragma once

#include <functional>

// Runs closures on the GUI thread on behalf of any other thread, without the
// poster ever waiting for the GUI. A dispatcher is bound to a receiver on the
// GUI side (a view, the main window, or an object that lives as long as the
// application); once the receiver is gone, posts are dropped.
class IGuiDispatcher
{
public:
    virtual ~IGuiDispatcher() = default;

    // Queues the call and returns at once: true when it was queued, false when
    // the receiver is gone (the call is then destroyed without running).
    // Calls from one thread run in the order they were posted, and only while
    // the receiver still exists.
    virtual bool Post(std::function<void()> call) = 0;
};
