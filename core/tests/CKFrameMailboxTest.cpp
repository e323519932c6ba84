#include "core/CKFrameMailbox.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/support/CKWatchdog.h"

namespace {

// An owner thread publishing frames while a view thread repaints on each
// notification: the view only ever moves to newer frames, ends on the last
// one, and never has more than one repaint outstanding.
TEST(CKFrameMailbox, OwnerAndViewOnTwoThreads)
{
    CKWatchdog watchdog;
    constexpr int kFrames = 20000;
    CKFrameMailbox<int> mailbox;
    std::mutex mutex;
    std::condition_variable notified;
    int outstanding = 0;
    int mostOutstanding = 0;

    std::thread view([&] {
        int last = 0;
        while (last != kFrames) {
            {
                std::unique_lock lock(mutex);
                notified.wait(lock, [&] { return outstanding > 0; });
                --outstanding;
            }
            if (const auto frame = mailbox.Take()) {
                EXPECT_GT(*frame, last);
                last = *frame;
            }
        }
    });
    for (int frame = 1; frame <= kFrames; ++frame) {
        if (mailbox.Put(frame)) {
            std::lock_guard lock(mutex);
            mostOutstanding = std::max(mostOutstanding, ++outstanding);
            notified.notify_one();
        }
    }
    view.join();
    EXPECT_EQ(mostOutstanding, 1);
}

} // namespace
