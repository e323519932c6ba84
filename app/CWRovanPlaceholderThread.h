#pragma once

#include "core/CWUIThread.h"

// Holds the place of a plot thread until the plot windows are part of the
// program: it behaves as a plot thread whose window stays hidden. It takes
// the plot messages (show, clear, redraw) without effect, answers a set at
// once and drops what it carries (as a hidden plot drops a block), answers
// every get with false (not visible, no toolbar), and takes part in the
// settings chain, saving and recalling nothing.
class CWRovanPlaceholderThread : public CWUIThread
{
public:
    CWRovanPlaceholderThread();

protected:
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;
    void OnMsgSetParamNoWait(CWGetSetData& request) override;
};
