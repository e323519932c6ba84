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
        std::lock_guard lock(link->mutex);
        link->relay = nullptr;
        dropped.swap(link->calls);
    }
}

bool CWQtGuiRelay::Queue(const std::shared_ptr<Link>& link, std::function<void()> call)
{
    std::lock_guard lock(link->mutex);
    if (link->relay == nullptr || !link->open)
        return false;
    link->calls.push_back(std::move(call));
    // The relay cannot go while the lock is held: its destructor takes it first.
    QMetaObject::invokeMethod(link->relay, "RunNext", Qt::QueuedConnection);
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
