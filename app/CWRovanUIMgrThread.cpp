/*
 * Hosts CWRovanUIMgr on its own thread. SetWindows stores the windows before the start,
 * InitInstance builds the manager on the thread and hands them over, and ExitInstance destroys it
 * there. Show-dialog and parameter requests are passed to the manager, and each handler adds its
 * own trace to an error before rethrowing it.
 */
#include "app/CWRovanUIMgrThread.h"

#include "core/CKError.h"

CWRovanUIMgrThread::CWRovanUIMgrThread(int numXmtrs, int numRcvrs)
    : CWUIThread("CWRovanUIMgrThread")
    , numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
{
}

void CWRovanUIMgrThread::SetWindows(std::vector<CWRovanUIMgrWindow> newWindows,
    std::shared_ptr<IRovanSettingsFileView> newFileView)
{
    windows = std::move(newWindows);
    fileView = std::move(newFileView);
}

bool CWRovanUIMgrThread::InitInstance()
{
    manager = std::make_unique<CWRovanUIMgr>(numXmtrs, numRcvrs, this);
    // The arguments are move-constructed from the members, so the thread keeps no copy of the
    // windows or the file view after this.
    manager->Create(std::move(windows), std::move(fileView));
    return true;
}

// The windows' owners are released on this thread, the one that used them.
void CWRovanUIMgrThread::ExitInstance()
{
    manager.reset();
}

void CWRovanUIMgrThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_SAVE_SETTINGS:
    case TQMSG_RECALL_SETTINGS:
        return;
    case TQMSG_SHOW_DIALOG:
        // The message parameter is read as a 64-bit integer and narrowed to the int dialog type.
        OnMsgShowDialog(static_cast<int>(static_cast<std::int64_t>(message.param)));
        return;
    default:
        CWUIThread::OnMessage(message);
    }
}

void CWRovanUIMgrThread::OnMsgGetParam(CWGetSetData& request)
{
    try {
        manager->GetParam(&request);
    } catch (CKError& e) {
        e.AddTrace("CWRovanUIMgrThread::OnMsgGetParam");
        throw;
    }
}

void CWRovanUIMgrThread::OnMsgSetParam(CWGetSetData& request)
{
    try {
        manager->SetParam(&request);
    } catch (CKError& e) {
        e.AddTrace("CWRovanUIMgrThread::OnMsgSetParam");
        throw;
    }
}

void CWRovanUIMgrThread::OnMsgShowDialog(int type)
{
    try {
        manager->ShowDialog(type);
    } catch (CKError& e) {
        e.AddTrace("CWRovanUIMgrThread::OnMsgShowDialog");
        throw;
    }
}
