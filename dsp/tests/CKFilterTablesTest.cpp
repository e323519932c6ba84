#include <gtest/gtest.h>

#include "dsp/CKFilterTables.h"

namespace {

// Symmetric, and a DC gain (the sum of the taps) within 1e-4 of 1: the
// pass-band ripple is centred on 0 dB, so DC sits within the ripple.
void ExpectSymmetricUnitGain(const float* taps, int n, const char* name)
{
    ASSERT_EQ(n % 2, 1) << name;
    double sum = 0.0;
    for (int k = 0; k < n; k++) {
        EXPECT_EQ(taps[k], taps[n - 1 - k]) << name << " tap " << k;
        sum += taps[k];
    }
    EXPECT_NEAR(sum, 1.0, 1e-4) << name;
}

// Lengths, symmetry and DC gain; pass band and stop band are checked against
// scipy's freqz in the cross-checks.
TEST(CKFilterTablesTest, EveryTableIsSymmetricWithUnitGain)
{
    const int lengths[][2] = { { 2, 51 }, { 3, 77 }, { 5, 129 }, { 7, 181 } };
    const int decimation[][2] = { { 2, 47 }, { 3, 73 }, { 5, 121 }, { 7, 169 } };
    for (const auto& [factor, n] : lengths) {
        const auto table = CKFilterTables::GetInterpolationTable(factor);
        ASSERT_EQ(table.numTaps, n);
        ExpectSymmetricUnitGain(table.taps, n, "interpolation");
    }
    for (const auto& [factor, n] : decimation) {
        const auto table = CKFilterTables::GetDecimationTable(factor);
        ASSERT_EQ(table.numTaps, n);
        ExpectSymmetricUnitGain(table.taps, n, "decimation");
    }
    EXPECT_EQ(CKFilterTables::GetInterpolationTable(4).taps, nullptr);
    EXPECT_EQ(CKFilterTables::GetDecimationTable(11).taps, nullptr);

    // Types 2 .. 20 and the even types 22 .. 40, one after another.
    int slot = 0;
    for (int type = 0; type <= 42; type++) {
        const float* taps = CKFilterTables::GetLowPassTaps(type);
        const bool hasTable = (type >= 2 && type <= 20) || (type >= 22 && type <= 40 && type % 2 == 0);
        ASSERT_EQ(taps != nullptr, hasTable) << type;
        if (!hasTable)
            continue;
        EXPECT_EQ(taps, CKFilterTables::lowPass + slot++ * CKFilterTables::lowPassStride);
        ExpectSymmetricUnitGain(taps, CKFilterTables::numLowPassTaps, "low-pass");
    }
    EXPECT_EQ(slot, CKFilterTables::numLowPassTables);
}

} // namespace
