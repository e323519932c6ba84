#pragma once

#include <memory>
#include <utility>

#include "core/CWPostedRequest.h"

// A waiting set whose answer the sender collects later (CWUIThread::PostSetParam):
// the sender hands several threads their values at once and then waits for
// each answer in turn. An error the server raised comes back from Wait as
// from a waiting set.
class CWPostedSet : public CWPostedRequest
{
public:
    CWPostedSet() = default;
    explicit CWPostedSet(std::unique_ptr<CWGetSetData> request)
        : CWPostedRequest(std::move(request))
    {
    }
    CWPostedSet(CWPostedSet&&) noexcept = default;
    // The set replaced is waited for first; its error is dropped.
    CWPostedSet& operator=(CWPostedSet&&) noexcept = default;

    // Waits until the server has answered; raises its error (with the trace
    // "CWUIThread::SetParam"). Nothing to do when none is pending.
    void Wait();
};
