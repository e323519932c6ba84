#include "iqfiles/CWDataMgrThread.h"

#include "core/CKAppSettings.h"
#include "iqfiles/CKIQDataRecord.h"
#include "iqfiles/CKTraced.h"
#include "iqfiles/CWDataMgrThreadSteps.h"

CWDataMgrThread::CWDataMgrThread(std::unique_ptr<CKDataMgr> manager)
    : CWUIThread("CWDataMgrThread")
    , manager(std::move(manager))
{
}

void CWDataMgrThread::OnMessage(const CWThreadQueueMessage& message)
{
    switch (message.type) {
    case TQMSG_SAVE_SETTINGS:
        OnMsgSaveSettings(SettingsOf(message));
        return;
    case TQMSG_RECALL_SETTINGS:
        OnMsgRecallSettings(SettingsOf(message));
        return;
    case TQMSG_DATA_OPEN_DATA_FILE:
        OnMsgDataOpenDataFile();
        return;
    case TQMSG_DATA_CLOSE_DATA_FILE:
        OnMsgDataCloseDataFile();
        return;
    case TQMSG_DATA_HANDLE_NEW_FILE:
        OnMsgDataHandleNewFile();
        return;
    default:
        CWUIThread::OnMessage(message);
    }
}

void CWDataMgrThread::OnMsgGetParam(CWGetSetData& request)
{
    CKTraced(Trace("OnMsgGetParam").c_str(), [&] { ServeGet(request); });
}

void CWDataMgrThread::OnMsgSetParam(CWGetSetData& request)
{
    CKTraced(Trace("OnMsgSetParam").c_str(), [&] { ServeSet(request); });
}

// Every answer is the requester's own copy.
void CWDataMgrThread::ServeGet(CWGetSetData& request)
{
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
    switch (request.paramId) {
    case DATAMGR_PARAM_FILE_NAME:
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
        manager->ReadFileData(RecordOf(request));
        return;
    default:
        throw CKError(unknownParameterType);
    }
}

void CWDataMgrThread::OnMsgSaveSettings(CKAppSettings* settings)
{
    RunSettingsStep(this, WMU_SAVE_SETTINGS_DONE, Trace("OnMsgSaveSettings"),
                    [&] { manager->SaveSettings(settings); });
}

void CWDataMgrThread::OnMsgRecallSettings(CKAppSettings* settings)
{
    RunSettingsStep(this, WMU_RECALL_SETTINGS_DONE, Trace("OnMsgRecallSettings"),
                    [&] { manager->RecallSettings(settings); });
}

void CWDataMgrThread::OnMsgDataOpenDataFile()
{
    CKTraced(Trace("OnMsgDataOpenDataFile").c_str(), [&] { manager->OpenDataFile(); });
}

void CWDataMgrThread::OnMsgDataCloseDataFile()
{
    CKTraced(Trace("OnMsgDataCloseDataFile").c_str(), [&] { manager->CloseDataFile(); });
}

void CWDataMgrThread::OnMsgDataHandleNewFile()
{
    CKTraced(Trace("OnMsgDataHandleNewFile").c_str(), [&] { manager->HandleNewFile(); });
}
