#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Ends the test program when a test hangs: if the watchdog is still alive
// after its limit, it prints which test hung and aborts, so that a deadlock
// fails the run instead of blocking it. Hold one in every test that involves
// threads.
class CKWatchdog
{
public:
    explicit CKWatchdog(std::chrono::seconds limit = std::chrono::seconds(60));
    explicit CKWatchdog(int limitSeconds)
        : CKWatchdog(std::chrono::seconds(limitSeconds))
    {
    }
    ~CKWatchdog();
    CKWatchdog(const CKWatchdog&) = delete;
    CKWatchdog& operator=(const CKWatchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable disarmed;
    bool done = false;
    std::thread watcher;
};
