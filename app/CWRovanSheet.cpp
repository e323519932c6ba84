/*
 * Drives the sheet's view: a show refreshes every page unless the sheet is already up, and an OK
 * either hides the sheet or lets the user work with it again.
 */
#include "app/CWRovanSheet.h"

void CWRovanSheet::ShowDialog()
{
    if (view && view->IsShown()) {
        view->RaiseSheet();
        return;
    }
    OnShowWindow();
}

void CWRovanSheet::OnShowWindow()
{
    std::vector<CKDlgPageState> pages = RefreshSettings();
    if (view)
        view->ShowSheet(std::move(pages));
}

void CWRovanSheet::FinishOK(bool sent)
{
    if (!view)
        return;
    if (sent)
        view->HideSheet();
    else
        view->EnableSheet();
}
