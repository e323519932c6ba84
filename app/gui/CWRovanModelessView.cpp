/*
 * Common show and hide behaviour for a modeless dialog parented to the main window. Showing
 * enables the dialog, centres it only when it was hidden and raises it; hiding hands focus back to
 * the main window first.
 */
#include "app/gui/CWRovanModelessView.h"

CWRovanModelessView::CWRovanModelessView(QWidget* mainWindow)
    : QDialog(mainWindow)
{
}

void CWRovanModelessView::ShowAndRaise()
{
    setEnabled(true);
    // Centring only from hidden means a window the user has moved stays where it is when shown
    // again.
    if (!isVisible())
        CentreOnOwner();
    show();
    raise();
    activateWindow();
}

void CWRovanModelessView::CentreOnOwner()
{
    if (QWidget* mainWindow = parentWidget()) {
        QRect place = geometry();
        place.moveCenter(mainWindow->window()->geometry().center());
        setGeometry(place);
    }
}

void CWRovanModelessView::HideDialog()
{
    if (QWidget* mainWindow = parentWidget()) {
        mainWindow->window()->raise();
        mainWindow->window()->activateWindow();
    }
    hide();
    setEnabled(true);
}

void CWRovanModelessView::EnableDialog()
{
    setEnabled(true);
}

void CWRovanModelessView::reject()
{
    HideDialog();
}
