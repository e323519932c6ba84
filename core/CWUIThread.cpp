#include "core/CWUIThread.h"

#include <memory>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CKThreadName.h"
#include "core/IMainWindowSink.h"

namespace {

std::uint64_t ParamOf(CWGetSetData* request)
{
    return reinterpret_cast<std::uintptr_t>(request);
}

CWGetSetData* RequestPointer(const CWThreadQueueMessage& message)
{
    return reinterpret_cast<CWGetSetData*>(static_cast<std::uintptr_t>(message.param));
}

bool IsWaitingRequest(int type)
{
    return type == TQMSG_GET_PARAM || type == TQMSG_SET_PARAM;
}

} // namespace

CWUIThread::CWUIThread()
    : CWUIThread("CWUIThread")
{
}

CWUIThread::CWUIThread(const char* className)
    : className(className)
    , endedFuture(ended.get_future())
{
}

CWUIThread::~CWUIThread()
{
    if (thread.joinable())
        thread.join();
}

bool CWUIThread::Start()
{
    if (thread.joinable())
        return false;
    try {
        Initialize();
        thread = std::thread(&CWUIThread::Run, this);
    } catch (...) {
        // Swallowed: the closed queue makes every request fail at once.
        CloseQueue();
        return false;
    }
    return true;
}

bool CWUIThread::Join(std::chrono::milliseconds limit)
{
    if (!thread.joinable())
        return true;
    if (endedFuture.wait_for(limit) != std::future_status::ready)
        return false;
    thread.join();
    return true;
}

void CWUIThread::Run()
{
    SetOwnerThread(std::this_thread::get_id());
    if (!threadName.empty())
        CKThreadName::SetOwn(threadName);
    CKThreadEnding::Watch(&QuitPosted());
    if (yieldsToTheGUI)
        YieldToTheGUI();
    bool started = false;
    Report("InitInstance", [&] { started = InitInstance(); });
    if (started) {
        while (OnIdle()) {
        }
    }
    Report("ExitInstance", [this] { ExitInstance(); });
    CloseQueue();
    CKThreadEnding::Watch(nullptr);
    ended.set_value();
}

// Many busy workers share few cores with the GUI thread, and with the other
// programs of the same session: the system weighs all the threads of a session
// (its autogroup) against each other, so each busy process of a compile
// started from the terminal the program runs in weighs as much as the GUI
// thread, and a worker far below it gets next to nothing beside it. A worker
// runs at nice 4, a little below the GUI thread. Beside one busy loop per core
// of the same session the plots keep about half their rate, where at nice 15
// they kept a tenth and at nice 8 a third. Further down the plots gain little
// (at nice 0 they kept 0.57 of it) and the GUI thread loses: the more the
// plots runnable on its core weigh, the longer it waits after a busy moment of
// its own (over ten minutes the 99th percentile of its event loop's lateness
// was 6.9 ms at nice 2, 2 to 5 ms at nice 4). (The idle class left the cores
// partly unused and ran the plots slower.) Workers share what is left among
// themselves as equals. Where the system refuses, the worker simply runs at
// the GUI's priority.
void CWUIThread::YieldToTheGUI()
{
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kWorkerNice);
}

bool CWUIThread::InitInstance()
{
    return true;
}

void CWUIThread::ExitInstance()
{
}

bool CWUIThread::OnIdle()
{
    bool quit = false;
    Report("OnIdle", [&] {
        PostReadyOnce();
        WaitForWork();
        RunUIInbox();
        CWThreadQueueMessage message;
        if (!RetrieveMessage(&message))
            return;
        // Jobs posted while the step went from the inbox to the ring were
        // posted before the message: they go first.
        RunUIInbox();
        if (message.type == TQMSG_QUIT)
            quit = true;
        else
            OnMessage(message);
    });
    return !quit;
}

void CWUIThread::PostReadyOnce()
{
    if (readyPosted)
        return;
    readyPosted = true;
    CWMainWindowMessage ready;
    ready.message = WMU_THREAD_READY;
    ready.thread = this;
    IMainWindowSink::Post(std::move(ready));
}

// Each job has its own error boundary, so that one failing job does not
// drop the jobs behind it.
void CWUIThread::RunUIInbox()
{
    for (const std::function<void()>& job : TakeUIInbox())
        Report("OnIdle", job);
}

// Runs step; its error gets "Class::method" and is shown, unless it only
// says that a thread asked during the shutdown has already quit.
void CWUIThread::Report(const char* method, const std::function<void()>& step)
{
    try {
        step();
    } catch (...) {
        CKError e = CKErrorBoundary::CurrentError();
        if ((shutdownAnnounced || QuitPosted()) && e.GetMessageUTF8() == kThreadEnded)
            return;
        e.AddTrace(Trace(method).c_str());
        CKErrorDlg::ShowError(std::move(e));
    }
}

