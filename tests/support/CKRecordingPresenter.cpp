#include "tests/support/CKRecordingPresenter.h"

#include "core/CKErrorDlg.h"

CKRecordingPresenter::CKRecordingPresenter()
    : previous(CKErrorDlg::GetPresenter())
{
    CKErrorDlg::SetPresenter(this);
}

CKRecordingPresenter::~CKRecordingPresenter()
{
    CKErrorDlg::SetPresenter(previous);
}

void CKRecordingPresenter::ShowError(CKError error)
{
    std::lock_guard lock(mutex);
    errors.push_back(std::move(error));
}

void CKRecordingPresenter::ShowMessageBox(int type, std::wstring text)
{
    std::lock_guard lock(mutex);
    messageBoxes.push_back({ type, std::move(text) });
}

std::vector<CKError> CKRecordingPresenter::Errors() const
{
    std::lock_guard lock(mutex);
    return errors;
}

std::vector<CKRecordingPresenter::MessageBox> CKRecordingPresenter::MessageBoxes() const
{
    std::lock_guard lock(mutex);
    return messageBoxes;
}
