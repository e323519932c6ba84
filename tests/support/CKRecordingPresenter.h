#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "core/CKError.h"
#include "core/IErrorPresenter.h"

// An error presenter for tests: records every error and message box it is
// handed, from any thread, and installs itself for its lifetime.
class CKRecordingPresenter : public IErrorPresenter
{
public:
    struct MessageBox {
        int type;
        std::wstring text;
    };

    CKRecordingPresenter();
    ~CKRecordingPresenter() override;

    void ShowError(CKError error) override;
    void ShowMessageBox(int type, std::wstring text) override;

    std::vector<CKError> Errors() const;
    std::vector<MessageBox> MessageBoxes() const;

private:
    mutable std::mutex mutex;
    std::vector<CKError> errors;
    std::vector<MessageBox> messageBoxes;
    IErrorPresenter* previous;
};
