#include "plotting/CWPlotInbox.h"

#include "core/CWThreadQueue.h"

CWPlotInbox::CWPlotInbox(CWThreadQueue* queue)
    : queue(queue)
{
}

void CWPlotInbox::Attach(CWPlotInputHandler* newHandler)
{
    handler = newHandler;
}

void CWPlotInbox::Deliver(const CWPlotInput& input) const
{
    if (handler != nullptr)
        handler->OnViewInput(input);
}

bool CWPlotInbox::Post(CWPlotInput input)
{
    std::shared_ptr<CWPlotInbox> self = shared_from_this();
    if (input.type != CWPlotInput::Type::Resize) {
        {
            std::lock_guard guard(mutex);
            openSlot.reset();
        }
        return queue->PostToUIInbox([self, input = std::move(input)] { self->Deliver(input); });
    }

    std::shared_ptr<ResizeSlot> slot;
    {
        std::lock_guard guard(mutex);
        if (openSlot && openSlot->latest) {
            openSlot->latest = std::move(input);
            return true;
        }
        slot = openSlot = std::make_shared<ResizeSlot>();
        slot->latest = std::move(input);
    }
    return queue->PostToUIInbox([self, slot] {
        std::optional<CWPlotInput> latest;
        {
            std::lock_guard guard(self->mutex);
            latest = std::exchange(slot->latest, std::nullopt);
        }
        if (latest)
            self->Deliver(*latest);
    });
}
