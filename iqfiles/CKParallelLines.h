#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKLineReader.h"

// Parses the lines of a large text file on a few threads at once
// (CKParallelJobs). The file from a given offset on is shared out in byte
// ranges of whole lines (see CKLineReader); each range is parsed into its own
// Part, and the parts come back in file order for the caller to join. A
// range's error (an over-long line, an allocation failure) is rethrown after
// every thread has finished: the error of the earliest range, as a reading
// from start to end would meet it. Small files are parsed on the calling
// thread alone.
class CKParallelLines
{
public:
    // parseLines(CKLineReader& lines, Part& part) reads the lines of one range;
    // it runs on several threads at once and must only write to its own part.
    template <class Part, class ParseLines>
    static std::vector<Part> Parse(const CKInputFile& file, const char* what, int64_t start, ParseLines parseLines)
    {
        const std::vector<Range> ranges = Split(start, file.Size());
        std::vector<Part> parts(ranges.size());
        RunEach(file, what, ranges, [&](CKLineReader& lines, size_t i) { parseLines(lines, parts[i]); });
        return parts;
    }

private:
    struct Range
    {
        int64_t from;
        int64_t to;
    };

    // Ranges of about equal size from start to the end of a file of size bytes;
    // the last one runs to the end of the file whatever its size then.
    static std::vector<Range> Split(int64_t start, int64_t size);
    // Runs job(lines, i) for every range i, lines set to that range.
    static void RunEach(const CKInputFile& file, const char* what, const std::vector<Range>& ranges,
                        const std::function<void(CKLineReader&, size_t)>& job);
};
