#include "core/CWGetSetData.h"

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
