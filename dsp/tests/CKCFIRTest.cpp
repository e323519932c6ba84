#include <gtest/gtest.h>

#include <vector>

#include "dsp/CKCFIR.h"
#include "dsp/CKFilterTables.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

struct FactorCase
{
    int rate;
    bool ok;
    int count2, count3, count5, count7;
};

TEST(CKCFIRTest, FactorRate)
{
    const FactorCase cases[] = {
        { 1, true, 0, 0, 0, 0 },
        { 12, true, 2, 1, 0, 0 },
        { 210, true, 1, 1, 1, 1 },
        { 2 * 2 * 2 * 49 * 125, true, 3, 0, 3, 2 },
        { 11, false, -1, -1, -1, -1 },
        { 22, false, -1, -1, -1, -1 },
    };
    for (const auto& c : cases) {
        int counts[4] = { -1, -1, -1, -1 };
        EXPECT_EQ(CKCFIR::FactorRate(c.rate, &counts[0], &counts[1], &counts[2], &counts[3]), c.ok) << c.rate;
        if (c.ok) {
            EXPECT_EQ(counts[0], c.count2) << c.rate;
            EXPECT_EQ(counts[1], c.count3) << c.rate;
            EXPECT_EQ(counts[2], c.count5) << c.rate;
            EXPECT_EQ(counts[3], c.count7) << c.rate;
        }
    }
    // A rate of 0 or below leaves the counts alone.
    for (int rate : { 0, -4 }) {
        int c2 = 9, c3 = 9, c5 = 9, c7 = 9;
        EXPECT_FALSE(CKCFIR::FactorRate(rate, &c2, &c3, &c5, &c7));
        EXPECT_EQ(c2 + c3 + c5 + c7, 36);
    }
}

// Circular filtering against a double-precision reference, through every
// path: short filters, long filters by FFT blocks (one block and many),
// filters longer than the input (windows that wrap several times) and the
// decimating form.
TEST(CKCFIRTest, MatchesCircularReference)
{
    struct Case
    {
        int numTaps;
        int n;
        int R;
    };
    const Case cases[] = {
        { 5, 40, 1 }, { 47, 1000, 1 }, { 239, 300, 1 }, { 239, 20000, 1 }, { 239, 32, 1 },
        { 47, 3, 1 }, { 47, 1001, 2 }, { 169, 5000, 7 }, { 169, 50, 7 }, { 9, 9, 9 },
    };
    for (const auto& c : cases) {
        // Asymmetric taps, so that the order of application shows.
        std::vector<float> taps(c.numTaps);
        for (int k = 0; k < c.numTaps; k++)
            taps[k] = 0.01f * static_cast<float>((k * 7) % 13) - 0.05f + (k == c.numTaps / 2 ? 1.0f : 0.0f);
        const auto x = RandomSignal(c.n, 1u + c.numTaps + c.n);
        CKCFIR fir;
        fir.SetTaps(taps.data(), c.numTaps);
        if (c.R == 1)
            fir.Apply(x.data(), c.n);
        else
            fir.Apply(x.data(), c.n, c.R);
        const auto want = CircularFilter(x, taps.data(), c.numTaps, c.R);
        ASSERT_EQ(fir.GetNumOutputPoints(), c.n / c.R);
        EXPECT_LT(MaxDiff(fir.GetOutput(), want, want.size()), 2e-5)
            << c.numTaps << " taps, " << c.n << " points, R " << c.R;
    }
}

// The zero-stuffed form equals filtering the explicitly stuffed signal.
TEST(CKCFIRTest, ZeroStuffedEqualsFilteringStuffedInput)
{
    for (int L : { 2, 3, 7 }) {
        const auto table = CKFilterTables::GetInterpolationTable(L);
        for (int n : { 4, 100 }) {
            const auto x = RandomSignal(n, 5u * L + n);
            std::vector<CKComplex> stuffed(static_cast<size_t>(n) * L);
            for (int i = 0; i < n; i++)
                stuffed[static_cast<size_t>(i) * L] = CKComplex(L * x[i].re, L * x[i].im);
            CKCFIR fir;
            fir.SetTaps(table.taps, table.numTaps);
            fir.ApplyZeroStuffed(x.data(), n, L);
            ASSERT_EQ(fir.GetNumOutputPoints(), n * L);
            const auto want = CircularFilter(stuffed, table.taps, table.numTaps);
            EXPECT_LT(MaxDiff(fir.GetOutput(), want, want.size()), 1e-5) << "L " << L << ", n " << n;
        }
    }
}

// The edges wrap: a constant stays constant, times the DC gain, to its last
// point, and an impulse in the last sample shows in the first outputs.
TEST(CKCFIRTest, EdgesWrapRound)
{
    const auto table = CKFilterTables::GetDecimationTable(2);
    CKCFIR fir;
    fir.SetTaps(table.taps, table.numTaps);
    double gain = 0.0;
    for (int k = 0; k < table.numTaps; k++)
        gain += table.taps[k];
    const std::vector<CKComplex> constant(100, CKComplex(1.0f, -2.0f));
    fir.Apply(constant.data(), 100);
    for (int i = 0; i < 100; i++) {
        EXPECT_NEAR(fir.GetOutput()[i].re, gain, 1e-6) << i;
        EXPECT_NEAR(fir.GetOutput()[i].im, -2.0 * gain, 1e-6) << i;
    }

    std::vector<CKComplex> impulse(100);
    impulse[99] = CKComplex(1.0f, 0.0f);
    fir.Apply(impulse.data(), 100);
    // Output i meets input 99 through tap k = 99 - i + c - 100 = c - 1 - i.
    const int c = table.numTaps / 2;
    for (int i = 0; i < c; i++)
        EXPECT_FLOAT_EQ(fir.GetOutput()[i].re, table.taps[c - 1 - i]) << i;
    EXPECT_FLOAT_EQ(fir.GetOutput()[99].re, table.taps[c]);
}

TEST(CKCFIRTest, RefusesBadArguments)
{
    const float taps[3] = { 0.25f, 0.5f, 0.25f };
    const std::vector<CKComplex> x(10);
    CKCFIR fir;
    EXPECT_EQ(CatchError([&] { fir.Apply(x.data(), 10); }).GetMessageUTF8(), "Invalid number of filter coefficients.");
    EXPECT_EQ(CatchError([&] { fir.SetTaps(taps, 0); }).GetMessageUTF8(), "Invalid number of filter coefficients.");
    EXPECT_EQ(CatchError([&] { fir.SetTaps(nullptr, 3); }).GetMessageUTF8(), "Null pointer to filter coefficients.");
    fir.SetTaps(taps, 3);
    const CKError noPoints = CatchError([&] { fir.Apply(x.data(), 0); });
    EXPECT_EQ(noPoints.GetMessageUTF8(), "Invalid number of input points.");
    EXPECT_EQ(noPoints.GetCallStack(), "CKCFIR::Apply\n");
    EXPECT_EQ(CatchError([&] { fir.Apply(nullptr, 10); }).GetMessageUTF8(), "Null pointer to input data.");
    EXPECT_EQ(CatchError([&] { fir.Apply(x.data(), 10, 0); }).GetMessageUTF8(), "Invalid decimation rate.");
    // Fewer points than the decimation factor give no output point.
    EXPECT_EQ(CatchError([&] { fir.Apply(x.data(), 3, 4); }).GetMessageUTF8(), "Invalid number of input points.");
}

} // namespace
