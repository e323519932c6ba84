/*
 * Mounts a 64 KiB tmpfs over a CKTempDir folder, read-only or writable, and fills it at once for
 * the full kind. Failures go into why instead of being thrown. The destructor detaches the mount
 * before the folder member is removed.
 */
#include "tests/support/CKTinyFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

CKTinyFileSystem::CKTinyFileSystem(Kind kind)
{
    const std::string target = folder.Path().string();
    const unsigned long flags = kind == Kind::ReadOnly ? MS_RDONLY : 0;
    if (::mount("tmpfs", target.c_str(), "tmpfs", flags, "size=64k,mode=0777") != 0) {
        why = std::string("a file system of its own could not be mounted: ") + std::strerror(errno);
        return;
    }
    mounted = true;
    if (kind == Kind::Full)
        Fill();
}

CKTinyFileSystem::~CKTinyFileSystem()
{
    if (mounted)
        ::umount2(folder.Path().c_str(), MNT_DETACH);
}

void CKTinyFileSystem::Fill(size_t leaveFree)
{
    const int fd = ::open(File(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::vector<char> block(4096, 'x');
    // Writes 4096-byte blocks until one falls short, then halves the size down to one byte, so the
    // last partial page is used up too.
    for (size_t size = block.size(); size > 0; size /= 2)
        while (::write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    const off_t size = ::lseek(fd, 0, SEEK_END);
    // Clamping at 0 means a leaveFree larger than the filler empties it instead of giving a
    // negative length.
    const off_t keep = std::max<off_t>(0, size - static_cast<off_t>(leaveFree));
    if (leaveFree > 0 && ::ftruncate(fd, keep) != 0)
        why = std::string("the filler could not be shortened: ") + std::strerror(errno);
    ::close(fd);
}
