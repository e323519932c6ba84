#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/IMainWindowSink.h"

// A main-window sink for tests: records every message posted to the main
// window, from any thread, and installs itself for its lifetime.
class CKRecordingMainWindowSink
{
public:
    CKRecordingMainWindowSink();
    ~CKRecordingMainWindowSink();
    CKRecordingMainWindowSink(const CKRecordingMainWindowSink&) = delete;
    CKRecordingMainWindowSink& operator=(const CKRecordingMainWindowSink&) = delete;

    std::vector<CWMainWindowMessage> Messages() const;
    // Waits up to limit until the messages satisfy the condition; true when they do.
    bool WaitFor(const std::function<bool(const std::vector<CWMainWindowMessage>&)>& condition,
        std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    class Recorder;
    std::shared_ptr<Recorder> recorder;
    std::shared_ptr<IMainWindowSink> previous;
};
