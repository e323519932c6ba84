#include "instrument/CKInstrIIOLink.h"

#include <cerrno>

long long CKInstrIIOLink::Note(long long result)
{
    if (NoReply(result))
        outOfStep = true;
    return result;
}

long long CKInstrIIOLink::Note(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    if (FoundClosed(result, took, timeoutMs))
        closed = true;
    return Note(result);
}

bool CKInstrIIOLink::FoundClosed(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    // A time-out never ends before its time; half of it leaves a wide margin
    // for a busy machine, where a closed connection fails within microseconds.
    return result == -ECONNRESET || (NoReply(result) && took < std::chrono::milliseconds(timeoutMs) / 2);
}

bool CKInstrIIOLink::NoReply(long long result)
{
    return result == -EPIPE || result == -ETIMEDOUT || result == -ECONNRESET;
}
