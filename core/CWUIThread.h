#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <typeinfo>

#include "core/CKRect.h"
#include "core/CKThreadEnding.h"
#include "core/CWGetSetData.h"
#include "core/CWPostedGet.h"
#include "core/CWPostedSet.h"
#include "core/CWThreadQueue.h"

class CKCArrayTD;
class CKIQDataRecord;

// The base of every worker thread: a std::thread that serves its own queue.
//
// Start() initialises the queue, then runs the thread: InitInstance(), then
// loop steps (OnIdle) until TQMSG_QUIT, then ExitInstance(). Each step posts
// WMU_THREAD_READY once (the first step), runs the UI inbox jobs, and serves
// one queue message. An error in a step is shown with the trace
// "Class::OnIdle" and the loop goes on: a failure never ends a worker.
// Between steps the thread sleeps on its queue until something is posted.
//
// When the loop has ended, or the thread never started, every request still
// waiting and every later one fails at once with "The thread serving this
// request has ended."; nothing posted to it is ever left unanswered.
//
// Requests (SetParam, GetParam, SetParamNoWait) are called by other threads
// on the target thread object. A waiting request blocks the caller until the
// target has served it; errors come back as copies whose call stack holds the
// server's traces, then "CWUIThread::SetParam" or "CWUIThread::GetParam",
// then the caller's own. The GUI thread and the thread itself may not wait
// on this thread: their waiting requests fail at once.
class CWUIThread : public CWThreadQueue
{
public:
    CWUIThread();
    // Delete a thread object only once its thread has ended (Join returned
    // true) or never started.
    virtual ~CWUIThread();

    // Queue first, then the thread. False when either failed; the queue is
    // then closed, so that requests to this thread fail at once.
    bool Start();
    // The name the thread runs under (its /proc comm, what debuggers and the
    // system's tools show); at most 15 characters are kept. Called before Start.
    void SetThreadName(std::string name) { threadName = std::move(name); }
    // Waits up to limit for the thread to end. True when it has ended (or
    // never started). After false the thread still runs and this object must
    // stay alive.
    bool Join(std::chrono::milliseconds limit);

    // Waiting sets; the value travels in the request.
    void SetParam(int paramId, bool value);
    void SetParam(int paramId, float value);
    void SetParam(int paramId, int index, bool value);
    void SetParam(int paramId, int index, int value);
    void SetParam(int paramId, int index, float value);
    void SetParam(int paramId, int index, double value);
    void SetParam(int paramId, int index, const std::wstring& value);
    void SetParam(int paramId, int index, const wchar_t* value);
    // Objects are lent for the duration of the request: the server copies
    // what it keeps.
    void SetParam(int paramId, int index, void* value);
    void SetParam(int paramId, int index, CKCArrayTD* value);
    void SetParam(int paramId, int index, CKIQDataRecord* value);
    // A shared block (GSD_TYPE_CARRAYTD_PTR): the server takes its own
    // reference, never a copy, and nobody can change the samples.
    void SetParam(int paramId, int index, std::shared_ptr<const CKCArrayTD> block);

    // The same set of a shared block, without waiting for the answer: the
    // caller collects it later from the CWPostedSet (which waits for it at the
    // latest when it goes). Raises at once, like a waiting set, when this
    // thread has ended or the caller may not wait for it. Without wakeOwner
    // this thread, if it sleeps, sees the set only once WakeOwner wakes it.
    // A signal attached while the set is pending rings at its answer
    // (CWPostedRequest::RingWhenAnswered).
    CWPostedSet PostSetParam(int paramId, int index, std::shared_ptr<const CKCArrayTD> block, bool wakeOwner = true);

    // Sets that do not wait: the request carries a copy of the value and is
    // the receiver's once posted; the receiver alone learns of its errors.
    // False when this thread has ended.
    bool SetParamNoWait(int paramId, const CKRect& rect);
    bool SetParamNoWait(int paramId, int index, int valueType, std::any value);

