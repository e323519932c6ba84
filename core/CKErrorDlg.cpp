#include "core/CKErrorDlg.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>

#include "core/CKCFormat.h"
#include "core/CKOutputFile.h"
#include "core/CKThreadEnding.h"
#include "core/CKUtf8.h"
#include "core/IErrorPresenter.h"

namespace {

// How many names Write to File tries when each is taken before its file is in place.
constexpr int kNameAttempts = 100;

std::string ErrorDetailsFileName(int number)
{
    return CKCFormat::Format("Error Details %d.txt", number);
}

// Whether a file of any kind (a link, a folder, a FIFO ...) has the name.
bool NameTaken(const std::string& name)
{
    struct stat info;
    return lstat(name.c_str(), &info) == 0;
}

// The number past every error-details file in the current folder: 1 past
// the largest, 1 when there is none (or the folder cannot be read). Only
// names as ErrorDetailsFileName makes them count, and none whose number has
// no int past it.
int NumberPastFolder()
{
    constexpr std::string_view kStart = "Error Details ";
    int past = 1;
    std::error_code error;
    for (std::filesystem::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        int number = 0;
        if (!name.starts_with(kStart)
            || std::from_chars(name.data() + kStart.size(), name.data() + name.size(), number).ec != std::errc()
            || number == INT_MAX || ErrorDetailsFileName(number) != name)
            continue;
        past = std::max(past, number + 1);
    }
    return past;
}

} // namespace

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
    CKOutputFile file;
    std::string fileName;
    bool written = false;
    // A name that another file took after it was given out stays that
    // file's; the details go under the next number.
    for (int attempt = 0; attempt < kNameAttempts && !written; ++attempt) {
        fileName = ErrorDetailsFileName(TakeErrorDetailsFileNumber());
        written = error.WriteToFile(file, fileName);
        if (!written && !NameTaken(fileName))
            break;
    }
    lines.clear();
    AddLine(written ? L"Error details written to the file:" : L"Error details could not be written to the file:");
    AddLine(CKUtf8::Decode(fileName));
    if (written)
        return;
    // A failure without a message of its own holds only the cause line.
    const CKError cause = file.Failure(nullptr);
    if (cause.HasMessage())
        AddLine(cause.GetMessage());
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
    return std::max(errorDetailsFileNumber.load(), NumberPastFolder());
}

int CKErrorDlg::TakeErrorDetailsFileNumber()
{
    const int pastFolder = NumberPastFolder();
    int next = errorDetailsFileNumber.load();
    while (!errorDetailsFileNumber.compare_exchange_weak(next, std::max(next, pastFolder) + 1)) {
    }
    return std::max(next, pastFolder);
}
