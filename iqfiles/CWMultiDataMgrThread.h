#pragma once

#include <memory>

#include "core/CWUIThread.h"
#include "iqfiles/CKMultiDataMgr.h"

class CKAppSettings;

// The worker thread of the multi-file data manager: serves the
// MULTIDATAMGR_PARAM_ get and set requests (the slot in the request's index)
// and takes part in the settings save and recall chain. The manager is
// created by the application and handed over before the thread starts; the
// thread owns it from then on.
class CWMultiDataMgrThread : public CWUIThread
{
public:
    explicit CWMultiDataMgrThread(std::unique_ptr<CKMultiDataMgr> manager);

protected:
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;

private:
    void ServeGet(CWGetSetData& request);
    void ServeSet(CWGetSetData& request);
    void OnMsgSaveSettings(CKAppSettings* settings);
    void OnMsgRecallSettings(CKAppSettings* settings);
    void OnMsgDataOpenDataFile(int k);
    void OnMsgDataCloseDataFile(int k);
    void OnMsgDataHandleNewFile();

    std::unique_ptr<CKMultiDataMgr> manager;
};
