#include "core/gui/CWQtGuiRelay.h"

CWQtGuiRelay::CWQtGuiRelay(std::shared_ptr<Link> link, QObject* parent)
    : QObject(parent)
    , link(std::move(link))
{
    std::lock_guard lock(this->link->mutex);
    this->link->relay = this;
}

CWQtGuiRelay::~CWQtGuiRelay()
{
    std::deque<std::function<void()>> dropped;
    {
        std::unique_lock alive(link->life);
        std::lock_guard lock(link->mutex);
        link->relay = nullptr;
        dropped.swap(link->calls);
    }
}

bool CWQtGuiRelay::Queue(const std::shared_ptr<Link>& link, std::function<void()> call)
{
    // The relay cannot go while this is held: its destructor takes it alone.
    std::shared_lock alive(link->life);
    CWQtGuiRelay* relay = nullptr;
    {
        std::lock_guard lock(link->mutex);
        if (link->relay == nullptr || !link->open)
            return false;
        link->calls.push_back(std::move(call));
        relay = link->relay;
    }
    // Each queued call has its invocation; RunNext takes the calls in order.
    QMetaObject::invokeMethod(relay, "RunNext", Qt::QueuedConnection);
    return true;
}

void CWQtGuiRelay::RunNext()
{
    std::function<void()> call;
    {
        std::lock_guard lock(link->mutex);
        if (!link->open || link->calls.empty())
            return;
        call = std::move(link->calls.front());
        link->calls.pop_front();
    }
    call();
}
