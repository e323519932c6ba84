#include "core/CWGetSetData.h"

#include "core/CKCArrayTD.h"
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
    // Notified under the lock: the waiter cannot see the answer, return and
    // destroy the request before this call has finished with it.
    std::lock_guard guard(doneMutex);
    done = true;
    doneEvent.notify_one();
}

void CWGetSetData::WaitForDone()
{
    std::unique_lock guard(doneMutex);
    doneEvent.wait(guard, [this] { return done; });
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
