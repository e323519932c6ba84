#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/CWRovanThreadRegistry.h"
#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "core/CWUIThread.h"
#include "core/IMainWindowSink.h"

// One ordered record of what every stand-in thread of a test was asked, so
// that a test sees the order of requests across threads.
class CKEventLog
{
public:
    void Add(std::string event)
    {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    std::vector<std::string> Events() const
    {
        std::lock_guard lock(mutex);
        return events;
    }
    // Waits up to limit until the events satisfy the condition.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& condition,
        std::chrono::milliseconds limit = std::chrono::seconds(10)) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition(Events())) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    void Clear()
    {
        std::lock_guard lock(mutex);
        events.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> events;
};

// A worker thread standing in for one of the program's threads: it records
// every message and request as "<name> ..." in the log, answers bool gets
// from its table (false when absent), takes part in the settings chain and
// can be told to fail its requests.
//
//     "<name> msg <type> <param>"    a queue message of another type
//     "<name> save" / "<name> recall"
//     "<name> get <id>[<index>]"
//     "<name> set <id>[<index>]=<value>"
//     "<name> nowait <id>[<index>]=<value>"
class CKRecordingThread : public CWUIThread
{
public:
    CKRecordingThread(std::string name, CKEventLog& log)
        : CWUIThread("CKRecordingThread")
        , name(std::move(name))
        , log(log)
    {
    }
    ~CKRecordingThread() override { Stop(); }

    void Stop()
    {
        PutMessage(TQMSG_QUIT);
        Join(std::chrono::seconds(10));
    }

    // Answers of bool gets, by parameter id and index.
    void SetBoolAnswer(int paramId, int index, bool value)
    {
        std::lock_guard lock(mutex);
        boolAnswers[{ paramId, index }] = value;
    }
    void SetStringAnswer(int paramId, std::wstring value)
    {
        std::lock_guard lock(mutex);
        stringAnswers[paramId] = std::move(value);
    }
    // Before Start: the thread ends at once, as one whose set-up failed.
    bool startFails = false;
    // Before Start: what the thread does with a message of another type,
    // after recording it.
    std::function<void(const CWThreadQueueMessage&)> onMessage;

    // Requests for this parameter id fail with "Stand-in failure.".
    void FailParam(int paramId)
    {
        std::lock_guard lock(mutex);
        failingParam = paramId;
    }

    const std::string name;

protected:
    bool InitInstance() override { return !startFails; }

    void OnMessage(const CWThreadQueueMessage& message) override
    {
        switch (message.type) {
        case TQMSG_SAVE_SETTINGS:
            log.Add(name + " save");
            PostDone(WMU_SAVE_SETTINGS_DONE);
            return;
        case TQMSG_RECALL_SETTINGS:
            log.Add(name + " recall");
            PostDone(WMU_RECALL_SETTINGS_DONE);
            return;
        case TQMSG_GET_PARAM:
        case TQMSG_SET_PARAM:
        case TQMSG_SET_PARAM_NO_WAIT:
            CWUIThread::OnMessage(message);
            return;
        default:
            log.Add(name + " msg " + std::to_string(message.type) + " " + std::to_string(message.param));
            if (onMessage)
                onMessage(message);
        }
    }

    void OnMsgGetParam(CWGetSetData& request) override
    {
        log.Add(name + " get " + Id(request));
        FailIfAsked(request);
        std::lock_guard lock(mutex);
        if (auto text = stringAnswers.find(request.paramId); text != stringAnswers.end()) {
            request.valueType = GSD_TYPE_WSTRING;
            request.stringValue = text->second;
            return;
        }
        request.valueType = GSD_TYPE_BOOL;
        auto answer = boolAnswers.find({ request.paramId, request.index });
        request.boolValue = answer != boolAnswers.end() && answer->second;
    }

    void OnMsgSetParam(CWGetSetData& request) override
    {
        log.Add(name + " set " + Id(request) + "=" + Value(request));
        FailIfAsked(request);
    }

    void OnMsgSetParamNoWait(CWGetSetData& request) override
    {
        log.Add(name + " nowait " + Id(request) + "=" + Value(request));
    }

private:
    void PostDone(int message)
    {
        CWMainWindowMessage done;
        done.message = message;
        done.thread = this;
        IMainWindowSink::Post(std::move(done));
    }

    static std::string Id(const CWGetSetData& request)
    {
        return std::to_string(request.paramId) + "[" + std::to_string(request.index) + "]";
    }

    static std::string Value(const CWGetSetData& request)
    {
        switch (request.valueType) {
        case GSD_TYPE_BOOL:
            return request.boolValue ? "1" : "0";
        case GSD_TYPE_INT:
            return std::to_string(request.intValue);
        case GSD_TYPE_WSTRING:
            if (const auto* text = std::any_cast<std::wstring>(&request.recordValue))
                return CKUtf8::Encode(*text);
            return CKUtf8::Encode(request.stringValue);
        case GSD_TYPE_RECT:
            return CKCFormat::Format("%d,%d,%d,%d", request.rectValue.left, request.rectValue.top,
                request.rectValue.right, request.rectValue.bottom);
        default:
            return "type " + std::to_string(request.valueType);
        }
    }

    void FailIfAsked(const CWGetSetData& request)
    {
        std::lock_guard lock(mutex);
        if (request.paramId == failingParam)
            throw CKError("Stand-in failure.");
    }

    CKEventLog& log;
    std::mutex mutex;
    std::map<std::pair<int, int>, bool> boolAnswers;
    std::map<int, std::wstring> stringAnswers;
    int failingParam = -1;
};

// Stand-ins for all twenty-five threads, started, in a registry.
class CKRecordingThreads
{
public:
    explicit CKRecordingThreads(CKEventLog& log, bool start = true)
    {
        auto make = [&](std::string name) {
            threads.push_back(std::make_unique<CKRecordingThread>(std::move(name), log));
            if (start)
                threads.back()->Start();
            return threads.back().get();
        };
        registry.dataMgrThread = make("data");
        registry.multiDataMgrThread = make("multi");
        registry.uiMgrThread = make("ui");
        registry.instrMgrThread = make("instr");
        registry.engineThread = make("engine");
        static const char* kNames[] = { "td", "spectrum", "pers", "spgm", "find" };
        for (int kind = 0; kind < kRovanNumPlotKinds; ++kind)
            for (int set = 0; set < kRovanNumPlotSets; ++set)
                registry.plotThreads[kind][set] = make(kNames[kind] + std::to_string(set + 1));
    }
    ~CKRecordingThreads()
    {
        for (auto& thread : threads)
            thread->Stop();
    }

    CKRecordingThread& Plot(CWRovanPlotKind kind, int setIndex)
    {
        return *static_cast<CKRecordingThread*>(registry.PlotThread(kind, setIndex));
    }
    CKRecordingThread& Named(CWUIThread* thread) { return *static_cast<CKRecordingThread*>(thread); }

    CWRovanThreadRegistry registry;
    std::vector<std::unique_ptr<CKRecordingThread>> threads;
};
