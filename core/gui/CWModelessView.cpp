/*
 * Keeps a modeless dialog that is hidden rather than closed, and disables it while a job it handed
 * to the owner's thread is pending; EnableDialog or HideDialog enables it again.
 */
#include "core/gui/CWModelessView.h"

#include "core/CWThreadQueue.h"

CWModelessView::CWModelessView(CWThreadQueue* ownerThread, QWidget* mainWindow)
    : QDialog(mainWindow)
    , ownerThread(ownerThread)
{
}

void CWModelessView::ShowAndRaise()
{
    setEnabled(true);
    // Only a hidden window is centred, so a visible one keeps the place it has.
    if (!isVisible())
        CentreOnOwner();
    show();
    raise();
    activateWindow();
}

void CWModelessView::CentreOnOwner()
{
    if (QWidget* mainWindow = parentWidget()) {
        QRect place = geometry();
        place.moveCenter(mainWindow->window()->geometry().center());
        setGeometry(place);
    }
}

void CWModelessView::HideDialog()
{
    if (QWidget* mainWindow = parentWidget()) {
        mainWindow->window()->raise();
        mainWindow->window()->activateWindow();
    }
    hide();
    setEnabled(true);
}

void CWModelessView::EnableDialog()
{
    setEnabled(true);
}

void CWModelessView::reject()
{
    HideDialog();
}

void CWModelessView::PostToOwner(std::function<void()> job)
{
    setEnabled(false);
    // A refused job gets no answer, so the window must not stay disabled waiting for one.
    if (!ownerThread->PostToUIInbox(std::move(job)))
        setEnabled(true);
}
