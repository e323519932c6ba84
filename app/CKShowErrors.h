#pragma once

#include <string>
#include <utility>

#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"

// Runs step; an error gets the trace and is shown. True when step succeeded.
template <class Step>
bool CKShowErrors(const std::string& trace, Step&& step)
{
    try {
        std::forward<Step>(step)();
        return true;
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace(trace.c_str());
        CKErrorDlg::ShowError(std::move(e));
        return false;
    }
}
