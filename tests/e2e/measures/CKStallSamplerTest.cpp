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

double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A stall is reported from the beat before it to the beat that ended it,
// and the threads that ran are counted over the stall alone, also when
// sampling it takes longer than the stall lasts: here the watched thread
// blocks the signal that asks for its stack, so the scan waits for it in
// vain for its whole 100 ms while the stall ends about 30 ms after its
// detection. The bounds come from this thread's own clock readings around
// the beats, so that a preemption of this thread lengthens the stall and
// its bounds alike. The test runs alone (see CMakeLists.txt): the watcher
// runs at the lowest priority and looks only when a core is free.
TEST(CKStallSampler, ReportsTheStallItselfNotTheTimeItsSampleTook)
{
    constexpr double kScanWaitMs = 100.0;
    // The report prints six digits: 0.0001 ms at these lengths.
    constexpr double kPrintedMs = 0.001;
    sigset_t stackSignal;
    sigemptyset(&stackSignal);
    sigaddset(&stackSignal, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &stackSignal, nullptr);
    CKStallSampler sampler(30ms);
    const auto beforeFirstBeat = Clock::now();
    sampler.SetWatching(true);
    const auto afterFirstBeat = Clock::now();
    std::this_thread::sleep_for(60ms);
    const auto beforeSecondBeat = Clock::now();
    sampler.Beat();
    const auto afterSecondBeat = Clock::now();
    sampler.SetWatching(false);
    sampler.Finish();
    pthread_sigmask(SIG_UNBLOCK, &stackSignal, nullptr);

    const std::string report = sampler.Report();
    const double stallMs = ReportedMs(report, "GUI thread stalled ([0-9.]+) ms");
    EXPECT_GE(stallMs, MsBetween(afterFirstBeat, beforeSecondBeat) - kPrintedMs) << report;
    EXPECT_LE(stallMs, MsBetween(beforeFirstBeat, afterSecondBeat) + kPrintedMs) << report;
    const double windowMs = ReportedMs(report, "in the ([0-9.]+) ms from its detection");
    EXPECT_GT(windowMs, 0.0) << report;
    EXPECT_LT(windowMs, kScanWaitMs) << report;
}

} // namespace
