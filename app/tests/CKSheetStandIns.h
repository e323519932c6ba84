#pragma once

#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/CWRovanEngineParams.h"
#include "app/ISheetView.h"
#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "core/CWUIThread.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "iqfiles/CKMultiDataMgr.h"

// Stand-ins for the threads the sheets ask, each a worker thread that
// answers like the real one and writes every request it serves into one
// shared log, so that tests see the order of requests across threads.

class CKRequestLog
{
public:
    void Add(std::string line)
    {
        std::lock_guard guard(mutex);
        lines.push_back(std::move(line));
    }
    std::vector<std::string> Lines() const
    {
        std::lock_guard guard(mutex);
        return lines;
    }
    void Clear()
    {
        std::lock_guard guard(mutex);
        lines.clear();
    }

private:
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

// A worker thread of the tests. Its owner stops it (Stop) before the
// object goes, since the thread calls the handlers of the derived class.
class CKStandInThread : public CWUIThread
{
public:
    explicit CKStandInThread(CKRequestLog& log)
        : log(log)
    {
    }
    void Stop()
    {
        PutMessage(TQMSG_QUIT);
        Join(std::chrono::seconds(10));
    }

protected:
    CKRequestLog& log;
};

// The instrument manager: its settings record (lent as a copy with every
// apply flag set), the backoff, and the record it was last sent.
class CKStandInInstrMgr : public CKStandInThread
{
public:
    using CKStandInThread::CKStandInThread;

    CKInstrIIOPolydyneSettings settings {4, 4};
    bool autoBackoff = true;
    float backoffdB = 0.0f;
    std::optional<CKInstrIIOPolydyneSettings> received;

protected:
    void OnMsgGetParam(CWGetSetData& r) override
    {
        switch (r.paramId) {
        case INSTRMGR_PARAM_SETTINGS: {
            log.Add("instr get settings");
            CKInstrIIOPolydyneSettings copy = settings;
            copy.SetAllApplyFlags();
            r.AnswerRecord(GSD_TYPE_VOID_PTR, copy);
            return;
        }
        case INSTRMGR_PARAM_DEFAULT_BACKOFF:
            log.Add("instr get auto backoff");
            r.valueType = GSD_TYPE_BOOL;
            r.boolValue = autoBackoff;
            return;
        case INSTRMGR_PARAM_BACKOFF_DB:
            log.Add("instr get backoff");
            r.valueType = GSD_TYPE_FLOAT;
            r.floatValue = backoffdB;
            return;
        }
        CWUIThread::OnMsgGetParam(r);
    }
    void OnMsgSetParam(CWGetSetData& r) override
    {
        switch (r.paramId) {
        case INSTRMGR_PARAM_SETTINGS:
            log.Add("instr set settings");
            received = *static_cast<const CKInstrIIOPolydyneSettings*>(r.pointerValue);
            return;
        case INSTRMGR_PARAM_DEFAULT_BACKOFF:
            log.Add(r.boolValue ? "instr set auto backoff on" : "instr set auto backoff off");
            autoBackoff = r.boolValue;
            return;
        case INSTRMGR_PARAM_BACKOFF_DB:
            log.Add(CKCFormat::Format("instr set backoff %.2f", static_cast<double>(r.floatValue)));
            backoffdB = r.floatValue;
            return;
        }
        CWUIThread::OnMsgSetParam(r);
    }
};

// The multi-file data manager's file name of each slot.
class CKStandInMultiDataMgr : public CKStandInThread
{
public:
    using CKStandInThread::CKStandInThread;

    std::wstring names[4];

protected:
    void OnMsgGetParam(CWGetSetData& r) override
    {
        if (r.paramId != MULTIDATAMGR_PARAM_IQ_FILE_NAME)
            return CWUIThread::OnMsgGetParam(r);
        log.Add(CKCFormat::Format("files get %d", r.index));
        r.valueType = GSD_TYPE_WSTRING;
        r.stringValue = names[r.index];
    }
    void OnMsgSetParam(CWGetSetData& r) override
    {
        if (r.paramId != MULTIDATAMGR_PARAM_IQ_FILE_NAME)
            return CWUIThread::OnMsgSetParam(r);
        log.Add(CKCFormat::Format("files set %d %s", r.index, CKUtf8::Encode(r.stringValue).c_str()));
        names[r.index] = r.stringValue;
    }
};

// The engine's processing settings of four transmitters and four
// receivers; requests for channel indexes from failFrom on are refused.
class CKStandInEngine : public CKStandInThread
{
public:
    using CKStandInThread::CKStandInThread;

    CKSampleRateMgrSettings xmtrs[4];
    CKSampleRateMgrSettings rcvrs[4];
    int failFrom = 4;

protected:
    CKSampleRateMgrSettings& Channel(const CWGetSetData& r, const char* verb)
    {
        const bool xmtr = r.paramId == ENGINE_PARAM_XMTR_PROC_SETTINGS;
        log.Add(CKCFormat::Format("engine %s %s %d", verb, xmtr ? "xmtr" : "rcvr", r.index));
        if (r.index < 0 || r.index >= failFrom)
            throw CKError(xmtr ? "Invalid transmitter index." : "Invalid receiver index.");
        return xmtr ? xmtrs[r.index] : rcvrs[r.index];
    }
    void OnMsgGetParam(CWGetSetData& r) override
    {
        r.AnswerRecord(GSD_TYPE_VOID_PTR, Channel(r, "get"));
    }
    void OnMsgSetParam(CWGetSetData& r) override
    {
        Channel(r, "set") = *static_cast<const CKSampleRateMgrSettings*>(r.pointerValue);
    }
};

// The thread that hosts a sheet's owner (in the program, the user-interface
// manager's): Run hands it a job and waits until the job is done.
class CKSheetHost : public CWUIThread
{
public:
    CKSheetHost() { Start(); }
    ~CKSheetHost() override
    {
        PutMessage(TQMSG_QUIT);
        Join(std::chrono::seconds(10));
    }
    void Run(const std::function<void()>& job)
    {
        std::promise<void> done;
        if (!PostToUIInbox([&] {
                job();
                done.set_value();
            }))
            throw std::runtime_error("host thread has ended");
        done.get_future().wait();
    }
};

// What an owner asks of its window.
class CKRecordingSheetView : public ISheetView
{
public:
    bool IsShown() const override
    {
        std::lock_guard guard(mutex);
        return shown;
    }
    void ShowSheet(std::vector<CKDlgPageState> pages) override
    {
        std::lock_guard guard(mutex);
        calls.push_back("show");
        updates = std::move(pages);
    }
    void RaiseSheet() override { Add("raise"); }
    void HideSheet() override { Add("hide"); }
    void EnableSheet() override { Add("enable"); }

    void SetShown(bool on)
    {
        std::lock_guard guard(mutex);
        shown = on;
    }
    std::vector<std::string> Calls() const
    {
        std::lock_guard guard(mutex);
        return calls;
    }

private:
    void Add(const char* call)
    {
        std::lock_guard guard(mutex);
        calls.push_back(call);
    }

    mutable std::mutex mutex;
    bool shown = false;
    std::vector<std::string> calls;
    std::vector<CKDlgPageState> updates;
};
