#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

// Rings each time one of the requests it is attached to is answered
// (CWPostedRequest::RingWhenAnswered), so that a sender with several
// requests out can wait for whichever is answered first.
class CWAnswerSignal
{
public:
    // How often it has rung so far.
    std::uint64_t Rings() const;
    void Ring();
    // Waits until it has rung more often than rings.
    void WaitPast(std::uint64_t rings);

private:
    mutable std::mutex mutex;
    std::condition_variable rung;
    std::uint64_t count = 0;
};