    // Waiting gets; an answer of another value type raises the expected
    // type's message ("Returned data type was not boolean, which was expected." ...).
    void GetParam(int paramId, bool& value);
    void GetParam(int paramId, int& value);
    void GetParam(int paramId, float& value);
    void GetParam(int paramId, int index, bool& value);
    void GetParam(int paramId, int index, int& value);
    void GetParam(int paramId, int index, float& value);
    void GetParam(int paramId, int index, double& value);
    void GetParam(int paramId, int index, std::wstring& value);
    // A get answered with a record (GSD_TYPE_VOID_PTR, GSD_TYPE_CARRAYTD_PTR,
    // GSD_TYPE_FILE_INFO_PTR ...): the caller takes the copy the server put
    // into the request.
    // A get without waiting for the answer: the caller takes it later from
    // the CWPostedGet (which waits for it at the latest when it goes). Raises
    // at once, like a waiting get, when this thread has ended or the caller
    // may not wait for it. Without wakeOwner this thread, if it sleeps, sees
    // the get only once WakeOwner wakes it.
    CWPostedGet PostGetParam(int paramId, int index, bool wakeOwner = true);
    template <class T>
    T GetParamRecord(int paramId, int index, int expectedType)
    {
        CWGetSetData request(paramId, index);
        Get(request, expectedType, &typeid(T));
        return std::any_cast<T&&>(std::move(request.recordValue));
    }

    // Tells this thread, from any thread, that the program is shutting down:
    // from then on the threads it asks quit one after the other, so that a
    // request of its own failing because its serving thread has ended is
    // part of the shutdown and is not reported. Every other error still is.
    void AnnounceShutdown() { shutdownAnnounced = true; }

    static constexpr const char* kThreadEnded = CKThreadEnding::kThreadEnded;
    static constexpr const char* kUnhandledMessage = "Unhandled message in thread queue.";
    // The nice value every worker runs at: the GUI thread comes first when
    // both want a core.
    static constexpr int kWorkerNice = 4;
    // Gives the calling thread the workers' priority, as every worker's own
    // at its start.
    static void YieldToTheGUI();

protected:
    // className names the thread class in the traces of its loop step and handlers.
    explicit CWUIThread(const char* className);

    // For a thread the others wait on (the engine, the instrument manager):
    // it keeps the priority of the thread that starts it instead of running
    // below it, so that the plots it feeds never keep it from a core. It
    // mostly waits; called before Start.
    void KeepStarterPriority() { yieldsToTheGUI = false; }

    // In the new thread, before the loop: creates what the thread serves.
    // False, or an error (shown with the trace "Class::InitInstance"), ends
    // the thread. ExitInstance runs after the loop, and also when
    // InitInstance failed.
    virtual bool InitInstance();
    virtual void ExitInstance();

    // Serves one queue message other than TQMSG_QUIT. The base serves the
    // requests (through the three handlers below) and raises "Unhandled
    // message in thread queue." for every other type; subclasses serve their
    // own types and hand the rest to the base.
    virtual void OnMessage(const CWThreadQueueMessage& message);
    // Fill the answer of a waiting request or throw; the base answers the
    // request when the handler returns, carrying its error back to the
    // sender. The base handlers raise "Unhandled message in thread queue.".
    virtual void OnMsgGetParam(CWGetSetData& request);
    virtual void OnMsgSetParam(CWGetSetData& request);
    // Uses a request that does not wait; the base deletes it afterwards. Its
    // errors are shown by this thread.
    virtual void OnMsgSetParamNoWait(CWGetSetData& request);
    // From a set handler: work to run once the sender has its answer (not
    // run when the handler fails). Its errors are shown by this thread.
    void RunAfterAnswer(std::function<void()> work);

    // One loop step; false once TQMSG_QUIT has been taken.
    bool OnIdle();

    // "Class::method" for this thread class.
    std::string Trace(const char* method) const;

private:
    void Run();
    void PostReadyOnce();
    void RunUIInbox();
    void Report(const char* method, const std::function<void()>& step);
    CWGetSetData& RequestOf(const CWThreadQueueMessage& message, const char* handler) const;
    void Serve(const CWThreadQueueMessage& message, const char* handler, void (CWUIThread::*serve)(CWGetSetData&));
    void CloseQueue();
    bool PostNoWait(std::unique_ptr<CWGetSetData> request);
    void Send(int type, CWGetSetData& request);
    void Post(int type, CWGetSetData& request, bool wakeOwner = true);
    void Set(CWGetSetData& request);
    void Get(CWGetSetData& request, int expectedType, const std::type_info* recordType = nullptr);
    // A waiting set of value in field, and a waiting get of field, for the
    // value type valueType.
    template <class T> void SetValue(int paramId, int index, int valueType, T CWGetSetData::*field, T value);
    template <class T> void GetValue(int paramId, int index, int valueType, T CWGetSetData::*field, T& value);

    const char* className;
    std::string threadName;
    bool readyPosted = false;
    bool yieldsToTheGUI = true;
    std::atomic<bool> shutdownAnnounced { false };
    std::function<void()> afterAnswer;
    std::thread thread;
    std::promise<void> ended;
    std::future<void> endedFuture;
};
