#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Aborts the test program when the object lives longer than its limit, so
// that a test that hangs (on a thread, a socket or a lock) fails instead of
// blocking the run.
class CKWatchdog
{
public:
    explicit CKWatchdog(int seconds, std::string what = "test");
    ~CKWatchdog();
    CKWatchdog(const CKWatchdog&) = delete;
    CKWatchdog& operator=(const CKWatchdog&) = delete;

private:
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::thread thread;
};
