#pragma once

#include "core/gui/CWQtGuiDispatcher.h"

// How an owner drives its modeless window from its own thread: each call of
// the window's interface (ShowForm, HideDialog, EnableDialog) is queued to
// the GUI thread without waiting, and dropped once the window is gone.
template <class Interface, class View, class Form>
class CWModelessLink : public Interface
{
public:
    explicit CWModelessLink(View* view)
        : view(view)
        , toView(view)
    {
    }

    void ShowForm(const Form& form) override
    {
        toView.Post([v = view, form] { v->ShowForm(form); });
    }
    void HideDialog() override
    {
        toView.Post([v = view] { v->HideDialog(); });
    }
    void EnableDialog() override
    {
        toView.Post([v = view] { v->EnableDialog(); });
    }

private:
    View* view;
    CWQtGuiDispatcher toView;
};
