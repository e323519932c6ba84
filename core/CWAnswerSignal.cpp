/*
 * Counts rings under a mutex and wakes every waiter, each sleeping until the count passes a value
 * it read earlier.
 */
#include "core/CWAnswerSignal.h"

std::uint64_t CWAnswerSignal::Rings() const
{
    std::lock_guard guard(mutex);
    return count;
}

void CWAnswerSignal::Ring()
{
    {
        std::lock_guard guard(mutex);
        ++count;
    }
    rung.notify_all();
}

void CWAnswerSignal::WaitPast(std::uint64_t rings)
{
    std::unique_lock guard(mutex);
    rung.wait(guard, [&] { return count > rings; });
}
