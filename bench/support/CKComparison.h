#pragma once

#include <functional>
#include <string>
#include <vector>

// Our code and a reference doing the same work, timed the same way in one
// process: after both are warm, rounds of alternating batches (ours first in
// even rounds, the reference first in odd ones), each batch long enough for
// the clock; the figure is the median over the rounds of each round's ratio,
// with its spread (the quartiles of the per-round ratios). The outputs are
// compared before anything is timed.
class CKComparison
{
public:
    using Work = std::function<void()>;

    struct Result {
        std::string name;
        std::string reference;
        double oursSeconds = 0.0; // per call, median over the rounds
        double referenceSeconds = 0.0;
        // The figure: reference / ours for a speed-up, ours / reference for
        // an overhead; median, first and third quartile over the rounds.
        double median = 0.0;
        double lowQuartile = 0.0;
        double highQuartile = 0.0;
        bool speedUp = true;
        double target = 0.0; // speed-up at least, overhead at most; 0: none
        double outputError = 0.0; // largest |ours - reference| / largest |reference|
        bool Met() const { return target <= 0.0 || (speedUp ? median >= target : median <= target); }
    };

    // Glibc gives large blocks back to the system when they are freed, so
    // every call that allocates large temporaries page-faults them afresh;
    // keeping them in the heap gives both sides a warm allocator, so that
    // the figures compare the work, not the faults of fresh memory.
    static void KeepAllocatorWarm();

    // The clock of the timing. Wall time, or this process's CPU time (user
    // and system, all threads): on a shared, busy machine the latter leaves
    // out the time the scheduler gives to other processes, and equals wall
    // time for work that runs on one thread without waiting, as ours and
    // numpy's computations do. Work that waits (files, network) or whose
    // speed comes from threads needs wall time.
    enum class Clock { wall, processCPU };

    explicit CKComparison(std::string title, Clock clock = Clock::wall);

    // Checks the outputs (float arrays; complex values as pairs; the
    // reference may be shorter, then the first values of ours are
    // compared), then times the two. A relative difference above
    // 'tolerance' is a failure of the benchmark.
    void SpeedUp(const std::string& name, const Work& ours, const std::vector<float>& oursOutput,
        const std::string& reference, const Work& theirs, const std::vector<float>& theirsOutput,
        double atLeast, double tolerance);
    void Overhead(const std::string& name, const Work& ours, const std::vector<float>& oursOutput,
        const std::string& reference, const Work& theirs, const std::vector<float>& theirsOutput,
        double atMost, double tolerance);

    void SetRounds(int n) { rounds = n; }
    // Only work whose name contains this text is compared (all when empty):
    // the benchmark's first command-line argument.
    static void SetFilter(std::string text) { filter = std::move(text); }
    // Prints the table; false when an output differed.
    bool Print() const;

private:
    // Runs a batch of calls; seconds per call.
    using Batch = std::function<double(int calls)>;
    Batch Timed(const Work& work) const;
    void Add(Result result, const Batch& ours, const std::vector<float>& oursOutput, const Batch& theirs,
        const std::vector<float>& theirsOutput, double tolerance);

    static inline std::string filter;
    std::string title;
    Clock clock;
    int rounds = 15;
    bool outputsAgree = true;
    std::vector<Result> results;
};
