/*
 * Error helpers the manager's windows share: Show runs a step and turns any exception into a
 * traced error dialog with a false result, and Existing turns a null thread into an error.
 */
#include "app/CWRovanUIMgrErrors.h"

#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CWUIThread.h"

bool CWRovanUIMgrErrors::Show(const char* trace, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace(trace);
        CKErrorDlg::ShowError(std::move(e));
        return false;
    }
}

CWUIThread& CWRovanUIMgrErrors::Existing(CWUIThread* thread)
{
    if (thread == nullptr)
        throw CKError(CKERR_NULL_INPUT_DATA);
    return *thread;
}
