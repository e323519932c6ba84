/*
 * Relays settings save and recall requests to the GUI thread and asks the file-dialog provider
 * there. answer receives the chosen name as UTF-8, or nullopt when the dialog is cancelled.
 */
#include "app/gui/CWRovanSettingsFileChooser.h"

#include "core/CKUtf8.h"
#include "core/gui/CWFileDialogProvider.h"

CWRovanSettingsFileChooser::CWRovanSettingsFileChooser() = default;

void CWRovanSettingsFileChooser::AskSaveFileName(const std::string& defaultName, Answer answer)
{
    // defaultName is copied into the task because the caller's referenced string may be gone by
    // the time the task runs on the GUI thread.
    toGui.Post([defaultName, answer = std::move(answer)] { Ask(true, defaultName, answer); });
}

void CWRovanSettingsFileChooser::AskRecallFileName(const std::string& defaultName, Answer answer)
{
    toGui.Post([defaultName, answer = std::move(answer)] { Ask(false, defaultName, answer); });
}

void CWRovanSettingsFileChooser::Ask(bool save, const std::string& defaultName, Answer answer)
{
    CWFileDialogRequest request;
    request.mode = save ? CWFileDialogRequest::Mode::Save : CWFileDialogRequest::Mode::Open;
    request.caption = save ? L"Save Settings" : L"Recall Settings";
    request.filters = { { L"Settings Files (*.config)", L"*.config" }, { L"All Files (*.*)", L"*" } };
    // Names cross this class as UTF-8 strings; they are decoded to wide strings for the dialog and
    // encoded back for answer.
    request.defaultName = CKUtf8::Decode(defaultName);
    CWFileDialogProvider::Get().Ask(nullptr, request, [answer](const CWFileDialogResult& result) {
        if (result.accepted)
            answer(CKUtf8::Encode(result.fileName));
        else
            answer(std::nullopt);
    });
}
