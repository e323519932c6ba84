/*
 * Routes the data manager thread's get, set and file messages to its single CKDataMgr, answering
 * each get by copying the manager's value into the request and tagging its type.
 */
#include "iqfiles/CWDataMgrThread.h"

#include "iqfiles/CKIQDataRecord.h"

CWDataMgrThread::CWDataMgrThread(std::unique_ptr<CKDataMgr> manager)
    : CWDataMgrThreadBase("CWDataMgrThread", std::move(manager))
{
}

// Every answer is the requester's own copy.
void CWDataMgrThread::ServeGet(CWGetSetData& request)
{
    // Each case sets valueType along with the value so the requester knows which field holds the
    // answer; an unknown parameter throws.
    switch (request.paramId) {
    case DATAMGR_PARAM_FILE_NAME:
        request.stringValue = manager->GetFileName();
        request.valueType = GSD_TYPE_WSTRING;
        return;
    case DATAMGR_PARAM_TXT_FILE_TYPE:
        request.intValue = manager->GetTxtFileType();
        request.valueType = GSD_TYPE_INT;
        return;
    case DATAMGR_PARAM_TXT_SAMPLE_RATE:
        request.doubleValue = manager->GetTxtSampleRate();
        request.valueType = GSD_TYPE_DOUBLE;
        return;
    case DATAMGR_PARAM_TXT_CENTER_FREQ:
        request.doubleValue = manager->GetTxtCenterFreq();
        request.valueType = GSD_TYPE_DOUBLE;
        return;
    case DATAMGR_PARAM_INPUT_FILE_TYPE:
        request.intValue = manager->GetInputFileType();
        request.valueType = GSD_TYPE_INT;
        return;
    case DATAMGR_PARAM_FILE_INFO:
        request.AnswerRecord(GSD_TYPE_FILE_INFO_PTR, manager->GetFileInfo());
        return;
    case DATAMGR_PARAM_MOD_FILE_INFO:
        request.AnswerRecord(GSD_TYPE_VOID_PTR, manager->GetModFileInfo());
        return;
    default:
        throw CKError(unknownParameterType);
    }
}

// A read fills the requester's record in place while the requester waits.
void CWDataMgrThread::ServeSet(CWGetSetData& request)
{
    // Only these parameters can be set; the file info, mod file info and input file type are
    // get-only and fall to the default error.
    switch (request.paramId) {
    case DATAMGR_PARAM_FILE_NAME:
        // The pointer is valid only while the request's string is unchanged.
        manager->SetFileName(request.stringValue.c_str());
        return;
    case DATAMGR_PARAM_TXT_FILE_TYPE:
        manager->SetTxtFileType(request.intValue);
        return;
    case DATAMGR_PARAM_TXT_SAMPLE_RATE:
        manager->SetTxtSampleRate(request.doubleValue);
        return;
    case DATAMGR_PARAM_TXT_CENTER_FREQ:
        manager->SetTxtCenterFreq(request.doubleValue);
        return;
    case DATAMGR_PARAM_READ_FILE_DATA:
        // RecordOf gives null unless the request's valueType is GSD_TYPE_IQ_DATA_PTR.
        manager->ReadFileData(RecordOf(request));
        return;
    default:
        throw CKError(unknownParameterType);
    }
}

void CWDataMgrThread::OpenDataFile(int)
{
    manager->OpenDataFile();
}

void CWDataMgrThread::CloseDataFile(int)
{
    manager->CloseDataFile();
}

void CWDataMgrThread::HandleNewFile()
{
    manager->HandleNewFile();
}
