#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/CKError.h"

class IErrorPresenter;

// The error dialog's content and buttons, without any window: the list lines
// shown for an error, "Show Details" and "Write to File". The Qt view
// (CWErrorDialog) shows these lines; CKErrorDlg::ShowError hands errors to
// the installed presenter, which decides how and when they are shown.
class CKErrorDlg
{
public:
    explicit CKErrorDlg(CKError shown);

    // Fills the list with the message lines ("No error information" without a message).
    void ShowMessage();
    // The message lines, then " ", "Call stack:" and one line per call-stack entry.
    void OnShowDetailsButton();
    // Writes "Error Details <n>.txt" in the current folder and says in the list
    // whether that worked; n is process-wide and advances either way. The
    // file is always a new one: n goes past every error-details file the
    // folder holds, and past a name taken while the file is being written.
    void OnWriteToFileButton();

    const std::vector<std::wstring>& GetLines() const { return lines; }
    const CKError& GetError() const { return error; }

    // Shows an error from any thread (see IErrorPresenter). Without a
    // presenter the error goes to the standard error stream. An error marked
    // as already shown is left out.
    static void ShowError(CKError e);
    // A null error shows an empty one ("No error information").
    static void ShowError(std::nullptr_t);

    // Installs the presenter (nullptr removes it). A caller that is handing
    // an error over keeps the presenter alive until its call returns.
    static void SetPresenter(std::shared_ptr<IErrorPresenter> newPresenter);
    static std::shared_ptr<IErrorPresenter> GetPresenter();

    // The number the next error-details file will carry: the process-wide
    // one (1 at program start), or the one past every error-details file in
    // the current folder where that is larger.
    static int PeekErrorDetailsFileNumber();

    static constexpr size_t kMaxLineLength = 1023;

private:
    void AddLine(std::wstring line);
    void AddSplitLines(const std::wstring& text);
    // Gives out the number of the next error-details file (as
    // PeekErrorDetailsFileNumber) and moves the process-wide one past it.
    static int TakeErrorDetailsFileNumber();

    CKError error;
    std::vector<std::wstring> lines;

    static std::atomic<int> errorDetailsFileNumber;
    static std::mutex presenterMutex;
    static std::shared_ptr<IErrorPresenter> presenter;
};
