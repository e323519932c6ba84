#pragma once

#include <memory>

#include "core/IGuiDispatcher.h"
#include "core/gui/CWQtGuiRelay.h"

class QObject;

// Runs closures on the GUI thread through queued calls on a receiver that
// lives there: a view, the main window, or (without a receiver) an object of
// the dispatcher's own that lives as long as the dispatcher. Posting never
// waits for the GUI thread. Once the receiver is destroyed, or the
// dispatcher, calls still queued are dropped and later posts fail.
//
// Create it on the GUI thread. It may be destroyed on any thread.
class CWQtGuiDispatcher : public IGuiDispatcher
{
public:
    explicit CWQtGuiDispatcher(QObject* receiver = nullptr);
    ~CWQtGuiDispatcher() override;
    CWQtGuiDispatcher(const CWQtGuiDispatcher&) = delete;
    CWQtGuiDispatcher& operator=(const CWQtGuiDispatcher&) = delete;

    bool Post(std::function<void()> call) override;

private:
    std::shared_ptr<CWQtGuiRelay::Link> link = std::make_shared<CWQtGuiRelay::Link>();
    bool ownRelay;
};
