/*
 * Runs count independent jobs on a few threads. Workers take job indices from a shared atomic
 * counter, with the calling thread acting as worker 0. After the first failure, no worker takes
 * another index. Once all threads have joined, the exception of the lowest-index failed job is
 * rethrown.
 */
#include "iqfiles/CKParallelJobs.h"

#include "core/CKThreadName.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <string>
#include <thread>
#include <vector>

namespace {
// The machine is shared with the rest of the program: a few threads suffice.
constexpr unsigned maxWorkers = 8;
} // namespace

size_t CKParallelJobs::WorkerCount(size_t count)
{
    // Example: 16 hardware threads and 3 jobs give 3 workers; 0 jobs still give 1; a hardware
    // count of 0 counts as 1.
    return std::min<size_t>({ std::max(std::thread::hardware_concurrency(), 1u), maxWorkers, std::max<size_t>(count, 1) });
}

void CKParallelJobs::Run(size_t count, size_t workers, const std::function<void(size_t worker, size_t i)>& job)
{
    std::vector<std::exception_ptr> errors(count);
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    const auto work = [&](size_t worker) {
        while (!failed) {
            const size_t i = next++;
            if (i >= count)
                return;
            try {
                job(worker, i);
            } catch (...) {
                // Each index is taken by exactly one worker, so each entry of errors has a single
                // writer and needs no lock.
                errors[i] = std::current_exception();
                failed = true;
            }
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    for (size_t worker = 1; worker < workers; ++worker) {
        try {
            threads.emplace_back([&work, worker] {
                CKThreadName::SetOwn("filejob" + std::to_string(worker));
                work(worker);
            });
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running take all the jobs
        }
    }
    work(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}
