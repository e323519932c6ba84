#pragma once

// A 15-bit pseudo-random generator with one state per thread: the linear
// congruential sequence state = state x 214013 + 2531011, each value bits
// 16 .. 30 of the new state (0 .. 32767). Every thread starts from state 1
// and is never seeded, so each thread of each run draws the same sequence
// (41, 18467, 6334, ...); the state carries on across calls, so successive
// blocks get different values.
class CKRand15
{
public:
    CKRand15() = delete;

    static constexpr int maxValue = 32767;

    // The next value of the calling thread's sequence, 0 .. maxValue.
    static int Next();
};
