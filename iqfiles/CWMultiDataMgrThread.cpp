/*
 * Routes the multi-file data manager thread's get, set and file messages to its CKMultiDataMgr,
 * passing the slot from the request's index or from the message's parameter. Gets copy the
 * manager's value into the request and tag its type; unknown parameters throw.
 */
#include "iqfiles/CWMultiDataMgrThread.h"

#include "iqfiles/CKIQDataRecord.h"

CWMultiDataMgrThread::CWMultiDataMgrThread(std::unique_ptr<CKMultiDataMgr> manager)
    : CWDataMgrThreadBase("CWMultiDataMgrThread", std::move(manager))
{
}

// Every answer is the requester's own copy.
void CWMultiDataMgrThread::ServeGet(CWGetSetData& request)
{
    // The slot for every per-file parameter; the normalize setting is read and written without it.
    const int k = request.index;
    switch (request.paramId) {
    case MULTIDATAMGR_PARAM_FILE_ACTIVE:
        request.boolValue = manager->GetIsFileActive(k);
        request.valueType = GSD_TYPE_BOOL;
        return;
    case MULTIDATAMGR_PARAM_TXT_FILE_TYPE:
        request.intValue = manager->GetTxtFileType(k);
        request.valueType = GSD_TYPE_INT;
        return;
    case MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE:
        request.doubleValue = manager->GetTxtSampleRate(k);
        request.valueType = GSD_TYPE_DOUBLE;
        return;
    case MULTIDATAMGR_PARAM_TXT_CENTER_FREQ:
        request.doubleValue = manager->GetTxtCenterFreq(k);
        request.valueType = GSD_TYPE_DOUBLE;
        return;
    case MULTIDATAMGR_PARAM_INPUT_FILE_TYPE:
        request.intValue = manager->GetInputFileType(k);
        request.valueType = GSD_TYPE_INT;
        return;
    case MULTIDATAMGR_PARAM_IQ_FILE_NAME:
        request.stringValue = manager->GetIQFileName(k);
        request.valueType = GSD_TYPE_WSTRING;
        return;
    case MULTIDATAMGR_PARAM_IQ_FILE_INFO:
        request.AnswerRecord(GSD_TYPE_FILE_INFO_PTR, manager->GetIQFileInfo(k));
        return;
    case MULTIDATAMGR_PARAM_MOD_FILE_INFO:
        request.AnswerRecord(GSD_TYPE_VOID_PTR, manager->GetModFileInfo(k));
        return;
    case MULTIDATAMGR_PARAM_ROOT_FILE_NAME:
        request.stringValue = manager->GetRootFileName(k);
        request.valueType = GSD_TYPE_WSTRING;
        return;
    case MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA:
        request.boolValue = manager->GetNormalizeDpgData();
        request.valueType = GSD_TYPE_BOOL;
        return;
    default:
        throw CKError(unknownParameterType);
    }
}

// A read fills the requester's record in place while the requester waits.
void CWMultiDataMgrThread::ServeSet(CWGetSetData& request)
{
    const int k = request.index;
    // The input file type, root file name and both file info parameters are get-only and land on
    // the default error.
    switch (request.paramId) {
    case MULTIDATAMGR_PARAM_FILE_ACTIVE:
        manager->SetIsFileActive(request.boolValue, k);
        return;
    case MULTIDATAMGR_PARAM_TXT_FILE_TYPE:
        manager->SetTxtFileType(request.intValue, k);
        return;
    case MULTIDATAMGR_PARAM_TXT_SAMPLE_RATE:
        manager->SetTxtSampleRate(request.doubleValue, k);
        return;
    case MULTIDATAMGR_PARAM_TXT_CENTER_FREQ:
        manager->SetTxtCenterFreq(request.doubleValue, k);
        return;
    case MULTIDATAMGR_PARAM_IQ_FILE_NAME:
        // The pointer is valid only while the request's string is unchanged.
        manager->SetIQFileName(request.stringValue.c_str(), k);
        return;
    case MULTIDATAMGR_PARAM_READ_FILE_DATA:
        // RecordOf yields null unless the request carries GSD_TYPE_IQ_DATA_PTR; the slot picks
        // which file is read.
        manager->ReadFileData(RecordOf(request), k);
        return;
    case MULTIDATAMGR_PARAM_NORMALIZE_DPG_DATA:
        manager->SetNormalizeDpgData(request.boolValue);
        return;
    default:
        throw CKError(unknownParameterType);
    }
}

void CWMultiDataMgrThread::OpenDataFile(int slot)
{
    // The slot is the message parameter narrowed to int by SlotOf.
    manager->OpenDataFile(slot);
}

void CWMultiDataMgrThread::CloseDataFile(int slot)
{
    manager->CloseDataFile(slot);
}

void CWMultiDataMgrThread::HandleNewFile()
{
    // Always slot 0, since the new-file message carries no slot.
    manager->HandleNewFile(0);
}
