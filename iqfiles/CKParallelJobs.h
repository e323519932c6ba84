#pragma once

#include <cstddef>
#include <functional>

// Runs a number of independent jobs on a few threads at once, for the work on
// large files that a single core would make slow: parsing the ranges of a
// text file, and filling a freshly allocated array (whose first touch costs
// more than the copy itself). The threads take the next job as they finish
// one, so a thread that the machine holds up delays the others little.
class CKParallelJobs
{
public:
    // How many workers suit count jobs: at most one per job and a few in all.
    static size_t WorkerCount(size_t count);

    // Calls job(worker, i) for every i from 0 to count - 1, with workers
    // threads (the calling thread is worker 0); worker tells a job which
    // worker's own state it may use. Returns when all jobs have finished. A
    // job's exception is rethrown here: that of the job with the lowest i.
    // Jobs are begun in order and none is begun after one has failed, so every
    // job before the failed one has run.
    static void Run(size_t count, size_t workers, const std::function<void(size_t worker, size_t i)>& job);
};
