#include "tests/e2e/measures/CKStallSampler.h"

#include <gtest/gtest.h>

#include <regex>
#include <signal.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

double ReportedMs(const std::string& report, const char* pattern)
{
    std::smatch match;
    if (!std::regex_search(report, match, std::regex(pattern)))
        return -1.0;
    return std::stod(match[1].str());
}

// A stall is reported from the beat before it to the beat that ended it,
// and the threads that ran are counted over the stall alone, also when
// sampling it takes longer than the stall lasts: here the watched thread
// blocks the signal that asks for its stack, so the scan waits for it in
// vain for 100 ms while the stall ends 30 ms after its detection.
TEST(CKStallSampler, ReportsTheStallItselfNotTheTimeItsSampleTook)
{
    sigset_t stackSignal;
    sigemptyset(&stackSignal);
    sigaddset(&stackSignal, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &stackSignal, nullptr);
    CKStallSampler sampler(30ms);
    sampler.SetWatching(true);
    sampler.Beat();
    const auto start = Clock::now();
    std::this_thread::sleep_for(60ms);
    const double stalledMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sampler.Beat();
    sampler.Finish();
    pthread_sigmask(SIG_UNBLOCK, &stackSignal, nullptr);

    const std::string report = sampler.Report();
    EXPECT_NEAR(ReportedMs(report, "GUI thread stalled ([0-9.]+) ms"), stalledMs, 1.0) << report;
    const double windowMs = ReportedMs(report, "in the ([0-9.]+) ms from its detection");
    EXPECT_GT(windowMs, 0.0) << report;
    EXPECT_LT(windowMs, stalledMs - 30.0 + 40.0) << report;
}

} // namespace
