#include "iqfiles/CKParallelLines.h"

#include <algorithm>
#include <memory>

#include "iqfiles/CKParallelJobs.h"

namespace {

// Ranges of about this size: large enough that starting one costs little,
// small enough that the threads finish close together.
constexpr int64_t rangeBytes = 1 << 20;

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
    // Each worker keeps one reader (and its buffer) for all its ranges.
    std::vector<std::unique_ptr<CKLineReader>> readers(CKParallelJobs::WorkerCount(ranges.size()));
    for (std::unique_ptr<CKLineReader>& reader : readers)
        reader = std::make_unique<CKLineReader>(file, what, 0, 0);
    CKParallelJobs::Run(ranges.size(), readers.size(), [&](size_t worker, size_t i) {
        CKLineReader& lines = *readers[worker];
        lines.SetRange(ranges[i].from, ranges[i].to);
        job(lines, i);
    });
}
