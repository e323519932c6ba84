#include "core/gui/CWQtGuiDispatcher.h"

#include <QObject>
#include <QThread>

CWQtGuiDispatcher::CWQtGuiDispatcher(QObject* receiver)
    : receiver(receiver)
{
    if (this->receiver == nullptr) {
        own = new QObject();
        this->receiver = own;
    }
    // Runs on the GUI thread while the receiver is being destroyed: no post
    // can reach it after this, and Qt drops the calls already queued for it.
    watch = QObject::connect(this->receiver, &QObject::destroyed, [this] {
        std::lock_guard lock(mutex);
        this->receiver = nullptr;
    });
}

CWQtGuiDispatcher::~CWQtGuiDispatcher()
{
    QObject::disconnect(watch);
    {
        std::lock_guard lock(mutex);
        receiver = nullptr;
    }
    alive->store(false);
    if (own == nullptr)
        return;
    if (own->thread() == QThread::currentThread())
        delete own;
    else
        own->deleteLater();
}

bool CWQtGuiDispatcher::Post(std::function<void()> call)
{
    std::lock_guard lock(mutex);
    if (receiver == nullptr)
        return false;
    QMetaObject::invokeMethod(
        receiver,
        [alive = alive, call = std::move(call)] {
            if (alive->load())
                call();
        },
        Qt::QueuedConnection);
    return true;
}
