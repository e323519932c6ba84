#include "iqfiles/CKOutputFile.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "core/CKCFormat.h"

bool CKOutputFile::Create(const std::string& utf8Target)
{
    Discard();
    static std::atomic<unsigned> counter { 0 };
    const size_t slash = utf8Target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : utf8Target.substr(0, slash + 1);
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
            target = utf8Target;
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
