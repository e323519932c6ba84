/*
 * Carries view inputs to the plot thread as jobs in its UI inbox. Events such as mouse, key or
 * command inputs are queued one job each. Resize and geometry states share an open slot whose
 * single job delivers whatever state is newest when it runs. Each event closes the open slots, so
 * a state posted later gets a new job behind that event and cannot overtake it. The mutex guards
 * only the slots, and delivery happens outside it.
 */
#include "plotting/CWPlotInbox.h"

#include "core/CWThreadQueue.h"

CWPlotInbox::CWPlotInbox(CWThreadQueue* queue)
    : queue(queue)
{
}

void CWPlotInbox::Attach(CWPlotInputHandler* newHandler)
{
    handler = newHandler;
    // A job posted before the plot thread started may have been dropped with
    // its queue's start: hand the owner the states it carried.
    std::shared_ptr<StateSlot> pending[kStates];
    {
        std::lock_guard guard(mutex);
        for (int i = 0; i < kStates; ++i)
            pending[i] = std::exchange(openSlots[i], nullptr);
    }
    for (const std::shared_ptr<StateSlot>& slot : pending) {
        if (slot)
            DeliverSlot(slot);
    }
}

void CWPlotInbox::Deliver(const CWPlotInput& input) const
{
    if (handler != nullptr)
        handler->OnViewInput(input);
}

void CWPlotInbox::DeliverSlot(const std::shared_ptr<StateSlot>& slot)
{
    std::optional<CWPlotInput> latest;
    {
        std::lock_guard guard(mutex);
        // The value is taken under the lock but delivered outside it, so the handler may post
        // again without waiting on this mutex.
        latest = std::exchange(slot->latest, std::nullopt);
    }
    if (latest)
        Deliver(*latest);
}

bool CWPlotInbox::Post(CWPlotInput input)
{
    // The job holds this reference, so the inbox stays alive until the job has run.
    std::shared_ptr<CWPlotInbox> self = shared_from_this();
    const int state = input.type == CWPlotInput::Type::Resize ? kSize
        : input.type == CWPlotInput::Type::UserGeometry   ? kGeometry
                                                          : -1;
    if (state < 0) {
        {
            std::lock_guard guard(mutex);
            // Closing the slots makes a later state start a new job queued after this event.
            for (std::shared_ptr<StateSlot>& slot : openSlots)
                slot.reset();
        }
        return queue->PostToUIInbox([self, input = std::move(input)] { self->Deliver(input); });
    }

    std::shared_ptr<StateSlot> slot;
    {
        std::lock_guard guard(mutex);
        // The slot's job has not run yet, so its value is replaced and no job is added. Once the
        // job has emptied the slot, a new slot and job are made.
        if (openSlots[state] && openSlots[state]->latest) {
            openSlots[state]->latest = std::move(input);
            return true;
        }
        slot = openSlots[state] = std::make_shared<StateSlot>();
        slot->latest = std::move(input);
    }
    return queue->PostToUIInbox([self, slot] { self->DeliverSlot(slot); });
}
