#include "iqfiles/CKParallelLines.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

namespace {

// Ranges of about this size: large enough that starting one costs little,
// small enough that the threads finish close together.
constexpr int64_t rangeBytes = 1 << 20;
constexpr unsigned maxThreads = 8;

size_t ThreadCount(size_t ranges)
{
    return std::min<size_t>({ std::max(std::thread::hardware_concurrency(), 1u), maxThreads, ranges });
}

} // namespace

std::vector<CKParallelLines::Range> CKParallelLines::Split(int64_t start, int64_t size)
{
    const int64_t bytes = std::max<int64_t>(size - start, 0);
    const int64_t count = std::max<int64_t>(bytes / rangeBytes, 1);
    std::vector<Range> ranges;
    ranges.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i)
        ranges.push_back({ start + bytes * i / count, start + bytes * (i + 1) / count });
    ranges.back().to = CKLineReader::toEnd;
    return ranges;
}

void CKParallelLines::RunEach(const CKInputFile& file, const char* what, const std::vector<Range>& ranges,
                              const std::function<void(CKLineReader&, size_t)>& job)
{
    std::vector<std::exception_ptr> errors(ranges.size());
    std::atomic<size_t> next = 0;
    std::atomic<bool> failed = false;
    // Ranges are taken in file order, each taken one is parsed, and none is
    // taken after an error: every range before a failed one has been parsed,
    // so the first error found below is the first in the file.
    const auto work = [&](CKLineReader& lines) {
        while (!failed) {
            const size_t i = next++;
            if (i >= ranges.size())
                return;
            try {
                lines.SetRange(ranges[i].from, ranges[i].to);
                job(lines, i);
            } catch (...) {
                errors[i] = std::current_exception();
                failed = true;
            }
        }
    };
    // Each thread keeps one reader (and its buffer) for all its ranges.
    const size_t threadCount = ThreadCount(ranges.size());
    std::vector<std::unique_ptr<CKLineReader>> readers;
    for (size_t t = 0; t < threadCount; ++t)
        readers.push_back(std::make_unique<CKLineReader>(file, what, 0, 0));
    std::vector<std::thread> threads;
    threads.reserve(threadCount);
    for (size_t t = 1; t < threadCount; ++t) {
        try {
            threads.emplace_back(work, std::ref(*readers[t]));
        } catch (const std::system_error&) {
            break; // no more threads to be had: those running take all the ranges
        }
    }
    work(*readers[0]);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}
