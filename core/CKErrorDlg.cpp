#include "core/CKErrorDlg.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/CKCFormat.h"
#include "core/CKThreadEnding.h"
#include "core/CKUtf8.h"
#include "core/IErrorPresenter.h"

std::atomic<int> CKErrorDlg::errorDetailsFileNumber { 1 };
std::mutex CKErrorDlg::presenterMutex;
std::shared_ptr<IErrorPresenter> CKErrorDlg::presenter;

CKErrorDlg::CKErrorDlg(CKError shown)
    : error(std::move(shown))
{
    ShowMessage();
}

void CKErrorDlg::AddLine(std::wstring line)
{
    if (line.size() > kMaxLineLength)
        line.resize(kMaxLineLength);
    lines.push_back(std::move(line));
}

// One list line per part between line feeds, the part after the last one included.
void CKErrorDlg::AddSplitLines(const std::wstring& text)
{
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            AddLine(text.substr(start));
            return;
        }
        AddLine(text.substr(start, end - start));
        start = end + 1;
    }
}

void CKErrorDlg::ShowMessage()
{
    lines.clear();
    if (error.HasMessage())
        AddSplitLines(error.GetMessage());
    else
        AddLine(L"No error information");
}

void CKErrorDlg::OnShowDetailsButton()
{
    ShowMessage();
    if (error.GetCallStack().empty())
        return;
    AddLine(L" ");
    AddLine(L"Call stack:");
    AddSplitLines(CKUtf8::Decode(error.GetCallStack()));
}

void CKErrorDlg::OnWriteToFileButton()
{
    const int number = errorDetailsFileNumber.fetch_add(1);
    const std::string fileName = CKCFormat::Format("Error Details %d.txt", number);
    errno = 0;
    const bool written = error.WriteToFile(fileName);
    const int reason = errno;
    lines.clear();
    if (written) {
        AddLine(L"Error details written to the file:");
        AddLine(CKUtf8::Decode(fileName));
    } else {
        AddLine(L"Error details could not be written to the file:");
        AddLine(CKUtf8::Decode(fileName));
        AddLine(CKUtf8::Decode(std::strerror(reason != 0 ? reason : EIO)));
    }
}

void CKErrorDlg::ShowError(CKError e)
{
    // Work that gave up because its own thread is ending is no error: nobody
    // waits for it, and the program is closing.
    if (CKThreadEnding::Requested() && e.GetMessageUTF8() == CKThreadEnding::kThreadEnded)
        return;
    // One failure gives the user one message.
    if (e.WasShown())
        return;
    if (const auto current = GetPresenter()) {
        current->ShowError(std::move(e));
        return;
    }
    std::fprintf(stderr, "Error: %s\n%s", e.GetMessageUTF8().c_str(), e.GetCallStack().c_str());
}

void CKErrorDlg::ShowError(std::nullptr_t)
{
    ShowError(CKError());
}

void CKErrorDlg::SetPresenter(std::shared_ptr<IErrorPresenter> newPresenter)
{
    std::lock_guard lock(presenterMutex);
    presenter = std::move(newPresenter);
}

std::shared_ptr<IErrorPresenter> CKErrorDlg::GetPresenter()
{
    std::lock_guard lock(presenterMutex);
    return presenter;
}

int CKErrorDlg::PeekErrorDetailsFileNumber()
{
    return errorDetailsFileNumber.load();
}
