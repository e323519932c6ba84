#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A regular file opened for reading by its UTF-8 name, read at 64-bit
// offsets. Closed by the destructor.
class CKInputFile
{
public:
    // What tells two states of a file apart: which file it is (device and
    // inode: a file replaced by another of the same size and time is another
    // file), its size, and its modification and change times (the change time
    // moves with every write, even one that sets the old modification time
    // back).
    struct Stamp
    {
        int64_t size = -1;
        int64_t modifiedNs = 0;
        int64_t changedNs = 0;
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Stamp&) const = default;
    };

    CKInputFile() = default;
    ~CKInputFile() { Close(); }
    CKInputFile(const CKInputFile&) = delete;
    CKInputFile& operator=(const CKInputFile&) = delete;

    // False when the name does not open or is not a regular file. Opening
    // never waits: a FIFO or a device is refused without being read.
    bool Open(const std::string& utf8Name);
    void Close();
    bool IsOpen() const { return fd >= 0; }

    int64_t Size() const;
    Stamp GetStamp() const;

    // Reads up to bytes at offset; returns the number read (fewer only at the
    // end of the file or on a read error).
    size_t ReadAt(int64_t offset, void* destination, size_t bytes) const;

    // The stamp of a named file; size -1 when it cannot be examined.
    static Stamp StampOf(const std::string& utf8Name);

private:
    int fd = -1;
};
