/*
 * Keeps a shared atomic flag in step with a widget's show and hide events through a filter
 * parented to the widget, and posts raise requests to the GUI thread.
 */
#include "app/gui/CWRovanWindowState.h"

#include <QEvent>
#include <QWidget>

namespace {

// Lives as a child of the window and keeps the flag up to date.
class CWShownFilter : public QObject
{
public:
    CWShownFilter(QWidget* window, std::shared_ptr<std::atomic<bool>> shown)
        : QObject(window)
        , shown(std::move(shown))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            *shown = true;
        else if (event->type() == QEvent::Hide)
            *shown = false;
        // Returning false lets the events still reach the window.
        return false;
    }

private:
    std::shared_ptr<std::atomic<bool>> shown;
};

} // namespace

CWRovanWindowState::CWRovanWindowState(QWidget* window)
    : window(window)
    , shown(std::make_shared<std::atomic<bool>>(window->isVisible()))
    , toWindow(window)
{
    // Owned by the window as its child; the shared flag outlives it.
    new CWShownFilter(window, shown);
}

void CWRovanWindowState::Raise()
{
    toWindow.Post([w = window] {
        w->raise();
        w->activateWindow();
    });
}
