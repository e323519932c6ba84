#pragma once

#include <sys/types.h>

// Opens a file that must be a regular one, without ever waiting: a FIFO
// (whose open waits for its other end), a device or a folder is refused
// without being read or written.
class CKRegularFile
{
public:
    // The descriptor of path opened with flags (O_RDONLY, O_WRONLY | O_CREAT
    // ...; close-on-exec is added), in blocking mode, or -1 when path cannot
    // be opened or is not a regular file, with errno saying why (EISDIR for
    // a folder, CKError::kNotRegularFile for a file of another kind). A file
    // created by O_CREAT gets mode less the umask.
    static int Open(const char* path, int flags, mode_t mode = 0666);
};
