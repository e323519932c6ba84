#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CKError.h"
#include "core/IErrorPresenter.h"

// For tests: records every error and message box handed to CKErrorDlg and
// CKMessageBox, from any thread, while the object exists.
class CKRecordingPresenter
{
public:
    struct MessageBox {
        int type;
        std::wstring text;
    };

    CKRecordingPresenter();
    ~CKRecordingPresenter();
    CKRecordingPresenter(const CKRecordingPresenter&) = delete;
    CKRecordingPresenter& operator=(const CKRecordingPresenter&) = delete;

    std::vector<CKError> Errors() const;
    std::vector<MessageBox> MessageBoxes() const;

private:
    class Recorder;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<IErrorPresenter> previous;
};
