#include "app/CWRovanEngineThread.h"

#include <string>

#include "core/IMainWindowSink.h"
#include "core/CKTraced.h"

class CKAppSettings;

namespace {

CKAppSettings* SettingsOf(const CWThreadQueueMessage& message)
{
    return reinterpret_cast<CKAppSettings*>(static_cast<std::uintptr_t>(message.param));
}

} // namespace

CWRovanEngineThread::CWRovanEngineThread(int numXmtrs, int numRcvrs, const CWRovanEnginePeers& peers)
    : CWUIThread("CWRovanEngineThread")
    , numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
    , peers(peers)
{
    // The cycle waits on this thread: the plots must not delay it.
    KeepStarterPriority();
}

CWRovanEngineThread::~CWRovanEngineThread() = default;

bool CWRovanEngineThread::InitInstance()
{
    engine = std::make_unique<CWRovanEngine>(numXmtrs, numRcvrs, peers);
    return true;
}

void CWRovanEngineThread::ExitInstance()
{
    if (engine)
        engine->LetGoOfPlots();
}

void CWRovanEngineThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_SAVE_SETTINGS:
        OnMsgSaveSettings(message);
        return;
    case TQMSG_RECALL_SETTINGS:
        OnMsgRecallSettings(message);
        return;
    case TQMSG_ENGINE_START:
        CKTraced(Trace("OnMsgEngineStart").c_str(), [this] { OnMsgEngineStart(); });
        return;
    case TQMSG_ENGINE_STOP:
        OnMsgEngineStop();
        return;
    case TQMSG_ENGINE_PAUSE:
        CKTraced(Trace("OnMsgEnginePause").c_str(), [&] { OnMsgEnginePause(message.param); });
        return;
    case TQMSG_ENGINE_CONTINUE:
        CKTraced(Trace("OnMsgEngineContinue").c_str(), [this] { OnMsgEngineContinue(); });
        return;
    default:
        CWUIThread::OnMessage(message);
    }
}

void CWRovanEngineThread::OnMsgGetParam(CWGetSetData& request)
{
    CKTraced(Trace("OnMsgGetParam").c_str(), [&] { engine->GetParam(&request); });
}

void CWRovanEngineThread::OnMsgSetParam(CWGetSetData& request)
{
    CKTraced(Trace("OnMsgSetParam").c_str(), [&] { engine->SetParam(&request); });
}

// A second Start while the first still waits, or while a run goes on,
// begins one run: the waiting starts and steps are dropped.
void CWRovanEngineThread::OnMsgEngineStart()
{
    while (IsMessageInQueue(TQMSG_ENGINE_START, true) || IsMessageInQueue(TQMSG_ENGINE_CONTINUE, true)) {
    }
    engine->BeginRun();
    PutMessage(TQMSG_ENGINE_CONTINUE);
}

void CWRovanEngineThread::OnMsgEngineStop()
{
    engine->RequestStop();
}

void CWRovanEngineThread::OnMsgEnginePause(std::uint64_t param)
{
    const bool pause = param == 1;
    engine->SetPaused(pause);
    if (!pause)
        PutMessage(TQMSG_ENGINE_CONTINUE);
}

// At most one continue waits at a time, and a step never starts while a get
// or set waits: the continue goes behind it instead.
void CWRovanEngineThread::OnMsgEngineContinue()
{
    while (IsMessageInQueue(TQMSG_ENGINE_CONTINUE, true)) {
    }
    if (IsMessageInQueue(TQMSG_GET_PARAM, false) || IsMessageInQueue(TQMSG_SET_PARAM, false)) {
        PutMessage(TQMSG_ENGINE_CONTINUE);
        return;
    }
    if (engine->Execute() && engine->GetState() != ENGINE_STATE_STOPPED)
        PutMessage(TQMSG_ENGINE_CONTINUE);
}

void CWRovanEngineThread::OnMsgSaveSettings(const CWThreadQueueMessage& message)
{
    RunSettingsChainStep("OnMsgSaveSettings", WMU_SAVE_SETTINGS_DONE,
        [&] { engine->SaveSettings(SettingsOf(message)); });
}

void CWRovanEngineThread::OnMsgRecallSettings(const CWThreadQueueMessage& message)
{
    RunSettingsChainStep("OnMsgRecallSettings", WMU_RECALL_SETTINGS_DONE,
        [&] { engine->RecallSettings(SettingsOf(message)); });
}

// The settings chain goes on to the next thread whatever happens here: the
// done message is posted first, then the error goes up to be shown.
void CWRovanEngineThread::RunSettingsChainStep(const char* handler, int doneMessage,
    const std::function<void()>& step)
{
    CWMainWindowMessage done;
    done.message = doneMessage;
    done.thread = this;
    try {
        CKTraced(Trace(handler).c_str(), step);
    } catch (...) {
        peers.PostToMainWindow(done);
        throw;
    }
    peers.PostToMainWindow(done);
}
