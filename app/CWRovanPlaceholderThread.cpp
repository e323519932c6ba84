/*
 * Stands in for a plot thread: get and set messages go to the base class handling, save and recall
 * are acknowledged at once, and every other message is ignored.
 */
#include "app/CWRovanPlaceholderThread.h"

#include "core/IMainWindowSink.h"

CWRovanPlaceholderThread::CWRovanPlaceholderThread()
    : CWUIThread("CWRovanPlaceholderThread")
{
}

void CWRovanPlaceholderThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_GET_PARAM:
    case TQMSG_SET_PARAM:
    case TQMSG_SET_PARAM_NO_WAIT:
        CWUIThread::OnMessage(message);
        return;
    case TQMSG_SAVE_SETTINGS:
    case TQMSG_RECALL_SETTINGS: {
        CWMainWindowMessage done;
        // The reply names the completion message that matches the request, and done.thread
        // identifies the sender.
        done.message = message.type == TQMSG_SAVE_SETTINGS ? WMU_SAVE_SETTINGS_DONE : WMU_RECALL_SETTINGS_DONE;
        done.thread = this;
        IMainWindowSink::Post(std::move(done));
        return;
    }
    default:
        return;
    }
}

void CWRovanPlaceholderThread::OnMsgGetParam(CWGetSetData& request)
{
    // Every get, whatever it asks, is answered with a boolean false.
    request.valueType = GSD_TYPE_BOOL;
    request.boolValue = false;
}

void CWRovanPlaceholderThread::OnMsgSetParam(CWGetSetData&)
{
}

void CWRovanPlaceholderThread::OnMsgSetParamNoWait(CWGetSetData&)
{
}
