#pragma once

#include <cstdint>
#include <string>

#include "core/CKError.h"
#include "core/CWGetSetData.h"
#include "core/CWThreadQueue.h"
#include "core/IMainWindowSink.h"

class CKAppSettings;
class CKIQDataRecord;
class CWUIThread;

// Queue messages that only the data manager threads serve; their parameter
// is the slot (multi-file manager) or nothing.
enum : int {
    TQMSG_DATA_OPEN_DATA_FILE = 15,
    TQMSG_DATA_CLOSE_DATA_FILE = 16,
    TQMSG_DATA_HANDLE_NEW_FILE = 18,
};

// The answer to a request for a parameter the thread does not serve that way.
inline constexpr const char* unknownParameterType = "Unknown parameter type.";

// A settings save or recall of a member of the settings chain: runs step,
// then tells the main window that thread is done. The done message is posted
// also after an error, so that the chain goes on; the error then gets trace
// and goes on to the thread's loop step, which shows it.
template <class Step>
void RunSettingsStep(CWUIThread* thread, int doneMessage, const std::string& trace, Step step)
{
    CWMainWindowMessage done;
    done.message = doneMessage;
    done.thread = thread;
    try {
        step();
    } catch (CKError& e) {
        IMainWindowSink::Post(done);
        e.AddTrace(trace.c_str());
        throw;
    }
    IMainWindowSink::Post(done);
}

// The settings object that a TQMSG_SAVE_SETTINGS or TQMSG_RECALL_SETTINGS carries.
inline CKAppSettings* SettingsOf(const CWThreadQueueMessage& message)
{
    return reinterpret_cast<CKAppSettings*>(static_cast<uintptr_t>(message.param));
}

// The record lent by a read request; null when the request carries none.
inline CKIQDataRecord* RecordOf(const CWGetSetData& request)
{
    return request.valueType == GSD_TYPE_IQ_DATA_PTR ? static_cast<CKIQDataRecord*>(request.pointerValue) : nullptr;
}
