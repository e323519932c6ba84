/*
 * Takes the pending answer, raising an error when none is pending, and checks its value type and
 * record class, adding the GetParam trace to a mismatch.
 */
#include "core/CWPostedGet.h"

#include "core/CKError.h"

std::unique_ptr<CWGetSetData> CWPostedGet::Take(int expectedType, const std::type_info* recordType)
{
    std::unique_ptr<CWGetSetData> answered = TakeAnswer("CWUIThread::GetParam");
    if (!answered)
        throw CKError("Coding error: no get is pending.", "CWUIThread::GetParam");
    try {
        answered->CheckAnswerType(expectedType, recordType);
    } catch (CKError& e) {
        e.AddTrace("CWUIThread::GetParam");
        throw;
    }
    return answered;
}
