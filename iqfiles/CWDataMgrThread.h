#pragma once

#include <memory>

#include "core/CWUIThread.h"
#include "iqfiles/CKDataMgr.h"

class CKAppSettings;

// The worker thread of the data manager (the find-signal reference): serves
// the DATAMGR_PARAM_ get and set requests and takes part in the settings save
// and recall chain. The manager is created by the application and handed
// over before the thread starts; the thread owns it from then on.
class CWDataMgrThread : public CWUIThread
{
public:
    explicit CWDataMgrThread(std::unique_ptr<CKDataMgr> manager);

protected:
    void OnMessage(const CWThreadQueueMessage& message) override;
    void OnMsgGetParam(CWGetSetData& request) override;
    void OnMsgSetParam(CWGetSetData& request) override;

private:
    void ServeGet(CWGetSetData& request);
    void ServeSet(CWGetSetData& request);
    void OnMsgSaveSettings(CKAppSettings* settings);
    void OnMsgRecallSettings(CKAppSettings* settings);
    void OnMsgDataOpenDataFile();
    void OnMsgDataCloseDataFile();
    void OnMsgDataHandleNewFile();

    std::unique_ptr<CKDataMgr> manager;
};
