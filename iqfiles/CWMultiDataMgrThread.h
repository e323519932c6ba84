#pragma once

#include <memory>

#include "iqfiles/CKMultiDataMgr.h"
#include "iqfiles/CWDataMgrThreadBase.h"

// The worker thread of the multi-file data manager: serves the
// MULTIDATAMGR_PARAM_ get and set requests (the slot in the request's index)
// and takes part in the settings save and recall chain.
class CWMultiDataMgrThread : public CWDataMgrThreadBase<CKMultiDataMgr>
{
public:
    explicit CWMultiDataMgrThread(std::unique_ptr<CKMultiDataMgr> manager);

protected:
    void ServeGet(CWGetSetData& request) override;
    void ServeSet(CWGetSetData& request) override;
    void OpenDataFile(int slot) override;
    void CloseDataFile(int slot) override;
    void HandleNewFile() override;
};
