/*
 * Collects a posted set's answer, discarding the request but passing on its error.
 */
#include "core/CWPostedSet.h"

#include "core/CWGetSetData.h"

void CWPostedSet::Wait()
{
    TakeAnswer("CWUIThread::SetParam");
}
