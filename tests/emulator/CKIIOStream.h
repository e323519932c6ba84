#pragma once

#include <cstddef>
#include <string>

// Buffered line and byte I/O over one connected socket of the emulator. The
// socket stays owned by the caller.
class CKIIOStream
{
public:
    // The longest command line taken, without its '\n'. The protocol's
    // commands are a verb with a few names and numbers, a few hundred bytes
    // at most (libiio builds them in 1 KiB); long values travel as a
    // payload after the line.
    static constexpr size_t kMaxLineBytes = 4096;

    explicit CKIIOStream(int fd) : fd(fd) {}

    // One line without its '\n' (and without a trailing '\r'); false at end of
    // file, on an error, and for a line longer than kMaxLineBytes, which is
    // refused as soon as that many bytes came without a '\n'.
    bool ReadLine(std::string& line);
    // Exactly count bytes; false when the peer closes first.
    bool ReadExact(size_t count, std::string& bytes);
    bool Write(const void* data, size_t count);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

private:
    // Receives more bytes after the unconsumed ones; false at end of file
    // or on an error.
    bool Fill();

    int fd;
    std::string pending;   // received bytes; those before head are consumed
    size_t head = 0;
};
