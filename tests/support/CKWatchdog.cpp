/*
 * Starts a thread that waits up to the limit and aborts the process unless the destructor sets
 * done first. The destructor then joins that thread.
 */
#include "tests/support/CKWatchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string CurrentTestName()
{
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    return info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "(no test)";
}
}

CKWatchdog::CKWatchdog(std::chrono::seconds limit)
{
    // The name is taken at construction, so the message names the test that created the watchdog.
    watcher = std::thread([this, limit, name = CurrentTestName()] {
        std::unique_lock lock(mutex);
        if (!disarmed.wait_for(lock, limit, [this] { return done; })) {
            std::fprintf(stderr, "Watchdog: %s still running after %lld s; aborting.\n", name.c_str(),
                static_cast<long long>(limit.count()));
            std::fflush(stderr);
            std::abort();
        }
    });
}

CKWatchdog::~CKWatchdog()
{
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    disarmed.notify_all();
    watcher.join();
}
