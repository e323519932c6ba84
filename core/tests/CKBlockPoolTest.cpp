/*
 * Tests CKBlockPool, which hands out CKCArrayTD blocks through shared pointers and takes a block
 * back once its last holder releases it. A reused block keeps its buffer but has its description
 * reset. The pool keeps a bounded number of idle blocks and frees the rest, including blocks
 * released after the pool is gone. The last test passes blocks to reader threads while the
 * producer keeps taking more.
 */
#include "core/CKBlockPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/CKWatchdog.h"

namespace {

// Writes value into every real part and −value into every imaginary part, so a reader can tell
// which fill it saw.
void Fill(CKCArrayTD& block, float value)
{
    for (int i = 0; i < block.GetNumPoints(); ++i)
        block.GetData()[i] = CKComplex(value, -value);
}

} // namespace

TEST(CKBlockPoolTest, ABlockComesBackWhenItsLastHolderLetsGo)
{
    CKBlockPool pool;
    std::shared_ptr<CKCArrayTD> first = pool.Take(1000);
    ASSERT_EQ(first->GetNumPoints(), 1000);
    first->SetSampleRate(1e6);
    first->SetTimeOfFirstSample(2.0);
    first->SetCenterFreq(1e9);
    first->SetSpan(8e5);
    first->SetIsComplex(false);
    first->dateTime.time.second = 3.0;
    Fill(*first, 1.0f);
    const CKCArrayTD* firstBlock = first.get();
    const CKComplex* firstBuffer = first->GetData();

    // A reader still holds it: the next block is another, and the reader's
    // samples stay as they were.
    std::shared_ptr<const CKCArrayTD> reader = first;
    // reader is now the only holder, so the block is still out and Take must supply a different
    // one.
    first.reset();
    std::shared_ptr<CKCArrayTD> second = pool.Take(1000);
    EXPECT_NE(second.get(), firstBlock);
    Fill(*second, 2.0f);
    EXPECT_EQ(reader->GetData()[999].re, 1.0f);
    EXPECT_EQ(pool.IdleCount(), 0u);

    // Once the reader lets go, the same block and buffer come back, described afresh.
    reader.reset();
    // Releasing the last holder puts the block on the idle list.
    EXPECT_EQ(pool.IdleCount(), 1u);
    std::shared_ptr<CKCArrayTD> third = pool.Take(1000);
    EXPECT_EQ(third.get(), firstBlock);
    EXPECT_EQ(third->GetData(), firstBuffer);
    // Every description field is back at its default: rate, times, centre and span 0, IsComplex
    // true, and an empty date.
    EXPECT_EQ(third->GetSampleRate(), 0.0);
    EXPECT_EQ(third->GetTimeOfFirstSample(), 0.0);
    EXPECT_EQ(third->GetCenterFreq(), 0.0);
    EXPECT_EQ(third->GetSpan(), 0.0);
    EXPECT_TRUE(third->IsComplex());
    EXPECT_EQ(third->dateTime, CKDateTime {});
}

TEST(CKBlockPoolTest, TakesABlockOfTheLengthAskedAndKeepsFewIdle)
{
    std::shared_ptr<CKCArrayTD> outlives;
    {
        CKBlockPool pool(2);
        std::vector<std::shared_ptr<CKCArrayTD>> blocks { pool.Take(10), pool.Take(20), pool.Take(30) };
        const CKCArrayTD* twenty = blocks[1].get();
        blocks.clear();
        // With at most 2 idle blocks, those of length 10 and 20 are kept, and the one of 30,
        // released last, is freed.
        EXPECT_EQ(pool.IdleCount(), 2u) << "the third released block is freed";
        const auto again = pool.Take(20);
        EXPECT_EQ(again.get(), twenty);
        EXPECT_EQ(pool.Take()->GetNumPoints(), 10) << "any idle block when no length is asked";
        outlives = pool.Take(5);
    }
    // Released after the pool is gone: freed, no harm done.
    outlives.reset();
}

// Readers on other threads release blocks while the producer takes them
// again: each reader sees exactly the samples it was given.
TEST(CKBlockPoolTest, ReadersOnOtherThreadsSeeTheirOwnSamples)
{
    CKWatchdog watchdog;
    CKBlockPool pool(2);
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<std::shared_ptr<const CKCArrayTD>, float>> queue;
    bool done = false;
    std::atomic<int> wrong { 0 };
    auto reader = [&] {
        for (;;) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return done || !queue.empty(); });
            // Woken with done set and nothing queued, the reader exits.
            if (queue.empty())
                return;
            auto [block, value] = std::move(queue.front());
            queue.pop_front();
            lock.unlock();
            for (int i = 0; i < block->GetNumPoints(); ++i)
                wrong += block->GetData()[i].re != value ? 1 : 0;
        }
    };
    std::thread first(reader), second(reader);
    // With 2 idle slots and two readers, blocks are reused while readers still hold older ones;
    // handing out a held block would show a later cycle's value and raise wrong.
    for (int cycle = 0; cycle < 300; ++cycle) {
        std::shared_ptr<CKCArrayTD> block = pool.Take(4096);
        Fill(*block, static_cast<float>(cycle));
        std::lock_guard lock(mutex);
        queue.emplace_back(std::move(block), static_cast<float>(cycle));
        changed.notify_all();
    }
    {
        std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    }
    first.join();
    second.join();
    EXPECT_EQ(wrong, 0);
}
