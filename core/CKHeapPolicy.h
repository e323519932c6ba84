#pragma once

#include <cstddef>

// How the heap serves large blocks. The C library maps a block of kMapped
// bytes or more on its own and unmaps it when it is freed, but by default it
// raises that bound to the size of every mapped block freed: from then on
// such blocks come from the arena of the thread that allocates them, and
// their freed pages stay with that arena. With a thread for every plot, the
// free pages spread over many arenas and resident memory creeps up while
// the memory in use stays the same. The program fixes the bound at start.
class CKHeapPolicy
{
public:
    static constexpr size_t kMapped = 128 << 10;

    // Blocks of kMapped bytes or more are mapped on their own from now on.
    static void MapLargeBlocks();
};
