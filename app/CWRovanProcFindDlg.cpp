/*
 * Drives the Find a Signal dialog. On showing, it reads the engine's find-signal switch and the
 * data manager's file name into a form for the view. On Apply it writes them back, then hides the
 * dialog on success or re-enables it after an error.
 */
#include "app/CWRovanProcFindDlg.h"

#include "app/CWRovanEngineParams.h"
#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrErrors.h"
#include "core/CWUIThread.h"
#include "iqfiles/CKDataMgr.h"

CWRovanProcFindDlg::CWRovanProcFindDlg(const CWRovanThreadRegistry& registry)
    : registry(registry)
{
}

void CWRovanProcFindDlg::OnShowWindow()
{
    CKRovanProcFindForm form;
    CWRovanUIMgrErrors::Show("CWRovanProcFindDlg::OnShowWindow", [&] {
        bool on = false;
        CWRovanUIMgrErrors::Existing(registry.engineThread).GetParam(ENGINE_PARAM_FIND_SIGNAL_ON, on);
        form.on = on;
        std::wstring name;
        CWRovanUIMgrErrors::Existing(registry.dataMgrThread).GetParam(DATAMGR_PARAM_FILE_NAME, 0, name);
        // An empty name leaves fileName unset.
        if (!name.empty())
            form.fileName = name;
    });
    if (view)
        view->ShowForm(form);
}

void CWRovanProcFindDlg::OnApplyButton(const ApplyValues& values)
{
    const bool applied = CWRovanUIMgrErrors::Show("CWRovanProcFindDlg::OnApplyButton", [&] {
        // The switch is sent first, so if the file name then fails the engine keeps the new
        // switch.
        CWRovanUIMgrErrors::Existing(registry.engineThread).SetParam(ENGINE_PARAM_FIND_SIGNAL_ON, values.on);
        // The name is sent only while the switch is on, cut to kMaxFileName characters; switching
        // off leaves the data manager's name as it was.
        if (values.on)
            CWRovanUIMgrErrors::Existing(registry.dataMgrThread)
                .SetParam(DATAMGR_PARAM_FILE_NAME, 0, values.fileName.substr(0, kMaxFileName));
    });
    if (!view)
        return;
    if (applied)
        view->HideDialog();
    else
        view->EnableDialog();
}
