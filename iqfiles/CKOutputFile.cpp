#include "iqfiles/CKOutputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKCFormat.h"

namespace {

// The permissions of a target that does not exist yet: none to keep.
constexpr mode_t kNewFile = static_cast<mode_t>(-1);

} // namespace

bool CKOutputFile::ResolveTarget(const std::string& utf8Target, std::string& resolved, mode_t& mode)
{
    resolved = utf8Target;
    mode = kNewFile;
    struct stat info;
    if (lstat(utf8Target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::error_code error;
        resolved = std::filesystem::weakly_canonical(utf8Target, error).string();
        if (error)
            return false;
    }
    // Probes the target as opening it for writing would, without truncating
    // it or waiting on a FIFO; a missing target is simply created.
    const int probe = ::open(resolved.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (probe < 0)
        return errno == ENOENT;
    const bool regular = fstat(probe, &info) == 0 && S_ISREG(info.st_mode);
    ::close(probe);
    mode = info.st_mode & 07777;
    return regular;
}

bool CKOutputFile::Create(const std::string& utf8Target)
{
    Discard();
    static std::atomic<unsigned> counter { 0 };
    std::string resolved;
    mode_t mode = kNewFile;
    if (!ResolveTarget(utf8Target, resolved, mode))
        return false;
    const size_t slash = resolved.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : resolved.substr(0, slash + 1);
    // A short hidden name in the same folder, so that the rename stays within
    // one file system and a long target name cannot make it too long.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = folder
            + CKCFormat::Format(".vh-%d-%u.tmp", static_cast<int>(getpid()), counter.fetch_add(1));
        const int opened = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (opened >= 0) {
            fd = opened;
            failed = false;
            tempName = name;
            target = resolved;
            // The replacement keeps the permissions of the file it replaces.
            if (mode != kNewFile && fchmod(fd, mode) != 0) {
                Discard();
                return false;
            }
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool CKOutputFile::Write(const void* data, size_t bytes)
{
    if (fd < 0 || failed)
        return false;
    const auto* in = static_cast<const char*>(data);
    size_t done = 0;
    while (done < bytes) {
        const ssize_t put = ::write(fd, in + done, bytes - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            failed = true;
            return false;
        }
        done += static_cast<size_t>(put);
    }
    return true;
}

bool CKOutputFile::Commit()
{
    if (fd < 0)
        return false;
    const bool complete = !failed && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    fd = -1;
    if (!complete || !closed || std::rename(tempName.c_str(), target.c_str()) != 0) {
        std::remove(tempName.c_str());
        tempName.clear();
        return false;
    }
    tempName.clear();
    return true;
}

void CKOutputFile::Discard()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!tempName.empty())
        std::remove(tempName.c_str());
    tempName.clear();
}
