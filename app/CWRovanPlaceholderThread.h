#pragma once

#include "core/CWUIThread.h"

// Holds the place of a worker whose class the program does not have yet, so
// that start-up, readiness, the settings chain and shutdown run over all
// twenty-five threads. It takes part in the settings chain (saving and
// recalling nothing), takes the main window's sets that do not wait, and
// refuses every other request and message with "Unhandled message in thread
// queue.".
class CWRovanPlaceholderThread : public CWUIThread
{
public:
    CWRovanPlaceholderThread();

protected:
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgSetParamNoWait(CWGetSetData& request) override;
};
