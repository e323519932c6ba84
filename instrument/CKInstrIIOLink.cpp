#include "instrument/CKInstrIIOLink.h"

#include <cerrno>

long long CKInstrIIOLink::Note(long long result)
{
    if (NoReply(result))
        outOfStep = true;
    return result;
}

bool CKInstrIIOLink::NoReply(long long result)
{
    return result == -EPIPE || result == -ETIMEDOUT || result == -ECONNRESET;
}
