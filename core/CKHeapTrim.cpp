/*
 * Trims every arena with malloc_trim(0), either on demand or through TrimWhenDue once the period
 * has passed since the last trim.
 */
#include "core/CKHeapTrim.h"

#include <malloc.h>

CKHeapTrim::CKHeapTrim(Clock::duration period, Clock::time_point start)
    : period(period)
    , last(start)
{
}

bool CKHeapTrim::TrimWhenDue(Clock::time_point now)
{
    if (now - last < period)
        return false;
    Trim();
    // The next period is counted from this call's now.
    last = now;
    return true;
}

void CKHeapTrim::Trim()
{
    malloc_trim(0);
}