std::string CWUIThread::Trace(const char* method) const
{
    return std::string(className) + "::" + method;
}

void CWUIThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_GET_PARAM:
        Serve(message, "OnMsgGetParam", &CWUIThread::OnMsgGetParam);
        return;
    case TQMSG_SET_PARAM:
        Serve(message, "OnMsgSetParam", &CWUIThread::OnMsgSetParam);
        return;
    case TQMSG_SET_PARAM_NO_WAIT: {
        const std::unique_ptr<CWGetSetData> request(&RequestOf(message, "OnMsgSetParamNoWait"));
        OnMsgSetParamNoWait(*request);
        return;
    }
    default:
        throw CKError(kUnhandledMessage);
    }
}

CWGetSetData& CWUIThread::RequestOf(const CWThreadQueueMessage& message, const char* handler) const
{
    CWGetSetData* request = RequestPointer(message);
    if (request == nullptr)
        throw CKError("Null pointer to GetSet object.", Trace(handler).c_str());
    return *request;
}

// Answers a waiting request whatever its handler does, then runs the work the
// handler left for after the answer.
void CWUIThread::Serve(const CWThreadQueueMessage& message, const char* handler,
    void (CWUIThread::*serve)(CWGetSetData&))
{
    CWGetSetData& request = RequestOf(message, handler);
    afterAnswer = nullptr;
    const bool served = request.Serve([&](CWGetSetData& r) { (this->*serve)(r); });
    std::function<void()> work = std::move(afterAnswer);
    afterAnswer = nullptr;
    // Once the thread is told to quit, nobody waits for that work.
    if (served && work && !CKThreadEnding::Requested())
        work();
}

void CWUIThread::OnMsgGetParam(CWGetSetData&)
{
    throw CKError(kUnhandledMessage);
}

void CWUIThread::OnMsgSetParam(CWGetSetData&)
{
    throw CKError(kUnhandledMessage);
}

void CWUIThread::OnMsgSetParamNoWait(CWGetSetData&)
{
    throw CKError(kUnhandledMessage);
}

void CWUIThread::RunAfterAnswer(std::function<void()> work)
{
    afterAnswer = std::move(work);
}

// Completes what the loop leaves behind: waiting requests fail, requests
// that do not wait are deleted; the queue refuses every later post.
void CWUIThread::CloseQueue()
{
    for (const CWThreadQueueMessage& message : Close()) {
        CWGetSetData* request = RequestPointer(message);
        if (request == nullptr)
            continue;
        if (IsWaitingRequest(message.type)) {
            request->SetError(CKError(kThreadEnded));
            request->SignalDone();
        } else if (message.type == TQMSG_SET_PARAM_NO_WAIT) {
            delete request;
        }
    }
}

// Posts a request whose answer the caller will wait for.
void CWUIThread::Post(int type, CWGetSetData& request, bool wakeOwner)
{
    if (std::this_thread::get_id() == GetGUIThread())
        throw CKError("Coding error: the GUI thread must not wait for a worker thread.");
    if (CallerIsOwner())
        throw CKError("Coding error: a thread cannot wait for its own queue.");
    if (!PutMessage(type, ParamOf(&request), wakeOwner))
        throw CKError(kThreadEnded);
}

void CWUIThread::Send(int type, CWGetSetData& request)
{
    Post(type, request);
    request.WaitForDone();
    if (const CKError* error = request.GetError())
        throw error->Clone();
}

void CWUIThread::Set(CWGetSetData& request)
{
    try {
        Send(TQMSG_SET_PARAM, request);
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::SetParam");
        throw;
    }
}

void CWUIThread::Get(CWGetSetData& request, int expectedType, const std::type_info* recordType)
{
    try {
        Send(TQMSG_GET_PARAM, request);
        request.CheckAnswerType(expectedType, recordType);
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::GetParam");
        throw;
    }
}

template <class T>
void CWUIThread::SetValue(int paramId, int index, int valueType, T CWGetSetData::*field, T value)
{
    CWGetSetData request(paramId, index);
    request.valueType = valueType;
    request.*field = std::move(value);
    Set(request);
}

template <class T>
void CWUIThread::GetValue(int paramId, int index, int valueType, T CWGetSetData::*field, T& value)
{
    CWGetSetData request(paramId, index);
    Get(request, valueType);
    value = std::move(request.*field);
}

void CWUIThread::SetParam(int paramId, bool value)
{
    SetParam(paramId, 0, value);
}

void CWUIThread::SetParam(int paramId, float value)
{
    SetParam(paramId, 0, value);
}

void CWUIThread::SetParam(int paramId, int index, bool value)
{
    SetValue(paramId, index, GSD_TYPE_BOOL, &CWGetSetData::boolValue, value);
}

void CWUIThread::SetParam(int paramId, int index, int value)
{
    SetValue(paramId, index, GSD_TYPE_INT, &CWGetSetData::intValue, value);
}

