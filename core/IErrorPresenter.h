#pragma once

#include <string>

#include "core/CKError.h"

// Receives what CKErrorDlg::ShowError and CKMessageBox::Show are handed. The
// application installs the Qt presenter; tests install a recorder. Both calls
// may come from any thread; on a worker thread they must return at once.
class IErrorPresenter
{
public:
    virtual ~IErrorPresenter() = default;
    virtual void ShowError(CKError error) = 0;
    // type: 1 warning, 2 error, anything else information.
    virtual void ShowMessageBox(int type, std::wstring text) = 0;
};
