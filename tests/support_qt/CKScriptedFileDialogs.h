#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/gui/CWFileDialogProvider.h"

// For tests: installs itself as the file-dialog provider while it exists and
// answers each dialog at once with the next scripted answer (cancelled when
// none is left), recording every request.
class CKScriptedFileDialogs
{
public:
    CKScriptedFileDialogs();
    ~CKScriptedFileDialogs();
    CKScriptedFileDialogs(const CKScriptedFileDialogs&) = delete;
    CKScriptedFileDialogs& operator=(const CKScriptedFileDialogs&) = delete;

    void Answer(std::wstring fileName, int filter = 0);
    void Cancel();
    const std::vector<CWFileDialogRequest>& Requests() const;

private:
    class Provider;
    std::shared_ptr<Provider> provider;
};
