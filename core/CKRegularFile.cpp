#include "core/CKRegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/CKError.h"

int CKRegularFile::Open(const char* path, int flags, mode_t mode)
{
    // Without O_NONBLOCK, opening a FIFO would wait for a writer (or a
    // reader), and with it the thread and every request queued behind it.
    const int opened = ::open(path, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, mode);
    if (opened < 0) {
        // The open gives ENXIO only for a file of another kind: a FIFO
        // without a reader (opened for writing), a socket, a device that
        // is not there.
        if (errno == ENXIO)
            errno = CKError::kNotRegularFile;
        return -1;
    }
    struct stat info;
    const int status = fcntl(opened, F_GETFL);
    const bool statted = fstat(opened, &info) == 0;
    if (!statted || !S_ISREG(info.st_mode) || status < 0 || fcntl(opened, F_SETFL, status & ~O_NONBLOCK) != 0) {
        // errno says why; a file of another kind has no number of its own
        // but a folder's.
        const int reason = statted && !S_ISREG(info.st_mode)
            ? (S_ISDIR(info.st_mode) ? EISDIR : CKError::kNotRegularFile)
            : errno;
        ::close(opened);
        errno = reason;
        return -1;
    }
    return opened;
}
