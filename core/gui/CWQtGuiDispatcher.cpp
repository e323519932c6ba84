#include "core/gui/CWQtGuiDispatcher.h"

#include <QObject>
#include <QThread>

CWQtGuiDispatcher::CWQtGuiDispatcher(QObject* receiver)
    : ownRelay(receiver == nullptr)
{
    // A child of the receiver goes with it, and with it the calls queued for it.
    new CWQtGuiRelay(link, receiver);
}

CWQtGuiDispatcher::~CWQtGuiDispatcher()
{
    std::deque<std::function<void()>> dropped;
    CWQtGuiRelay* relay = nullptr;
    {
        std::lock_guard lock(link->mutex);
        link->open = false;
        dropped.swap(link->calls);
        relay = link->relay;
    }
    // Only this dispatcher deletes a relay of its own, so it is still there.
    if (!ownRelay || relay == nullptr)
        return;
    if (relay->thread() == QThread::currentThread())
        delete relay;
    else
        relay->deleteLater();
}

bool CWQtGuiDispatcher::Post(std::function<void()> call)
{
    return CWQtGuiRelay::Queue(link, std::move(call));
}
