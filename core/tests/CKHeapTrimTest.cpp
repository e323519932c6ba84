#include "core/CKHeapTrim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

// The anonymous resident memory of this process, in MiB.
double AnonymousMiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    double kib = 0.0;
    while (status >> key) {
        if (key == "RssAnon:" && status >> kib)
            return kib / 1024.0;
    }
    return 0.0;
}

} // namespace

TEST(CKHeapTrimTest, TrimsOncePerPeriod)
{
    const auto start = CKHeapTrim::Clock::now();
    CKHeapTrim trim(10s, start);
    EXPECT_FALSE(trim.TrimWhenDue(start + 9s));
    EXPECT_TRUE(trim.TrimWhenDue(start + 10s));
    EXPECT_FALSE(trim.TrimWhenDue(start + 19s));
    EXPECT_TRUE(trim.TrimWhenDue(start + 21s));
    EXPECT_FALSE(trim.TrimWhenDue(start + 30s)) << "the period counts from the last trim";
}

// A worker fills its arena with blocks, each followed by a small one it
// keeps, and frees the blocks: the free space lies between kept blocks, so
// freeing returns none of it. A trim from another thread returns it.
TEST(CKHeapTrimTest, FreePagesInsideAThreadsArenaGoBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep their own heaps";
#endif
    constexpr size_t kBlock = 48 << 10;
    constexpr int kBlocks = 1024; // 48 MiB
    std::vector<std::unique_ptr<char[]>> kept;
    double held = 0.0;
    std::thread worker([&] {
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            blocks.emplace_back(new char[kBlock]);
            std::memset(blocks.back().get(), 1, kBlock);
            kept.emplace_back(new char[64]);
        }
        blocks.clear();
        held = AnonymousMiB();
    });
    worker.join();
    CKHeapTrim::Trim();
    const double trimmed = AnonymousMiB();
    EXPECT_GT(held - trimmed, 32.0) << held << " MiB before the trim, " << trimmed << " after";
}
