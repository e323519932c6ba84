#pragma once

#include <cstdint>
#include <memory>

#include "core/CWUIThread.h"
#include "core/CKTraced.h"
#include "iqfiles/CWDataMgrThreadSteps.h"

// What the data manager threads share: the dispatch of their queue messages,
// the traces of their handlers and their part in the settings save and recall
// chain. The manager is created by the application and handed over before
// the thread starts; the thread owns it from then on. A subclass serves the
// get and set requests and the data file messages of its own manager.
template <class Manager>
class CWDataMgrThreadBase : public CWUIThread
{
protected:
    // className names the thread class in the traces.
    CWDataMgrThreadBase(const char* className, std::unique_ptr<Manager> manager)
        : CWUIThread(className)
        , manager(std::move(manager))
    {
    }

    void OnMessage(const CWThreadQueueMessage& message) override
    {
        switch (message.type) {
        case TQMSG_SAVE_SETTINGS:
            OnMsgSaveSettings(SettingsOf(message));
            return;
        case TQMSG_RECALL_SETTINGS:
            OnMsgRecallSettings(SettingsOf(message));
            return;
        case TQMSG_DATA_OPEN_DATA_FILE:
            CKTraced(Trace("OnMsgDataOpenDataFile").c_str(), [&] { OpenDataFile(SlotOf(message)); });
            return;
        case TQMSG_DATA_CLOSE_DATA_FILE:
            CKTraced(Trace("OnMsgDataCloseDataFile").c_str(), [&] { CloseDataFile(SlotOf(message)); });
            return;
        case TQMSG_DATA_HANDLE_NEW_FILE:
            CKTraced(Trace("OnMsgDataHandleNewFile").c_str(), [&] { HandleNewFile(); });
            return;
        default:
            CWUIThread::OnMessage(message);
        }
    }

    void OnMsgGetParam(CWGetSetData& request) override
    {
        CKTraced(Trace("OnMsgGetParam").c_str(), [&] { ServeGet(request); });
    }

    void OnMsgSetParam(CWGetSetData& request) override
    {
        CKTraced(Trace("OnMsgSetParam").c_str(), [&] { ServeSet(request); });
    }

    // Fill the answer of a get, or do a set; unknown parameters raise
    // unknownParameterType.
    virtual void ServeGet(CWGetSetData& request) = 0;
    virtual void ServeSet(CWGetSetData& request) = 0;
    // The data file messages; slot is the message's parameter.
    virtual void OpenDataFile(int slot) = 0;
    virtual void CloseDataFile(int slot) = 0;
    virtual void HandleNewFile() = 0;

    std::unique_ptr<Manager> manager;

private:
    static int SlotOf(const CWThreadQueueMessage& message)
    {
        return static_cast<int>(static_cast<int64_t>(message.param));
    }

    void OnMsgSaveSettings(CKAppSettings* settings)
    {
        RunSettingsStep(this, WMU_SAVE_SETTINGS_DONE, Trace("OnMsgSaveSettings"),
                        [&] { manager->SaveSettings(settings); });
    }

    void OnMsgRecallSettings(CKAppSettings* settings)
    {
        RunSettingsStep(this, WMU_RECALL_SETTINGS_DONE, Trace("OnMsgRecallSettings"),
                        [&] { manager->RecallSettings(settings); });
    }
};
