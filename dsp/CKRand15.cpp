/*
 * Advances the calling thread's state and returns bits 16 .. 30.
 */
#include "dsp/CKRand15.h"

#include <cstdint>

namespace {
thread_local std::uint32_t state = 1;
}

int CKRand15::Next()
{
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7fffu);
}
