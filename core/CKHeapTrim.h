#pragma once

#include <chrono>

// Hands back to the system the pages the heap holds free. The allocator keeps
// what a thread frees in that thread's arena for its next allocations; with
// many threads allocating blocks of many sizes, those free pages spread over
// the arenas, and the resident memory creeps up while the memory in use does
// not. A long-running loop calls TrimWhenDue between its steps.
class CKHeapTrim
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CKHeapTrim(Clock::duration period, Clock::time_point start = Clock::now());

    // Trims when a period has passed since the last trim (or the start);
    // true when it did.
    bool TrimWhenDue(Clock::time_point now = Clock::now());
    // Returns the free pages of every arena now.
    static void Trim();

private:
    Clock::duration period;
    Clock::time_point last;
};