void CWUIThread::SetParam(int paramId, int index, float value)
{
    SetValue(paramId, index, GSD_TYPE_FLOAT, &CWGetSetData::floatValue, value);
}

void CWUIThread::SetParam(int paramId, int index, double value)
{
    SetValue(paramId, index, GSD_TYPE_DOUBLE, &CWGetSetData::doubleValue, value);
}

void CWUIThread::SetParam(int paramId, int index, const std::wstring& value)
{
    SetValue(paramId, index, GSD_TYPE_WSTRING, &CWGetSetData::stringValue, value);
}

void CWUIThread::SetParam(int paramId, int index, const wchar_t* value)
{
    if (value == nullptr)
        throw CKError(CKERR_NULL_INPUT_DATA, "CWUIThread::SetParam");
    SetParam(paramId, index, std::wstring(value));
}

void CWUIThread::SetParam(int paramId, int index, void* value)
{
    SetValue<void*>(paramId, index, GSD_TYPE_VOID_PTR, &CWGetSetData::pointerValue, value);
}

void CWUIThread::SetParam(int paramId, int index, CKCArrayTD* value)
{
    SetValue<void*>(paramId, index, GSD_TYPE_CARRAYTD_PTR, &CWGetSetData::pointerValue, value);
}

void CWUIThread::SetParam(int paramId, int index, CKIQDataRecord* value)
{
    SetValue<void*>(paramId, index, GSD_TYPE_IQ_DATA_PTR, &CWGetSetData::pointerValue, value);
}

void CWUIThread::SetParam(int paramId, int index, std::shared_ptr<const CKCArrayTD> block)
{
    CWGetSetData request(paramId, index);
    request.valueType = GSD_TYPE_CARRAYTD_PTR;
    request.recordValue = std::move(block);
    Set(request);
}

CWPostedSet CWUIThread::PostSetParam(int paramId, int index, std::shared_ptr<const CKCArrayTD> block, bool wakeOwner)
{
    auto request = std::make_unique<CWGetSetData>(paramId, index);
    request->valueType = GSD_TYPE_CARRAYTD_PTR;
    request->recordValue = std::move(block);
    try {
        Post(TQMSG_SET_PARAM, *request, wakeOwner);
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::SetParam");
        throw;
    }
    return CWPostedSet(std::move(request));
}

CWPostedGet CWUIThread::PostGetParam(int paramId, int index, bool wakeOwner)
{
    auto request = std::make_unique<CWGetSetData>(paramId, index);
    try {
        Post(TQMSG_GET_PARAM, *request, wakeOwner);
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::GetParam");
        throw;
    }
    return CWPostedGet(std::move(request));
}

bool CWUIThread::SetParamNoWait(int paramId, const CKRect& rect)
{
    auto request = std::make_unique<CWGetSetData>(paramId, 0);
    request->valueType = GSD_TYPE_RECT;
    request->rectValue = rect;
    return PostNoWait(std::move(request));
}

bool CWUIThread::SetParamNoWait(int paramId, int index, int valueType, std::any value)
{
    auto request = std::make_unique<CWGetSetData>(paramId, index);
    request->valueType = valueType;
    request->recordValue = std::move(value);
    return PostNoWait(std::move(request));
}

bool CWUIThread::PostNoWait(std::unique_ptr<CWGetSetData> request)
{
    try {
        if (!PutMessage(TQMSG_SET_PARAM_NO_WAIT, ParamOf(request.get())))
            return false;
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::SetParamNoWait");
        throw;
    }
    request.release();
    return true;
}

void CWUIThread::GetParam(int paramId, bool& value)
{
    GetParam(paramId, 0, value);
}

void CWUIThread::GetParam(int paramId, int& value)
{
    GetParam(paramId, 0, value);
}

void CWUIThread::GetParam(int paramId, float& value)
{
    GetParam(paramId, 0, value);
}

void CWUIThread::GetParam(int paramId, int index, bool& value)
{
    GetValue(paramId, index, GSD_TYPE_BOOL, &CWGetSetData::boolValue, value);
}

void CWUIThread::GetParam(int paramId, int index, int& value)
{
    GetValue(paramId, index, GSD_TYPE_INT, &CWGetSetData::intValue, value);
}

void CWUIThread::GetParam(int paramId, int index, float& value)
{
    GetValue(paramId, index, GSD_TYPE_FLOAT, &CWGetSetData::floatValue, value);
}

void CWUIThread::GetParam(int paramId, int index, double& value)
{
    GetValue(paramId, index, GSD_TYPE_DOUBLE, &CWGetSetData::doubleValue, value);
}

void CWUIThread::GetParam(int paramId, int index, std::wstring& value)
{
    GetValue(paramId, index, GSD_TYPE_WSTRING, &CWGetSetData::stringValue, value);
}
