/*
 * Remembers the message and call stack of the last shown error; Pass refuses an exact repeat, and
 * Rearm forgets it.
 */
#include "plotting/CWRefusalGate.h"

bool CWRefusalGate::Pass(const CKError& error)
{
    Cause cause { error.GetMessage(), error.GetCallStack() };
    if (lastShown && *lastShown == cause)
        return false;
    lastShown = std::move(cause);
    return true;
}

void CWRefusalGate::Rearm()
{
    lastShown.reset();
}
