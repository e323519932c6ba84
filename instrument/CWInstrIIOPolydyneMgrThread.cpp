#include "instrument/CWInstrIIOPolydyneMgrThread.h"

#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKErrorBoundary.h"
#include "core/IMainWindowSink.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"

class CKAppSettings;

namespace {

constexpr const char* kClassName = "CWInstrIIOPolydyneMgrThread";
constexpr const char* kUnknownParameter = "Unknown parameter type.";

// Runs step; an error leaves with the handler's trace added.
template <class Step>
void Traced(const std::string& trace, Step&& step)
{
    try {
        step();
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        e.AddTrace(trace.c_str());
        throw e;
    }
}

CKAppSettings* SettingsOf(const CWThreadQueueMessage& message)
{
    auto* settings = reinterpret_cast<CKAppSettings*>(static_cast<std::uintptr_t>(message.param));
    if (settings == nullptr)
        throw CKError(CKERR_NULL_INPUT_DATA);
    return settings;
}

std::wstring TextOrEmpty(const wchar_t* text)
{
    return text != nullptr ? std::wstring(text) : std::wstring();
}

} // namespace

CWInstrIIOPolydyneMgrThread::CWInstrIIOPolydyneMgrThread(int numXmtrs, int numRcvrs)
    : CWUIThread(kClassName)
    , numXmtrs(numXmtrs)
    , numRcvrs(numRcvrs)
{
    // The cycle waits on this thread: the plots must not delay it.
    KeepStarterPriority();
}

bool CWInstrIIOPolydyneMgrThread::InitInstance()
{
    driver = std::make_unique<CWInstrIIOPolydyneMgr>(numXmtrs, numRcvrs);
    return true;
}

void CWInstrIIOPolydyneMgrThread::ExitInstance()
{
    driver.reset();
}

void CWInstrIIOPolydyneMgrThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_SAVE_SETTINGS:
        OnMsgSaveSettings(message);
        return;
    case TQMSG_RECALL_SETTINGS:
        OnMsgRecallSettings(message);
        return;
    case TQMSG_INSTR_CONNECT:
        OnMsgInstrConnect();
        return;
    case TQMSG_INSTR_DISCONNECT:
        OnMsgInstrDisconnect();
        return;
    case TQMSG_INSTR_TRANSMIT:
        Traced(Trace("OnMsgInstrTransmit"), [this] {
            RefuseAfterFailedConnect();
            driver->Transmit();
        });
        return;
    default:
        CWUIThread::OnMessage(message);
    }
}

// The failure goes on to be shown by this thread's loop step, and stands
// for the rest of the run.
void CWInstrIIOPolydyneMgrThread::OnMsgInstrConnect()
{
    connectFailure.reset();
    try {
        Traced(Trace("OnMsgInstrConnect"), [this] { driver->Connect(); });
    } catch (CKError& e) {
        connectFailure = e;
        connectFailure->MarkShown();
        throw;
    }
}

void CWInstrIIOPolydyneMgrThread::OnMsgInstrDisconnect()
{
    connectFailure.reset();
    Traced(Trace("OnMsgInstrDisconnect"), [this] { driver->Disconnect(); });
}

// Dialing again would keep the run, and a Stop pressed meanwhile, waiting as
// long again as the failed attempt (5 s with a board that accepts and never
// answers), for a failure the user has already been shown.
void CWInstrIIOPolydyneMgrThread::RefuseAfterFailedConnect() const
{
    if (connectFailure)
        throw *connectFailure;
}

void CWInstrIIOPolydyneMgrThread::OnMsgGetParam(CWGetSetData& request)
{
    Traced(Trace("OnMsgGetParam"), [&] { ServeGet(request); });
}

void CWInstrIIOPolydyneMgrThread::OnMsgSetParam(CWGetSetData& request)
{
    Traced(Trace("OnMsgSetParam"), [&] { ServeSet(request); });
}

void CWInstrIIOPolydyneMgrThread::OnMsgSetParamNoWait(CWGetSetData& request)
{
    Traced(Trace("OnMsgSetParamNoWait"), [&] {
        if (const auto* text = std::any_cast<std::wstring>(&request.recordValue))
            request.stringValue = *text;
        ServeSet(request);
    });
}

