#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/CKError.h"
#include "iqfiles/CKParallelJobs.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKWatchdog.h"

using iqtest::ErrorOf;

namespace {

TEST(CKParallelJobs, RunsEveryJobOnceAndRethrowsTheEarliestJobsError)
{
    CKWatchdog watchdog;
    constexpr size_t count = 200;
    constexpr size_t workers = 4;
    std::vector<std::atomic<int>> runs(count);
    std::atomic<bool> workerInRange = true;
    CKParallelJobs::Run(count, workers, [&](size_t worker, size_t i) {
        workerInRange = workerInRange && worker < workers;
        ++runs[i];
    });
    EXPECT_TRUE(workerInRange);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(runs[i], 1) << i;

    // Job 120 fails first in time, job 50 later: the error of job 50 comes
    // back, as a run in order would meet it, and every job before it has run.
    for (std::atomic<int>& run : runs)
        run = 0;
    EXPECT_EQ(ErrorOf([&] {
                  CKParallelJobs::Run(count, workers, [&](size_t, size_t i) {
                      ++runs[i];
                      if (i == 50) {
                          std::this_thread::sleep_for(std::chrono::milliseconds(100));
                          throw CKError("job 50");
                      }
                      if (i == 120)
                          throw CKError("job 120");
                  });
              }),
              "job 50");
    for (size_t i = 0; i <= 50; ++i)
        EXPECT_EQ(runs[i], 1) << i;
    EXPECT_EQ(runs[120], 1);
}

} // namespace
