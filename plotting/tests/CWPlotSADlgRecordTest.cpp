#include "plotting/CWPlotSADlgRecord.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <optional>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "dsp/CKAvgSpectrum.h"
#include "tests/support/CKInChild.h"
#include "tests/support/CKProcStatus.h"

namespace {

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

std::unique_ptr<CKCArrayTD> Block(int n, double fs, bool isComplex)
{
    std::vector<CKComplex> x(n, CKComplex(0.5f, -0.25f));
    auto block = std::make_unique<CKCArrayTD>();
    block->Set(x.data(), n, fs, 0.0);
    block->SetIsComplex(isComplex);
    return block;
}

// What the window's computation does with the settings on the block: its
// refusal, or "runs". A transform of 10^8 frequencies takes gigabytes, so the
// computation runs in a child process whose address space cannot grow by
// more than 256 MB: failing for memory there means it got past every check
// and began to run.
std::string BlockVerdict(const CKCArrayTD& block, const CWPlotSADlgRecord& record)
{
    const std::optional<std::string> verdict = CKInChild([&]() -> std::string {
        const rlim_t bytes = static_cast<rlim_t>(ProcStatusBytes("VmSize") + (256l << 20));
        const rlimit limit { bytes, bytes };
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            return "no limit";
        CKAvgSpectrum spectrum;
        spectrum.SetInputData(&block);
        spectrum.SetAutoFreqLimits(record.autoFreqLimits);
        spectrum.SetFreqLimits(record.startFreq, record.stopFreq);
        spectrum.SetAutoRBW(record.autoRBW);
        spectrum.SetRBW(record.rbw);
        spectrum.SetAutoNumFreqs(false);
        spectrum.SetNumFreqs(record.numFreqs);
        spectrum.SetAutoNumAvgs(true);
        try {
            spectrum.Compute();
        } catch (const CKError& e) {
            if (e.GetCode() != CKERR_ALLOC_MEMORY)
                return e.GetMessageUTF8();
        }
        return "runs";
    });
    return verdict.value_or("child failed");
}

#endif

// Counts around the longest transform, for a few settings and blocks: the
// dialog accepts exactly what the computation runs, and refuses the rest
// with the computation's own message.
TEST(CWPlotSADlgRecord, AcceptsExactlyTheCountsTheComputationRuns)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers reserve memory of their own beyond any limit set here";
#else
    const std::vector<int> counts { 167769000, 167771249, 167771250, 167772000, 200000000, 200000001, 268435455 };
    const struct {
        const char* what;
        int numPoints;
        bool isComplex;
        bool autoLimits;
        bool autoRBW;
    } cases[] = {
        { "all automatic", 10000, true, true, true },
        { "manual limits and RBW", 10000, true, false, false },
        { "real block, one-sided limits", 10000, false, true, true },
        { "block shorter than the window", 500, true, true, true },
    };
    for (const auto& c : cases) {
        const auto block = Block(c.numPoints, 1e6, c.isComplex);
        CWPlotSADlgRecord record;
        record.block = CKBlockShape::Of(*block);
        record.autoFreqLimits = c.autoLimits;
        record.startFreq = -100e3;
        record.stopFreq = 300e3;
        record.autoRBW = c.autoRBW;
        record.rbw = 1e3;
        int accepted = 0;
        std::string mostNamed;
        for (int count : counts) {
            record.numFreqs = count;
            const std::string refusal = record.Refusal();
            const std::string verdict = BlockVerdict(*block, record);
            EXPECT_EQ(refusal.empty() ? "runs" : refusal, verdict) << c.what << ", " << count << " frequencies";
            accepted += refusal.empty() ? 1 : 0;
            if (const size_t at = refusal.find("(at most "); at != std::string::npos)
                mostNamed = refusal.substr(at + 9, refusal.find(')', at) - at - 9);
        }
        // The most a refusal names runs.
        ASSERT_FALSE(mostNamed.empty()) << c.what;
        record.numFreqs = std::stoi(mostNamed);
        EXPECT_EQ(record.Refusal(), "") << c.what;
        EXPECT_EQ(BlockVerdict(*block, record), "runs") << c.what;
        // The walk crosses the boundary.
        EXPECT_GT(accepted, 0) << c.what;
        EXPECT_LT(accepted, static_cast<int>(counts.size())) << c.what;
    }
#endif
}

} // namespace
