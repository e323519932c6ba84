#pragma once

#include <chrono>

// The fixed pauses of start-up (between threads), shutdown (after each quit)
// and window arrangement. The environment variable VH_PAUSE_SCALE (a factor,
// 1 by default, 0 for none) scales them all, so tests run the same sequences
// without waiting out the pauses.
class CWRovanPauses
{
public:
    static std::chrono::milliseconds Scaled(std::chrono::milliseconds nominal);
};
