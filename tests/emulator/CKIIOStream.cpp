#include "tests/emulator/CKIIOStream.h"

#include <cerrno>
#include <sys/socket.h>

bool CKIIOStream::Fill()
{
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
    size_t end;
    while ((end = pending.find('\n')) == std::string::npos)
        if (!Fill())
            return false;
    line.assign(pending, 0, end);
    pending.erase(0, end + 1);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool CKIIOStream::ReadExact(size_t count, std::string& bytes)
{
    while (pending.size() < count)
        if (!Fill())
            return false;
    bytes.assign(pending, 0, count);
    pending.erase(0, count);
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
