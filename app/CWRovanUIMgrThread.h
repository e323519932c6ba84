#pragma once

#include <memory>
#include <vector>

#include "app/CWRovanUIMgr.h"
#include "core/CWUIThread.h"

// The user-interface manager thread: serves CWRovanUIMgr. Its queue takes
// TQMSG_SHOW_DIALOG (the parameter is the dialog type), requests (the manager
// has no parameters) and quit; the settings chain's messages are taken and
// ignored, since this thread is not a member. The work its windows post
// (Apply, chosen files) and the main window's jobs (arranging the plot
// windows, the plot toolbars) arrive in its UI inbox, so every waiting
// request of the program's windows is made here, never on the GUI thread.
class CWRovanUIMgrThread : public CWUIThread
{
public:
    CWRovanUIMgrThread(int numXmtrs, int numRcvrs);

    // Before Start: the windows the manager adopts when the thread starts.
    void SetWindows(std::vector<CWRovanUIMgrWindow> windows, std::shared_ptr<IRovanSettingsFileView> fileView);

    int numXmtrs;
    int numRcvrs;

protected:
    bool InitInstance() override;
    void ExitInstance() override;
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;

private:
    void OnMsgShowDialog(int type);

    std::vector<CWRovanUIMgrWindow> windows;
    std::shared_ptr<IRovanSettingsFileView> fileView;
    std::unique_ptr<CWRovanUIMgr> manager;
};
