#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/CKError.h"
#include "core/IErrorPresenter.h"

class CWQtGuiDispatcher;
class QDialog;

// Shows errors and message boxes handed over from any thread without making
// any thread wait on another. On the GUI thread a report is shown modally at
// once. A worker's report is queued and the call returns at once; the GUI
// thread then shows the queued reports one application-modal window at a
// time, in order. A report identical to one waiting or on screen (same thread,
// same content) is folded into it and only counted. After the user closes one,
// the next waits kPauseAfterClose: whatever a run keeps reporting, the user
// can always reach Stop, the plot windows' menus and File > Exit.
//
// Create it on the GUI thread once the QApplication exists and install it with
// CKErrorDlg::SetPresenter. In test mode it records reports instead of showing them.
class CWErrorPresenter : public IErrorPresenter, public std::enable_shared_from_this<CWErrorPresenter>
{
public:
    static constexpr std::chrono::milliseconds kPauseAfterClose { 1500 };

    CWErrorPresenter();
    ~CWErrorPresenter() override;

    struct Report {
        enum class Kind { Error, MessageBox } kind;
        CKError error;
        int messageType = 0;
        std::wstring text;
        std::thread::id thread;

        bool operator==(const Report& other) const = default;
    };

    void ShowError(CKError error) override;
    void ShowMessageBox(int type, std::wstring text) override;

    void SetTestMode(bool record);
    std::vector<Report> Recorded() const;
    // How many reports were folded into one already waiting or shown.
    int FoldedCount() const;

    // The message box of a CKMessageBox: caption and icon by type, OK only, on top.
    static QDialog* MakeMessageBox(int type, const std::wstring& text);

private:
    void Present(Report report);
    void Enqueue(Report report);
    void ShowNext();
    // Calls ShowNext once the pause after a close is over.
    void ShowNextAfterPause(std::chrono::steady_clock::duration left);
    void OnClosed();
    static QDialog* MakeWindow(const Report& report);
    static bool OnGuiThread();

    // Hands a worker's report over to the GUI thread under a lock of its own.
    std::unique_ptr<CWQtGuiDispatcher> toGui;
    mutable std::mutex mutex;
    std::deque<Report> waiting;
    std::optional<Report> onScreen;
    std::chrono::steady_clock::time_point pauseEnds;
    bool wakeScheduled = false;
    bool testMode = false;
    std::vector<Report> recorded;
    int folded = 0;
};
