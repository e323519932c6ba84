/*
 * Table-driven tests pin down CKMathUtils' rounding, floor division, level conversions and
 * tolerance comparisons. Each case table pairs an input with its expected result, and each loop
 * streams the input into the failure message, so a failing row names itself. The rounding cases
 * cover halves, both signs, the int32 and int64 limits, infinities and NaN.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/CKMathUtils.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(CKMathUtils, RoundToIntHalvesAwayFromZero)
{
    // Halves round away from zero (2.5 to 3, -2.5 to -3), values past the int32 range clamp to its
    // bounds, and NaN gives 0. The minimum is written as -2147483647 - 1 because 2147483648 on its
    // own is not an int literal.
    const struct {
        double x;
        int32_t rounded;
    } cases[] = {
        { 2.5, 3 }, { -2.5, -3 }, { -0.4, 0 }, { 0.4, 0 }, { 1.49, 1 }, { -1.5, -2 }, { 0, 0 },
        { 2147483646.6, 2147483647 }, { -2147483648.4, -2147483647 - 1 },
        // Beyond the range: saturated, never an out-of-range conversion.
        { 2147483647.5, 2147483647 }, { 1e10, 2147483647 }, { -1e10, -2147483647 - 1 },
        { kInf, 2147483647 }, { -kInf, -2147483647 - 1 }, { std::nan(""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKMathUtils::RoundToInt(c.x), c.rounded) << c.x;
}

TEST(CKMathUtils, FloorDivRoundsTowardsMinusInfinity)
{
    // Floor division differs from C++ '/' only when the signs differ and the division is inexact.
    // -7 / 2 truncates to -3 but floors to -4, -6 / 2 is exact and stays -3, and -1 / 60 gives -1,
    // not 0.
    const struct {
        int64_t a, b, q;
    } cases[] = {
        { 7, 2, 3 }, { -7, 2, -4 }, { 7, -2, -4 }, { -7, -2, 3 }, { -6, 2, -3 }, { 0, 5, 0 }, { -1, 60, -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CKMathUtils::FloorDiv(c.a, c.b), c.q) << c.a << " / " << c.b;
}

TEST(CKMathUtils, RoundToInt64)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    // 3e9 + 0.5 lies past the int32 range and still rounds away from zero, to 3000000001.
    EXPECT_EQ(CKMathUtils::RoundToInt64(3e9 + 0.5), 3000000001);
    EXPECT_EQ(CKMathUtils::RoundToInt64(-3e9 - 0.5), -3000000001);
    // -2^63 is exactly representable and maps to kMin; +2^63 is one past kMax and saturates to it.
    EXPECT_EQ(CKMathUtils::RoundToInt64(-9223372036854775808.0), kMin);
    EXPECT_EQ(CKMathUtils::RoundToInt64(9223372036854775808.0), kMax);
    EXPECT_EQ(CKMathUtils::RoundToInt64(-1e19), kMin);
    EXPECT_EQ(CKMathUtils::RoundToInt64(kInf), kMax);
    EXPECT_EQ(CKMathUtils::RoundToInt64(std::nan("")), 0);
}

TEST(CKMathUtils, Levels)
{
    // 1 mW is 0 dBm and 1 W is 30 dBm; zero and negative powers have no logarithm and give the
    // floor value -200.
    EXPECT_NEAR(CKMathUtils::WattsTodBm(0.001f), 0.0f, 1e-5);
    EXPECT_NEAR(CKMathUtils::WattsTodBm(1.0f), 30.0f, 1e-5);
    EXPECT_EQ(CKMathUtils::WattsTodBm(0.0f), -200.0f);
    EXPECT_EQ(CKMathUtils::WattsTodBm(-1.0f), -200.0f);
    EXPECT_NEAR(CKMathUtils::dBToAmplitude(-20.0f), 0.1f, 1e-7);
    EXPECT_NEAR(CKMathUtils::dBToAmplitude(6.0f), 1.9952623f, 1e-6);
    EXPECT_EQ(CKMathUtils::dBToAmplitude(0.0f), 1.0f);
}

TEST(CKMathUtils, Tolerances)
{
    // A difference equal to the tolerance still counts as equal (1.0 vs 1.5 with 0.5), and NaN
    // equals nothing.
    EXPECT_TRUE(CKMathUtils::IsApproxEqual(1.0, 1.5, 0.5));
    EXPECT_FALSE(CKMathUtils::IsApproxEqual(1.0, 1.6, 0.5));
    EXPECT_TRUE(CKMathUtils::IsApproxEqual(30.72e6, 30.72e6 + 1, 1.0));
    EXPECT_TRUE(CKMathUtils::IsApproxEqual(1.0f, 1.5f, 0.5f));
    EXPECT_FALSE(CKMathUtils::IsApproxEqual(1.0f, 1.6f, 0.5f));
    EXPECT_FALSE(CKMathUtils::IsApproxEqual(0.0f, std::nanf(""), 1.0f));

    // The comparison holds when a < b, or when a lies above b by at most the tolerance: 5 vs 4.5
    // with tolerance 1 passes, 5 vs 3 does not.
    EXPECT_FALSE(CKMathUtils::IsLessOrApproxEqual(5, 3, 1));
    EXPECT_TRUE(CKMathUtils::IsLessOrApproxEqual(3, 5, 1));
    EXPECT_TRUE(CKMathUtils::IsLessOrApproxEqual(5, 4.5, 1));
    EXPECT_TRUE(CKMathUtils::IsLessOrApproxEqual(4, 5, 0));
}

} // namespace
