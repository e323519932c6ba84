#include "iqfiles/CKLineReader.h"

#include <cstring>

#include "core/CKError.h"
#include "iqfiles/CKInputFile.h"

namespace {
constexpr size_t chunk = 1 << 20;
}

CKLineReader::CKLineReader(const CKInputFile& file, const char* what) : file(file), what(what)
{
    buffer.resize(chunk + maxLineLength + 1);
}

void CKLineReader::Rewind()
{
    begin = end = 0;
    fileOffset = 0;
    atEnd = false;
}

// Moves the unread rest to the front and reads more after it.
bool CKLineReader::Fill()
{
    if (atEnd)
        return false;
    if (begin > 0) {
        std::memmove(buffer.data(), buffer.data() + begin, end - begin);
        end -= begin;
        begin = 0;
    }
    const size_t got = file.ReadAt(fileOffset, buffer.data() + end, buffer.size() - end);
    fileOffset += static_cast<long long>(got);
    end += got;
    if (got == 0)
        atEnd = true;
    return got > 0;
}

bool CKLineReader::Next(std::string_view& line)
{
    size_t searched = begin;
    for (;;) {
        const void* found = std::memchr(buffer.data() + searched, '\n', end - searched);
        if (found != nullptr) {
            const size_t lineEnd = static_cast<size_t>(static_cast<const char*>(found) - buffer.data());
            if (lineEnd - begin > maxLineLength)
                throw CKError(("Line too long in " + what + ".").c_str());
            line = std::string_view(buffer.data() + begin, lineEnd - begin);
            begin = lineEnd + 1;
            break;
        }
        if (end - begin > maxLineLength)
            throw CKError(("Line too long in " + what + ".").c_str());
        searched = end - begin;
        if (!Fill()) {
            if (begin == end)
                return false;
            line = std::string_view(buffer.data() + begin, end - begin);
            begin = end;
            break;
        }
    }
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}
