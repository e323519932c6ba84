#pragma once

#include <memory>

class CWGetSetData;

// A waiting set whose answer the sender collects later (CWUIThread::PostSetParam):
// the sender hands several threads their values at once and then waits for
// each answer in turn. The request lives on the heap, owned here, until its
// server has answered it; an error the server raised comes back from Wait as
// from a waiting set.
class CWPostedSet
{
public:
    CWPostedSet() = default;
    explicit CWPostedSet(std::unique_ptr<CWGetSetData> request);
    CWPostedSet(CWPostedSet&& other) noexcept;
    // The set replaced is waited for first; its error is dropped.
    CWPostedSet& operator=(CWPostedSet&& other) noexcept;
    // Waits for a set still pending (every posted request is answered, also
    // by a thread that has ended); its error is dropped.
    ~CWPostedSet();

    // A set was posted and has not been collected.
    bool IsPending() const { return request != nullptr; }
    // Waits until the server has answered; raises its error (with the trace
    // "CWUIThread::SetParam"). Nothing to do when none is pending.
    void Wait();

private:
    void WaitQuietly() noexcept;

    std::unique_ptr<CWGetSetData> request;
};
