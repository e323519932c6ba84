#pragma once

#include <functional>
#include <memory>

#include "app/CWRovanEngine.h"
#include "app/CWRovanEnginePeers.h"
#include "core/CWUIThread.h"

// The engine's worker thread: one engine step per TQMSG_ENGINE_CONTINUE,
// which the thread posts to itself after each step, so that every queue
// message, and above all every waiting get or set, is served between two
// steps. The peers are the application's: every thread they name must be
// created before this thread starts and outlive its loop.
class CWRovanEngineThread : public CWUIThread
{
public:
    CWRovanEngineThread(int numXmtrs, int numRcvrs, const CWRovanEnginePeers& peers);
    ~CWRovanEngineThread() override;

    int numXmtrs;
    int numRcvrs;

protected:
    // Creates the engine with the thread's channel counts.
    bool InitInstance() override;
    // Lets the plots answer the blocks still handed to them, here rather than
    // in the destructor (which runs on the GUI thread).
    void ExitInstance() override;
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;

private:
    void OnMsgSaveSettings(const CWThreadQueueMessage& message);
    void OnMsgRecallSettings(const CWThreadQueueMessage& message);
    void OnMsgEngineStart();
    void OnMsgEngineStop();
    void OnMsgEnginePause(std::uint64_t param);
    void OnMsgEngineContinue();
    void RunSettingsChainStep(const char* handler, int doneMessage, const std::function<void()>& step);

    CWRovanEnginePeers peers;
    std::unique_ptr<CWRovanEngine> engine;
};
