/*
 * Keeps one quit-flag pointer per thread, so Watch on one thread never affects Requested or Check
 * on another; a thread that never watches is never stopped.
 */
#include "core/CKThreadEnding.h"

#include "core/CKError.h"

namespace {
thread_local const std::atomic<bool>* watched = nullptr;
} // namespace

void CKThreadEnding::Watch(const std::atomic<bool>* quitFlag)
{
    watched = quitFlag;
}

bool CKThreadEnding::Requested()
{
    return watched != nullptr && watched->load(std::memory_order_relaxed);
}

void CKThreadEnding::Check()
{
    if (Requested())
        throw CKError(kThreadEnded);
}
