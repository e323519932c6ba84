#pragma once

#include <atomic>
#include <memory>

#include "app/IRovanWindowState.h"
#include "core/gui/CWQtGuiDispatcher.h"

class QWidget;

// Tells the user-interface manager whether one of its windows is on screen
// (a flag the GUI keeps up to date as the window is shown and hidden) and
// raises it on its behalf. Create it on the GUI thread; it may be destroyed
// on any thread, and does nothing once the window is gone.
class CWRovanWindowState : public IRovanWindowState
{
public:
    explicit CWRovanWindowState(QWidget* window);

    bool IsShown() const override { return shown->load(); }
    void Raise() override;

private:
    QWidget* window;
    std::shared_ptr<std::atomic<bool>> shown;
    CWQtGuiDispatcher toWindow;
};
