#pragma once

#include <cstddef>
#include <string>

// Buffered line and byte I/O over one connected socket of the emulator. The
// socket stays owned by the caller.
class CKIIOStream
{
public:
    explicit CKIIOStream(int fd) : fd(fd) {}

    // One line without its '\n' (and without a trailing '\r'); false at end of
    // file or on an error.
    bool ReadLine(std::string& line);
    // Exactly count bytes; false when the peer closes first.
    bool ReadExact(size_t count, std::string& bytes);
    bool Write(const void* data, size_t count);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

private:
    bool Fill();

    int fd;
    std::string pending;   // received bytes not consumed yet
};
