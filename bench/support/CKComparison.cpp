/*
 * Times our work against a reference in one process. Add first checks that the outputs agree and
 * skips timing when they differ. It then sizes each side's batch to about kBatchSeconds and runs
 * alternating rounds, keeping each round's ratio. SpeedUp and Overhead only set a Result's
 * direction and target before calling Add, and Timed turns a Work into a batch timer on the
 * object's clock. Results collect until Print writes the table.
 */
#include "bench/support/CKComparison.h"

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/support/CKBenchStats.h"

namespace {

double Seconds(CKComparison::Clock clock)
{
    timespec now {};
    // The monotonic clock stands for wall time, so a change of the system clock cannot skew a
    // batch.
    clock_gettime(clock == CKComparison::Clock::wall ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Each batch runs at least this long, so the clock's resolution and the
// call of the timer do not count.
constexpr double kBatchSeconds = 0.02;

// Calls needed for a batch of kBatchSeconds, after a few warm-up calls.
template <class Batch> int BatchCalls(const Batch& batch)
{
    // The loop makes at least two more calls and goes on until the fastest call times the count
    // reaches twice kBatchSeconds. For 1 ms calls that is 40 calls in all, then ceil(0.02 / 0.001)
    // = 20 calls per batch.
    double seconds = batch(1);
    for (int i = 0; i < 2 || seconds * (i + 1) < 2 * kBatchSeconds; i++)
        seconds = std::min(seconds, batch(1));
    // The 1e-9 floor keeps a call that read as zero seconds from dividing by zero.
    return std::max(1, static_cast<int>(std::ceil(kBatchSeconds / std::max(seconds, 1e-9))));
}

// Both empty: work without an output to compare (a memory copy).
double OutputError(const std::vector<float>& ours, const std::vector<float>& theirs)
{
    if (ours.empty() && theirs.empty())
        return 0.0;
    // Only the reference may be shorter; a longer reference, or one empty while ours is not,
    // counts as an infinite error.
    if (theirs.empty() || ours.size() < theirs.size())
        return INFINITY;
    double largest = 0.0, difference = 0.0;
    for (std::size_t i = 0; i < theirs.size(); i++) {
        if (!std::isfinite(ours[i]) || !std::isfinite(theirs[i]))
            return INFINITY;
        largest = std::max(largest, std::fabs(static_cast<double>(theirs[i])));
        difference = std::max(difference, std::fabs(static_cast<double>(ours[i]) - theirs[i]));
    }
    // The error is relative to the largest reference magnitude, for example 0.002 / 4 = 5e-4. An
    // all-zero reference leaves the absolute difference.
    return largest > 0.0 ? difference / largest : difference;
}

} // namespace

void CKComparison::KeepAllocatorWarm()
{
    // Blocks under 32 MiB come from the heap rather than from mmap, and up to 1 GiB of free heap
    // top is kept rather than trimmed.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

CKComparison::Batch CKComparison::Timed(const Work& work) const
{
    // The lambda captures copies of work and the clock, so the batch does not depend on the
    // caller's objects.
    return [work, c = clock](int calls) {
        const double start = Seconds(c);
        for (int i = 0; i < calls; i++)
            work();
        return (Seconds(c) - start) / calls;
    };
}

CKComparison::CKComparison(std::string newTitle, Clock newClock)
    : title(std::move(newTitle))
    , clock(newClock)
{
}

void CKComparison::SpeedUp(const std::string& name, const Work& ours, const std::vector<float>& oursOutput,
    const std::string& reference, const Work& theirs, const std::vector<float>& theirsOutput, double atLeast,
    double tolerance)
{
    Result result;
    result.name = name;
    result.reference = reference;
    result.speedUp = true;
    result.target = atLeast;
    Add(result, Timed(ours), oursOutput, Timed(theirs), theirsOutput, tolerance);
}

void CKComparison::Overhead(const std::string& name, const Work& ours, const std::vector<float>& oursOutput,
    const std::string& reference, const Work& theirs, const std::vector<float>& theirsOutput, double atMost,
    double tolerance)
{
    Result result;
    result.name = name;
    result.reference = reference;
    result.speedUp = false;
    result.target = atMost;
    Add(result, Timed(ours), oursOutput, Timed(theirs), theirsOutput, tolerance);
}

void CKComparison::Add(Result result, const Batch& ours, const std::vector<float>& oursOutput, const Batch& theirs,
    const std::vector<float>& theirsOutput, double tolerance)
{
    // An empty filter is found at position 0 in every name, so all work passes.
    if (result.name.find(filter) == std::string::npos)
        return;
    result.outputError = OutputError(oursOutput, theirsOutput);
    // The negated test also rejects a NaN tolerance.
    if (!(result.outputError <= tolerance)) {
        std::printf("%s: OUTPUT DIFFERS from %s (%.3g of the largest value, allowed %.3g); not timed\n",
            result.name.c_str(), result.reference.c_str(), result.outputError, tolerance);
        std::fflush(stdout);
        outputsAgree = false;
        // The result is stored with oursSeconds left at 0, which Print takes as the mark of
        // differing outputs.
        results.push_back(result);
        return;
    }
    const int oursCalls = BatchCalls(ours);
    const int theirsCalls = BatchCalls(theirs);
    std::vector<double> oursTimes, theirsTimes, ratios;
    for (int round = 0; round < rounds; round++) {
        double o, t;
        // Swapping which side runs first each round keeps order effects from always favouring one
        // side.
        if (round % 2 == 0) {
            o = ours(oursCalls);
            t = theirs(theirsCalls);
        } else {
            t = theirs(theirsCalls);
            o = ours(oursCalls);
        }
        oursTimes.push_back(o);
        theirsTimes.push_back(t);
        // Each ratio pairs two times taken side by side; above 1 means ours is faster for a
        // speed-up and slower for an overhead.
        ratios.push_back(result.speedUp ? t / o : o / t);
    }
    // With the default 15 rounds, the 0.5 quantile is sorted element 7.
    result.oursSeconds = Quantile(oursTimes, 0.5);
    result.referenceSeconds = Quantile(theirsTimes, 0.5);
    result.median = Quantile(ratios, 0.5);
    result.lowQuartile = Quantile(ratios, 0.25);
    result.highQuartile = Quantile(ratios, 0.75);
    std::printf("  %-44s %.4g / %.4g ms -> %.3f\n", result.name.c_str(), result.oursSeconds * 1e3,
        result.referenceSeconds * 1e3, result.median);
    std::fflush(stdout);
    results.push_back(result);
}

bool CKComparison::Print() const
{
    std::printf("\n%s; %s\n", title.c_str(), clock == Clock::wall ? "wall time" : "process CPU time");
    std::printf("%-44s %10s %10s  %-26s %-16s %-8s %s\n", "work", "ours ms", "ref ms", "reference",
        "median [quartiles]", "target", "output diff");
    for (const Result& r : results) {
        if (r.oursSeconds <= 0.0) {
            std::printf("%-44s %10s %10s  %-26s %-16s %-8s %.2g  OUTPUT DIFFERS\n", r.name.c_str(), "-", "-",
                r.reference.c_str(), "-", "-", r.outputError);
            continue;
        }
        char figure[64], target[32];
        std::snprintf(figure, sizeof figure, "%.2f [%.2f %.2f]", r.median, r.lowQuartile, r.highQuartile);
        // A target of 0 or less means none, so no verdict is printed.
        if (r.target > 0.0)
            std::snprintf(target, sizeof target, "%s%.2f", r.speedUp ? ">=" : "<=", r.target);
        else
            std::snprintf(target, sizeof target, "-");
        std::printf("%-44s %10.4g %10.4g  %-26s %-16s %-8s %.1e  %s\n", r.name.c_str(), r.oursSeconds * 1e3,
            r.referenceSeconds * 1e3, r.reference.c_str(), figure, target, r.outputError,
            r.target <= 0.0 ? "" : r.Met() ? "met" : "MISSED");
    }
    std::fflush(stdout);
    // This is false once any Add found differing outputs, even though the other rows still print.
    return outputsAgree;
}
