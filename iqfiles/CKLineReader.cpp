#include "iqfiles/CKLineReader.h"

#include <algorithm>
#include <cstring>

#include "core/CKError.h"
#include "iqfiles/CKInputFile.h"

namespace {
// Pieces of 256 KB stay in a core's own cache while their lines are parsed.
constexpr size_t chunk = 1 << 18;
constexpr size_t bufferSize = chunk + CKLineReader::maxLineLength + 1;
} // namespace

CKLineReader::CKLineReader(const CKInputFile& file, const char* what, int64_t from, int64_t to)
    : file(file), what(what), from(from), to(to), buffer(std::make_unique_for_overwrite<char[]>(bufferSize))
{
    Rewind();
}

void CKLineReader::SetRange(int64_t rangeFrom, int64_t rangeTo)
{
    from = rangeFrom;
    to = rangeTo;
    Rewind();
}

void CKLineReader::Rewind()
{
    begin = end = 0;
    fileOffset = from > 0 ? from - 1 : 0;
    lineOffset = 0;
    atEnd = false;
    if (from > 0 && !SkipToLineStart()) {
        begin = end;
        atEnd = true;
    }
}

void CKLineReader::TooLong() const
{
    throw CKError(("Line too long in " + what + ".").c_str());
}

// As much as the buffer holds; for a range, up to the range's end, then a
// little at a time for the last line that runs past it, and never beyond the
// furthest that line can reach (it starts before the end and is not too long).
// While Next looks for the end of such a line at least one byte may be read,
// so an empty read is the end of the file.
size_t CKLineReader::ReadSize() const
{
    constexpr int64_t pastEnd = 4096;
    const int64_t space = static_cast<int64_t>(bufferSize - end);
    if (to == toEnd)
        return static_cast<size_t>(space);
    const int64_t furthest = to + static_cast<int64_t>(maxLineLength) + 1 - fileOffset;
    return static_cast<size_t>(std::clamp<int64_t>(std::min(std::max(to - fileOffset, pastEnd), furthest), 0, space));
}

// Moves the unread rest to the front and reads more after it.
bool CKLineReader::Fill()
{
    if (atEnd)
        return false;
    if (begin > 0) {
        std::memmove(buffer.get(), buffer.get() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    const size_t got = file.ReadAt(fileOffset, buffer.get() + end, ReadSize());
    fileOffset += static_cast<int64_t>(got);
    end += got;
    if (got == 0)
        atEnd = true;
    return got > 0;
}

bool CKLineReader::SkipToLineStart()
{
    // Reading starts one byte before the range: a line starts at from exactly
    // when that byte ends the line before.
    size_t skipped = 0;
    while (Fill()) {
        if (const void* found = std::memchr(buffer.get() + begin, '\n', end - begin)) {
            begin = static_cast<size_t>(static_cast<const char*>(found) - buffer.get()) + 1;
            return true;
        }
        skipped += end - begin;
        begin = end;
        if (skipped > maxLineLength + 1)
            return false;
    }
    return true;
}

bool CKLineReader::Next(std::string_view& line)
{
    if (to != toEnd && Offset() >= to)
        return false;
    lineOffset = Offset();
    size_t searched = begin;
    for (;;) {
        const void* found = std::memchr(buffer.get() + searched, '\n', end - searched);
        if (found != nullptr) {
            const size_t lineEnd = static_cast<size_t>(static_cast<const char*>(found) - buffer.get());
            if (lineEnd - begin > maxLineLength)
                TooLong();
            line = std::string_view(buffer.get() + begin, lineEnd - begin);
            begin = lineEnd + 1;
            break;
        }
        if (end - begin > maxLineLength)
            TooLong();
        searched = end - begin;
        if (!Fill()) {
            if (begin == end)
                return false;
            line = std::string_view(buffer.get() + begin, end - begin);
            begin = end;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}
