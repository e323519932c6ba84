#include "tests/support/CKWatchdog.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

CKWatchdog::CKWatchdog(int seconds, std::string what)
{
    thread = std::thread([this, seconds, what = std::move(what)] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::seconds(seconds), [this] { return finished; })) {
            std::fprintf(stderr, "Watchdog: %s still running after %d s; aborting.\n", what.c_str(), seconds);
            std::abort();
        }
    });
}

CKWatchdog::~CKWatchdog()
{
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    thread.join();
}
