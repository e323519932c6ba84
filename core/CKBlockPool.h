#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "core/CKCArrayTD.h"

// A small pool of sample blocks reused from cycle to cycle.
//
// Take hands out a block that nobody else holds: the producer fills it, then
// publishes it as std::shared_ptr<const CKCArrayTD>, so that every reader
// sees the samples it was given and none can change them. When the last
// holder lets go, the block (with its sample buffer) goes back to the pool,
// from any thread; a later Take of the same length allocates nothing. The
// pool keeps at most maxFree idle blocks and frees the others. Blocks may
// outlive the pool.
class CKBlockPool
{
public:
    explicit CKBlockPool(std::size_t maxFree = 4);
    CKBlockPool(const CKBlockPool&) = delete;
    CKBlockPool& operator=(const CKBlockPool&) = delete;

    // An idle block of n samples (the buffer of an idle block of that length
    // when there is one), described as a new block: rate, time, centre
    // frequency, span and date zero, complex. The samples are undefined.
    std::shared_ptr<CKCArrayTD> Take(int n);
    // An idle block of any length with its samples (for a producer that
    // sizes it itself: CKCArray::Set keeps a buffer of the length it needs),
    // else a new empty one; described as a new block.
    std::shared_ptr<CKCArrayTD> Take();

    // Idle blocks waiting in the pool.
    std::size_t IdleCount() const;

private:
    struct Shelf {
        std::mutex mutex;
        std::vector<std::unique_ptr<CKCArrayTD>> idle;
        std::size_t maxFree;
    };
    static void GiveBack(const std::shared_ptr<Shelf>& shelf, CKCArrayTD* block);
    // An idle block of length n (any length when n < 0), else the most
    // recently released one; null when none is idle.
    std::unique_ptr<CKCArrayTD> TakeIdle(int n);
    std::shared_ptr<CKCArrayTD> Share(std::unique_ptr<CKCArrayTD> block);

    std::shared_ptr<Shelf> shelf;
};
