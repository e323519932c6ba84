/*
 * Sorts libiio request results into no reply, closed connection and board time-out. The time a
 * request took separates cases that share one error code. Note alone sets the link's two flags,
 * and Cause turns the same sorting into the line shown under an error.
 */
#include "instrument/CKInstrIIOLink.h"

#include "core/CKCFormat.h"

#include <cerrno>
#include <cstring>

namespace {

// A time-out never ends before its time; half of it leaves a wide margin for
// a busy machine, where a closed connection or an answer fails within
// microseconds.
bool EndedEarly(std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    // With 1000 ms allowed, a result after 3 ms counts as early and one after 1000 ms does not.
    return took < std::chrono::milliseconds(timeoutMs) / 2;
}

} // namespace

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
    // A closed result is always a no-reply result too, so a closed link is also marked out of
    // step.
    return Note(result);
}

bool CKInstrIIOLink::FoundClosed(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    return result == -ECONNRESET || (NoReply(result) && EndedEarly(took, timeoutMs));
}

bool CKInstrIIOLink::BoardTimedOut(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    return result == -ETIMEDOUT && EndedEarly(took, timeoutMs);
}

std::string CKInstrIIOLink::Cause(long long result)
{
    if (result == -ETIMEDOUT)
        return "the board reported a time-out";
    if (result == -ECONNRESET || result == -ENOTCONN)
        return "the board closed the connection";
    if (result == -EPIPE)
        return "the board did not answer in time, or closed the connection";
    // Negation turns libiio's negative errno back into the code strerror expects.
    return std::string("the board reported an error: ") + std::strerror(static_cast<int>(-result));
}

std::string CKInstrIIOLink::Cause(long long result, std::chrono::steady_clock::duration took, unsigned timeoutMs)
{
    // This check comes first because FoundClosed would also match a quick -ETIMEDOUT.
    if (BoardTimedOut(result, took, timeoutMs))
        return Cause(result);
    if (FoundClosed(result, took, timeoutMs))
        return "the board closed the connection";
    if (NoReply(result))
        return CKCFormat::Format("no answer from the board within %.3g s", timeoutMs / 1000.0);
    return Cause(result);
}

bool CKInstrIIOLink::NoReply(long long result)
{
    return result == -EPIPE || result == -ETIMEDOUT || result == -ECONNRESET;
}
