/*
 * Wraps a POSIX file descriptor. Open goes through CKRegularFile::Open; ReadAt uses pread, so each
 * read names its own offset and never moves a shared file position. Stamps come from fstat on the
 * open descriptor, or from stat on a name.
 */
#include "iqfiles/CKInputFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKRegularFile.h"

namespace {

// Times are given in nanoseconds: 12 seconds and 500 nanoseconds becomes 12000000500.
CKInputFile::Stamp StampFrom(const struct stat& info)
{
    return { static_cast<int64_t>(info.st_size),
             static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
             static_cast<int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec,
             static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino) };
}

} // namespace

bool CKInputFile::Open(const std::string& utf8Name)
{
    // Closing first means that reopening does not leave the earlier descriptor open.
    Close();
    fd = CKRegularFile::Open(utf8Name.c_str(), O_RDONLY);
    return fd >= 0;
}

void CKInputFile::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

int64_t CKInputFile::Size() const
{
    return GetStamp().size;
}

CKInputFile::Stamp CKInputFile::GetStamp() const
{
    struct stat info;
    // When the file is closed or fstat fails, the default Stamp is returned, so Size gives -1.
    if (fd < 0 || fstat(fd, &info) != 0)
        return {};
    return StampFrom(info);
}

CKInputFile::Stamp CKInputFile::StampOf(const std::string& utf8Name)
{
    struct stat info;
    if (::stat(utf8Name.c_str(), &info) != 0)
        return {};
    return StampFrom(info);
}

size_t CKInputFile::ReadAt(int64_t offset, void* destination, size_t bytes) const
{
    if (fd < 0 || offset < 0)
        return 0;
    auto* out = static_cast<char*>(destination);
    size_t done = 0;
    while (done < bytes) {
        // A call interrupted by a signal is retried; a zero result at end of file, or any other
        // error, ends the loop with the count read so far.
        const ssize_t got = ::pread(fd, out + done, bytes - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}
