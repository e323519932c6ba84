#include "app/CWRovanPlaceholderThread.h"

#include "core/IMainWindowSink.h"

CWRovanPlaceholderThread::CWRovanPlaceholderThread()
    : CWUIThread("CWRovanPlaceholderThread")
{
}

void CWRovanPlaceholderThread::OnMessage(const CWThreadQueueMessage& message)
{
    if (message.type != TQMSG_SAVE_SETTINGS && message.type != TQMSG_RECALL_SETTINGS) {
        CWUIThread::OnMessage(message);
        return;
    }
    CWMainWindowMessage done;
    done.message = message.type == TQMSG_SAVE_SETTINGS ? WMU_SAVE_SETTINGS_DONE : WMU_RECALL_SETTINGS_DONE;
    done.thread = this;
    IMainWindowSink::Post(std::move(done));
}

void CWRovanPlaceholderThread::OnMsgSetParamNoWait(CWGetSetData&)
{
}
