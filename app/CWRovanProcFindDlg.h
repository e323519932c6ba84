#pragma once

#include <memory>
#include <optional>
#include <string>

// What the Find a Signal dialog shows when it opens; a value not read leaves
// what the control showed.
struct CKRovanProcFindForm {
    std::optional<bool> on;
    std::optional<std::wstring> fileName;

    bool operator==(const CKRovanProcFindForm& other) const = default;
};

// The Find a Signal dialog's window as its owner drives it; calls return at once.
class IRovanProcFindView
{
public:
    virtual ~IRovanProcFindView() = default;
    virtual void ShowForm(const CKRovanProcFindForm& form) = 0;
    virtual void HideDialog() = 0;
    virtual void EnableDialog() = 0;
};

struct CWRovanThreadRegistry;

// The Find a Signal dialog's logic, on the user-interface manager thread:
// the engine's find-signal switch and the data manager's reference file.
class CWRovanProcFindDlg
{
public:
    struct ApplyValues {
        bool on = false;
        std::wstring fileName;
    };

    // The engine and data manager threads are taken from the registry when
    // needed; it is borrowed.
    explicit CWRovanProcFindDlg(const CWRovanThreadRegistry& registry);

    void SetView(std::shared_ptr<IRovanProcFindView> newView) { view = std::move(newView); }

    // The dialog is being shown: the engine's switch, then the data manager's
    // file name (a name only when one comes back).
    void OnShowWindow();
    // Sends the switch to the engine, then, only when it is on, the file name
    // (at most 259 characters) to the data manager; then hides the dialog.
    // After an error the dialog stays open.
    void OnApplyButton(const ApplyValues& values);

    static constexpr size_t kMaxFileName = 259;

private:
    const CWRovanThreadRegistry& registry;
    std::shared_ptr<IRovanProcFindView> view;
};
