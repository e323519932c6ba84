#pragma once

#include <memory>
#include <string>

class CWUIThread;

// The messages worker threads post to the main window (its WMU_ family).
enum : int {
    WMU_THREAD_READY = 2,           // thread: the thread whose loop has started
    WMU_BEGIN_SAVE_SETTINGS = 3,
    WMU_SAVE_SETTINGS_DONE = 4,     // thread: the member of the settings chain that finished
    WMU_BEGIN_RECALL_SETTINGS = 5,
    WMU_RECALL_SETTINGS_DONE = 6,   // thread: as for a save
    WMU_CLEAR_STATUS_TEXT = 9,
    WMU_STATUS_TEXT = 10,           // text into status pane `pane`
    WMU_ARRANGE_WINDOWS = 15,
};

// One posted main-window message. Everything travels by value, so the poster
// keeps nothing alive for the receiver.
struct CWMainWindowMessage {
    int message = 0;
    CWUIThread* thread = nullptr;
    int pane = 0;
    std::wstring text;

    bool operator==(const CWMainWindowMessage& other) const = default;
};

// Where worker threads post main-window messages. Posting never waits for the
// main window. The application installs an implementation that runs the
// main window's handler on the GUI thread; tests install a recorder.
class IMainWindowSink
{
public:
    virtual ~IMainWindowSink() = default;
    virtual void PostMessage(CWMainWindowMessage message) = 0;

    // Installs the process-wide sink (nullptr removes it). A post in flight
    // keeps the sink it found alive until it returns.
    static void Install(std::shared_ptr<IMainWindowSink> sink);
    static std::shared_ptr<IMainWindowSink> Installed();
    // Posts to the installed sink; without one the message is dropped.
    static void Post(CWMainWindowMessage message);
};
