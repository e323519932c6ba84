/*
 * Passes kMapped to mallopt as M_MMAP_THRESHOLD, so glibc no longer moves that bound.
 */
#include "core/CKHeapPolicy.h"

#include <malloc.h>

void CKHeapPolicy::MapLargeBlocks()
{
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapped));
}