// Every answer is the thread's own copy, so that the requester never reads
// the driver's live objects.
void CWInstrIIOPolydyneMgrThread::ServeGet(CWGetSetData& request)
{
    switch (request.paramId) {
    case INSTRMGR_PARAM_SETTINGS:
        request.AnswerRecord(GSD_TYPE_VOID_PTR, CKInstrIIOPolydyneSettings(*driver->GetSettings()));
        return;
    case INSTRMGR_PARAM_RCVR_DATA: {
        // The block itself, shared and never changed again; a receiver
        // without a block (off, or none received) answers none.
        std::shared_ptr<const CKCArrayTD> block = driver->ShareRcvrData(request.index);
        if (block && block->GetNumPoints() == 0)
            block.reset();
        request.AnswerRecord(GSD_TYPE_CARRAYTD_PTR, std::move(block));
        return;
    }
    case INSTRMGR_PARAM_MODEL:
        request.valueType = GSD_TYPE_INT;
        request.intValue = driver->GetModel();
        return;
    case INSTRMGR_PARAM_CONNECTION_DESCRIPTION:
        request.valueType = GSD_TYPE_WSTRING;
        request.stringValue = TextOrEmpty(driver->GetConnectionDescription());
        return;
    case INSTRMGR_PARAM_RCVR_ON:
        request.valueType = GSD_TYPE_BOOL;
        request.boolValue = driver->GetRcvrOn(request.index);
        return;
    case INSTRMGR_PARAM_ACQUIRE_NOW:
        RefuseAfterFailedConnect();
        request.valueType = GSD_TYPE_BOOL;
        request.boolValue = driver->GetAcquireNow();
        return;
    case INSTRMGR_PARAM_TRANSMIT_NOW:
        RefuseAfterFailedConnect();
        request.valueType = GSD_TYPE_BOOL;
        request.boolValue = driver->GetTransmitNow();
        return;
    case INSTRMGR_PARAM_BASEBAND_DIR:
        request.valueType = GSD_TYPE_WSTRING;
        request.stringValue = TextOrEmpty(driver->GetBasebandDir());
        return;
    case INSTRMGR_PARAM_DEFAULT_BACKOFF:
        request.valueType = GSD_TYPE_BOOL;
        request.boolValue = driver->GetDefaultBackoff();
        return;
    case INSTRMGR_PARAM_BACKOFF_DB:
        request.valueType = GSD_TYPE_FLOAT;
        request.floatValue = driver->GetBackoff();
        return;
    default:
        throw CKError(kUnknownParameter);
    }
}

void CWInstrIIOPolydyneMgrThread::ServeSet(CWGetSetData& request)
{
    switch (request.paramId) {
    case INSTRMGR_PARAM_SETTINGS:
        driver->SetSettings(static_cast<const CKInstrIIOPolydyneSettings*>(request.pointerValue));
        return;
    case INSTRMGR_PARAM_XMTR_DATA:
        driver->SetXmtrData(static_cast<const CKCArrayTD*>(request.pointerValue), request.index);
        return;
    case INSTRMGR_PARAM_BASEBAND_DIR:
        driver->SetBasebandDir(request.stringValue.c_str());
        return;
    case INSTRMGR_PARAM_DEFAULT_BACKOFF:
        driver->SetDefaultBackoff(request.boolValue);
        return;
    case INSTRMGR_PARAM_BACKOFF_DB:
        driver->SetBackoff(request.floatValue);
        return;
    default:
        throw CKError(kUnknownParameter);
    }
}

void CWInstrIIOPolydyneMgrThread::OnMsgSaveSettings(const CWThreadQueueMessage& message)
{
    RunSettingsChainStep("OnMsgSaveSettings", WMU_SAVE_SETTINGS_DONE,
        [&] { driver->GetSettings()->SaveSettings(SettingsOf(message)); });
}

// A fresh record takes what the file holds, so a key the file lacks gives its
// setting the record's initial value. After an error the requested settings
// stay as they were.
void CWInstrIIOPolydyneMgrThread::OnMsgRecallSettings(const CWThreadQueueMessage& message)
{
    RunSettingsChainStep("OnMsgRecallSettings", WMU_RECALL_SETTINGS_DONE, [&] {
        CKInstrIIOPolydyneSettings recalled(numXmtrs, numRcvrs);
        recalled.RecallSettings(SettingsOf(message));
        driver->SetSettings(&recalled);
    });
}

// The settings chain goes on to the next thread whatever happens here, so
// the done message is posted also when the step fails.
void CWInstrIIOPolydyneMgrThread::RunSettingsChainStep(const char* handler, int doneMessage,
    const std::function<void()>& step)
{
    try {
        Traced(Trace(handler), step);
    } catch (...) {
        PostDone(doneMessage);
        throw;
    }
    PostDone(doneMessage);
}

void CWInstrIIOPolydyneMgrThread::PostDone(int message)
{
    CWMainWindowMessage done;
    done.message = message;
    done.thread = this;
    IMainWindowSink::Post(std::move(done));
}
