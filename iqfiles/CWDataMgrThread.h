#pragma once

#include <memory>

#include "iqfiles/CKDataMgr.h"
#include "iqfiles/CWDataMgrThreadBase.h"

// The worker thread of the data manager (the find-signal reference): serves
// the DATAMGR_PARAM_ get and set requests and takes part in the settings save
// and recall chain.
class CWDataMgrThread : public CWDataMgrThreadBase<CKDataMgr>
{
public:
    explicit CWDataMgrThread(std::unique_ptr<CKDataMgr> manager);

protected:
    void ServeGet(CWGetSetData& request) override;
    void ServeSet(CWGetSetData& request) override;
    // The manager has one file: the slot of the message does not count.
    void OpenDataFile(int slot) override;
    void CloseDataFile(int slot) override;
    void HandleNewFile() override;
};
