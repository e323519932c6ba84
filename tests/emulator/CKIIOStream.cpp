#include "tests/emulator/CKIIOStream.h"

#include <cerrno>
#include <sys/socket.h>

bool CKIIOStream::Fill()
{
    // The consumed bytes go before new ones come, so each byte is moved at
    // most once while it waits.
    pending.erase(0, head);
    head = 0;
    char buffer[65536];
    for (;;) {
        ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        if (got > 0) {
            pending.append(buffer, static_cast<size_t>(got));
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        return false;
    }
}

bool CKIIOStream::ReadLine(std::string& line)
{
    // Only the bytes that came since the last look are searched for the end.
    size_t scanned = 0;   // bytes after head known to hold no '\n'
    size_t end;
    while ((end = pending.find('\n', head + scanned)) == std::string::npos) {
        scanned = pending.size() - head;
        if (scanned > kMaxLineBytes || !Fill())
            return false;
    }
    if (end - head > kMaxLineBytes)
        return false;
    line.assign(pending, head, end - head);
    head = end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CKIIOStream::ReadExact(size_t count, std::string& bytes)
{
    while (pending.size() - head < count)
        if (!Fill())
            return false;
    bytes.assign(pending, head, count);
    head += count;
    return true;
}

bool CKIIOStream::Write(const void* data, size_t count)
{
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t sent = send(fd, p, count, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        p += sent;
        count -= static_cast<size_t>(sent);
    }
    return true;
}
