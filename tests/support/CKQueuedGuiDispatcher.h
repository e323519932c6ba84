#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "core/IGuiDispatcher.h"

// For tests without a GUI: keeps the calls posted from any thread until the
// test's own thread, standing for the GUI thread, runs them.
class CKQueuedGuiDispatcher : public IGuiDispatcher
{
public:
    bool Post(std::function<void()> call) override
    {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        return true;
    }

    // Runs the calls posted so far, in order, on the calling thread.
    void RunPending()
    {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(calls);
        }
        for (const auto& call : due)
            call();
    }

private:
    std::mutex mutex;
    std::vector<std::function<void()>> calls;
};
