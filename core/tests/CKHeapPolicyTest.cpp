#include "core/CKHeapPolicy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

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

std::unique_ptr<char[]> Touched(size_t bytes)
{
    std::unique_ptr<char[]> block(new char[bytes]);
    std::memset(block.get(), 1, bytes);
    return block;
}

} // namespace

// A worker frees a large block (which would raise the library's bound), then
// fills its arena with blocks above the fixed bound, each followed by a small
// one it keeps, and frees the large ones: their pages go back to the system.
TEST(CKHeapPolicyTest, FreedLargeBlocksLeaveNoResidentMemoryBehind)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' allocators keep their own heaps";
#endif
    CKHeapPolicy::MapLargeBlocks();
    constexpr size_t kBlock = 2 * CKHeapPolicy::kMapped;
    constexpr int kBlocks = 256; // 64 MiB
    std::vector<std::unique_ptr<char[]>> kept;
    double before = 0.0;
    double filled = 0.0;
    double freed = 0.0;
    std::thread worker([&] {
        Touched(8 << 20).reset();
        before = AnonymousMiB();
        std::vector<std::unique_ptr<char[]>> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            blocks.push_back(Touched(kBlock));
            kept.push_back(Touched(64));
        }
        filled = AnonymousMiB();
        blocks.clear();
        freed = AnonymousMiB();
    });
    worker.join();
    EXPECT_GT(filled - before, 48.0) << "the blocks were resident";
    EXPECT_LT(freed - before, 8.0) << before << " MiB before, " << filled << " filled, " << freed << " freed";
}
