/*
 * Puts a Recorder in place as CKErrorDlg's presenter on construction and restores the one found
 * there on destruction. The recorder appends each error and message box under a single mutex. The
 * accessors return copies taken under that mutex, so a test can read them while other threads are
 * still reporting.
 */
#include "tests/support/CKRecordingPresenter.h"

#include "core/CKErrorDlg.h"

class CKRecordingPresenter::Recorder : public IErrorPresenter
{
public:
    void ShowError(CKError error) override
    {
        std::lock_guard lock(mutex);
        errors.push_back(std::move(error));
    }

    void ShowMessageBox(int type, std::wstring text) override
    {
        std::lock_guard lock(mutex);
        messageBoxes.push_back({ type, std::move(text) });
    }

    mutable std::mutex mutex;
    std::vector<CKError> errors;
    std::vector<MessageBox> messageBoxes;
};

CKRecordingPresenter::CKRecordingPresenter()
    : recorder(std::make_shared<Recorder>())
    , previous(CKErrorDlg::GetPresenter())
{
    CKErrorDlg::SetPresenter(recorder);
}

CKRecordingPresenter::~CKRecordingPresenter()
{
    CKErrorDlg::SetPresenter(previous);
}

std::vector<CKError> CKRecordingPresenter::Errors() const
{
    std::lock_guard lock(recorder->mutex);
    return recorder->errors;
}

std::vector<CKRecordingPresenter::MessageBox> CKRecordingPresenter::MessageBoxes() const
{
    std::lock_guard lock(recorder->mutex);
    return recorder->messageBoxes;
}
