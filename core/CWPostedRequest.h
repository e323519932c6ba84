#pragma once

#include <memory>

class CWAnswerSignal;
class CWGetSetData;

// A waiting request whose answer the sender collects later (posted sets and
// gets of CWUIThread): the sender hands several requests out at once and then
// takes each answer in turn. The request lives on the heap, owned here, until
// it has been collected; going (or being replaced), a request still pending
// is waited for and its error dropped. Every posted request is answered, also
// by a thread that has ended.
class CWPostedRequest
{
public:
    CWPostedRequest(const CWPostedRequest&) = delete;
    CWPostedRequest& operator=(const CWPostedRequest&) = delete;

    // A request was posted and has not been collected.
    bool IsPending() const { return request != nullptr; }
    // A request is pending and its server has answered it (never waits).
    bool IsAnswered() const;
    // A request is pending and not yet answered: signal rings when it is
    // (true). False, and nothing rings, otherwise. So a sender waiting for
    // whichever of some requests is answered first is woken by those alone.
    bool RingWhenAnswered(std::shared_ptr<CWAnswerSignal> signal);
    // Waits until the server has answered, leaving the answer pending. A
    // sender with several requests out to one thread, which answers them in
    // turn, waits for the last alone and so sleeps and wakes once.
    void WaitForAnswer() const;

protected:
    CWPostedRequest() = default;
    explicit CWPostedRequest(std::unique_ptr<CWGetSetData> request);
    CWPostedRequest(CWPostedRequest&& other) noexcept;
    CWPostedRequest& operator=(CWPostedRequest&& other) noexcept;
    ~CWPostedRequest();

    // Waits until the server has answered and hands the request over, no
    // longer pending; raises the server's error with the trace given, as a
    // waiting request does. Null when none is pending.
    std::unique_ptr<CWGetSetData> TakeAnswer(const char* trace);

private:
    void WaitQuietly() noexcept;

    std::unique_ptr<CWGetSetData> request;
};
