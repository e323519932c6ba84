#pragma once

#include <mutex>
#include <optional>
#include <utility>

// A one-slot mailbox between a thread that renders frames (the owner) and
// the GUI thread that shows them (the view): the latest frame wins, and at
// most one repaint is pending at a time, however fast the owner renders.
//
//     if (mailbox.Put(std::move(image)))           // owner thread
//         gui.Post([view] { view->update(); });
//     if (auto frame = mailbox.Take()) ...          // view, on the GUI thread
//
// Neither side ever waits for the other beyond the slot's lock.
template <class Frame>
class CKFrameMailbox
{
public:
    // Replaces a frame not yet taken. True when the view must be told of it,
    // that is when no repaint is pending already.
    bool Put(Frame frame)
    {
        std::lock_guard guard(mutex);
        slot = std::move(frame);
        const bool mustNotify = !repaintPending;
        repaintPending = true;
        return mustNotify;
    }

    // Takes the latest frame, if one came since the last take, and ends the
    // pending repaint: the next Put asks for a new one.
    std::optional<Frame> Take()
    {
        std::lock_guard guard(mutex);
        repaintPending = false;
        return std::exchange(slot, std::nullopt);
    }

private:
    std::mutex mutex;
    std::optional<Frame> slot;
    bool repaintPending = false;
};
