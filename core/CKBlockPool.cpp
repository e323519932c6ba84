/*
 * Recycles waveform blocks: Take pulls an idle block off the shelf (or builds one), clears its
 * description and wraps it in a shared_ptr whose deleter hands it back. The shelf, holding the
 * mutex, idle list and limit, is shared by the pool and every deleter, so a block may be returned
 * from any thread, even after the pool is gone.
 */
#include "core/CKBlockPool.h"

#include <algorithm>

CKBlockPool::CKBlockPool(std::size_t maxFree)
    : shelf(std::make_shared<Shelf>())
{
    shelf->maxFree = maxFree;
}

std::shared_ptr<CKCArrayTD> CKBlockPool::Take(int n)
{
    std::shared_ptr<CKCArrayTD> block = Share(TakeIdle(n));
    // If this throws, block unwinds and its deleter still returns it to the shelf.
    block->SetSize(n);
    return block;
}

std::shared_ptr<CKCArrayTD> CKBlockPool::Take()
{
    return Share(TakeIdle(-1));
}

std::shared_ptr<CKCArrayTD> CKBlockPool::Share(std::unique_ptr<CKCArrayTD> block)
{
    if (!block)
        block = std::make_unique<CKCArrayTD>();
    block->ClearDescription();
    // The deleter holds the shelf, so a block released after the pool is gone
    // still finds a home (or is freed).
    return std::shared_ptr<CKCArrayTD>(block.release(),
        [owner = shelf](CKCArrayTD* released) { GiveBack(owner, released); });
}

std::size_t CKBlockPool::IdleCount() const
{
    std::lock_guard lock(shelf->mutex);
    return shelf->idle.size();
}

std::unique_ptr<CKCArrayTD> CKBlockPool::TakeIdle(int n)
{
    std::lock_guard lock(shelf->mutex);
    auto& idle = shelf->idle;
    if (idle.empty())
        return nullptr;
    auto found = std::find_if(idle.rbegin(), idle.rend(), [n](const auto& b) { return n < 0 || b->GetNumPoints() == n; });
    // base() points one past its element, hence prev; with no match the most recently released
    // block is taken.
    auto chosen = found != idle.rend() ? std::prev(found.base()) : std::prev(idle.end());
    std::unique_ptr<CKCArrayTD> block = std::move(*chosen);
    idle.erase(chosen);
    return block;
}

void CKBlockPool::GiveBack(const std::shared_ptr<Shelf>& shelf, CKCArrayTD* block)
{
    // owned is declared before the lock, so a block the full shelf refuses is freed after the
    // mutex is released.
    std::unique_ptr<CKCArrayTD> owned(block);
    std::lock_guard lock(shelf->mutex);
    if (shelf->idle.size() < shelf->maxFree)
        shelf->idle.push_back(std::move(owned));
}
