#pragma once

#include <sched.h>

#include <algorithm>
#include <thread>

// The cores this process may run on (its affinity mask, which taskset sets),
// not the machine's core count: the ceiling a measure can reach. Falls back
// to the machine's count when the mask cannot be read.
inline unsigned AffinityCores()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0)
        return std::max(1, CPU_COUNT(&mask));
    return std::max(1u, std::thread::hardware_concurrency());
}
