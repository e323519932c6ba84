#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/IRovanWindowState.h"

// One modeless window of the user-interface manager: its owner (the logic,
// used only on the manager's thread), what the manager knows of its view on
// the GUI thread, and how it is shown, on the manager's thread: read the
// values from the owning threads, then show. With a state, the manager
// calls show only while the window is hidden and raises it otherwise; an
// owner that keeps track of that itself (the property sheets) comes
// without a state.
struct CWRovanUIMgrWindow {
    int dialogType = 0;  // the UIMGR_DLG_ type that shows it
    std::shared_ptr<void> owner;
    std::shared_ptr<IRovanWindowState> state;
    std::function<void()> show;
};

// The Save Settings and Recall Settings file choosers, on the GUI thread. Both
// return at once; answer is later called on the GUI thread with the chosen
// full path, or with nothing when the user cancelled.
class IRovanSettingsFileView
{
public:
    using Answer = std::function<void(std::optional<std::string>)>;
    virtual ~IRovanSettingsFileView() = default;
    // A file to write, offering defaultName; overwriting asks first.
    virtual void AskSaveFileName(const std::string& defaultName, Answer answer) = 0;
    // An existing file to read.
    virtual void AskRecallFileName(const std::string& defaultName, Answer answer) = 0;
};
