#include "core/CWGetSetData.h"

#include "core/CKCArrayTD.h"
#include "core/CWAnswerSignal.h"
#include "core/CKErrorBoundary.h"

CWGetSetData::CWGetSetData(int paramId, int index)
    : paramId(paramId)
    , index(index)
{
}

bool CWGetSetData::Serve(const std::function<void(CWGetSetData&)>& serve)
{
    bool served = true;
    try {
        serve(*this);
    } catch (...) {
        SetError(CKErrorBoundary::CurrentError());
        served = false;
    }
    SignalDone();
    return served;
}

void CWGetSetData::SetError(CKError e)
{
    error = std::move(e);
}

void CWGetSetData::SignalDone()
{
    // The request may be gone once the waiter sees the answer: the signal is
    // rung from a reference of this call's own, taken under the lock because
    // the sender may attach it until the answer.
    std::shared_ptr<CWAnswerSignal> signal;
    {
        // Notified under the lock: the waiter cannot see the answer, return
        // and destroy the request before this call has finished with it.
        std::lock_guard guard(doneMutex);
        signal = answerSignal;
        done = true;
        doneEvent.notify_one();
    }
    if (signal)
        signal->Ring();
}

void CWGetSetData::WaitForDone()
{
    std::unique_lock guard(doneMutex);
    doneEvent.wait(guard, [this] { return done; });
}

bool CWGetSetData::IsDone() const
{
    std::lock_guard guard(doneMutex);
    return done;
}

bool CWGetSetData::RingWhenAnswered(std::shared_ptr<CWAnswerSignal> signal)
{
    std::lock_guard guard(doneMutex);
    if (done)
        return false;
    answerSignal = std::move(signal);
    return true;
}

namespace {

const char* MismatchText(int expectedType)
{
    switch (expectedType) {
    case GSD_TYPE_BOOL:
        return "Returned data type was not boolean, which was expected.";
    case GSD_TYPE_INT:
        return "Returned data type was not integer, which was expected.";
    case GSD_TYPE_FLOAT:
        return "Returned data type was not float, which was expected.";
    case GSD_TYPE_DOUBLE:
        return "Returned data type was not double, which was expected.";
    case GSD_TYPE_WSTRING:
        return "Returned data type was not wide character, which was expected.";
    case GSD_TYPE_VOID_PTR:
        return "Returned data type was not void*, which was expected.";
    default:
        return "Returned data type was not the expected type of pointer.";
    }
}

} // namespace

void CWGetSetData::CheckAnswerType(int expectedType, const std::type_info* recordType) const
{
    const bool typeMatches = valueType == expectedType && (recordType == nullptr || recordValue.type() == *recordType);
    if (!typeMatches)
        throw CKError(MismatchText(expectedType));
}

std::shared_ptr<const CKCArrayTD> CWGetSetData::SharedBlock() const
{
    if (const auto* shared = std::any_cast<std::shared_ptr<const CKCArrayTD>>(&recordValue))
        return *shared;
    const auto* lent = static_cast<const CKCArrayTD*>(pointerValue);
    if (lent == nullptr)
        return nullptr;
    // Copied as it is, checked by nobody here: the server judges the block.
    auto copy = std::make_shared<CKCArrayTD>();
    copy->CKCArray::Set(lent->GetData(), lent->GetNumPoints());
    copy->SetIsComplex(lent->IsComplex());
    copy->SetSampleRate(lent->GetSampleRate());
    copy->SetTimeOfFirstSample(lent->GetTimeOfFirstSample());
    copy->SetCenterFreq(lent->GetCenterFreq());
    copy->SetSpan(lent->GetSpan());
    copy->dateTime = lent->dateTime;
    return copy;
}
