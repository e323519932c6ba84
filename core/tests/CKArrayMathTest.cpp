/*
 * Exercises the static array routines of CKArrayMath against scalar formulas, double-precision
 * references and hand-traced cases. The argument and allocation tests compare each error's message
 * and its call-stack trace, which has one routine name per line, callee before caller. The numeric
 * tests choose lengths on both sides of the vector block sizes so that both the vector bodies and
 * the scalar tails run. Several of them compare results bit for bit rather than within a
 * tolerance. Random inputs come from fixed seeds, so every run sees the same data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/CKArrayMath.h"
#include "tests/support/CKCatchError.h"

namespace {

using M = CKArrayMath;

constexpr float inf = std::numeric_limits<float>::infinity();
// A quiet NaN; tests place it to check that it never wins a search, is found by FindNonFinite and
// converts to integer 0.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Draws n complex samples whose real and imaginary parts are uniform in [-scale, scale); the seed
// makes each call reproducible, and distinct seeds give independent operands.
std::vector<CKComplex> RandomSamples(int n, unsigned seed, float scale = 1.0f)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(-scale, scale);
    std::vector<CKComplex> v(n);
    for (CKComplex& z : v)
        z = CKComplex(level(random), level(random));
    return v;
}

// Unit-magnitude sample at an angle in degrees, computed in double and rounded to float, so phase
// routines can be fed known angles such as 36 degrees per step.
CKComplex Polar(double degrees)
{
    const double r = degrees * M_PI / 180.0;
    return CKComplex(float(std::cos(r)), float(std::sin(r)));
}

// ---- argument tests: null pointers first, then the count, then working space ----

TEST(CKArrayMath, ArgumentTestsComeInOrderWithTheirMessages)
{
    float f[4] = {};
    CKComplex c[4];
    std::int16_t s[4] = {};
    // Expected message texts, one per kind of refusal; each case below names the one its routine
    // reports.
    const char* I = "Null pointer to input data.";
    const char* O = "Null pointer to output data.";
    const char* W = "Null pointer to working data.";
    const char* N = "Invalid number of input points.";
    // Each case holds a label for failure output, the call, the expected message and the expected
    // trace, every routine name ending in a newline.
    const struct {
        const char* what;
        std::function<void()> call;
        const char* message;
        const char* trace;
    } cases[] = {
        { "in-place add, null b", [&] { M::ArrayAdd(f, nullptr, 4); }, I, "CKArrayMath::ArrayAdd\n" },
        { "add, null out", [&] { M::ArrayAdd(f, f, nullptr, 4); }, I, "CKArrayMath::ArrayAdd\n" },
        { "add, n = 0", [&] { M::ArrayAdd(f, f, f, 0); }, N, "CKArrayMath::ArrayAdd\n" },
        { "add, null and n = 0", [&] { M::ArrayAdd(nullptr, f, 0); }, I, "CKArrayMath::ArrayAdd\n" },
        { "complex x real, null out", [&] { M::ArrayMult(c, f, nullptr, 4); }, O, "CKArrayMath::ArrayMult\n" },
        { "complex x real, null a and out", [&] { M::ArrayMult(static_cast<const CKComplex*>(nullptr), f, nullptr, 4); }, I,
            "CKArrayMath::ArrayMult\n" },
        { "scalar mult, null out", [&] { M::ArrayScalarMult(c, 2.0f, nullptr, 4); }, O,
            "CKArrayMath::ArrayScalarMult\n" },
        { "scalar add, null out", [&] { M::ArrayScalarAdd(f, 1.0f, nullptr, 4); }, I,
            "CKArrayMath::ArrayScalarAdd\n" },
        { "copy, null destination", [&] { M::CopyArray(f, static_cast<std::int16_t*>(nullptr), 4); }, I,
            "CKArrayMath::CopyArray\n" },
        { "copy, null and n = 0", [&] { M::CopyArray(static_cast<const float*>(nullptr), f, 0); }, I,
            "CKArrayMath::CopyArray\n" },
        { "zero fill, null and n = 0", [&] { M::ZeroFill(static_cast<float*>(nullptr), 0); }, I,
            "CKArrayMath::ZeroFill\n" },
        { "zero fill from before the buffer", [&] { M::ZeroFill(c, -1, 2); }, N, "CKArrayMath::ZeroFill\n" },
        { "value fill, n = 0", [&] { M::ValueFill(1.0f, f, 0); }, N, "CKArrayMath::ValueFill\n" },
        { "sum, n = 0", [&] { M::Sum(f, 0); }, N, "CKArrayMath::Sum\n" },
        { "max, null", [&] { M::FindMax(static_cast<const float*>(nullptr), 4, nullptr); }, I,
            "CKArrayMath::FindMax\n" },
        { "conjugate, null out", [&] { M::Conjugate(c, nullptr, 4); }, O, "CKArrayMath::Conjugate\n" },
        { "phase, null out", [&] { M::PhaseDeg(c, nullptr, 4); }, I, "CKArrayMath::PhaseDeg\n" },
        { "log10, null work", [&] { M::Log10(f, f, 4, nullptr, -10.0f); }, W, "CKArrayMath::Log10\n" },
        { "log10, null work, n = 0", [&] { M::Log10(f, f, 0, nullptr, -10.0f); }, W, "CKArrayMath::Log10\n" },
        { "log10, null out and work", [&] { M::Log10(f, nullptr, 4, nullptr, -10.0f); }, O,
            "CKArrayMath::Log10\n" },
        { "dB, null out", [&] { M::LogMagdB20(c, nullptr, 4, -200.0f); }, O, "CKArrayMath::LogMagdB20\n" },
        // A routine that calls another adds its line after the callee's;
        // UnwrapPhaseDeg and the real NormalizeToOne add none of their own.
        { "dBm, n = 0", [&] { M::LogMagdBm(c, f, 0, -200.0f); }, N,
            "CKArrayMath::LogMagdB20\nCKArrayMath::LogMagdBm\n" },
        { "dBm, null in", [&] { M::LogMagdBm(nullptr, f, 4, -200.0f); }, I,
            "CKArrayMath::LogMagdB20\nCKArrayMath::LogMagdBm\n" },
        { "unwrap, null out", [&] { M::UnwrapPhaseDeg(c, nullptr, 4); }, I, "CKArrayMath::PhaseDeg\n" },
        { "unwrap, n = 0", [&] { M::UnwrapPhaseDeg(c, f, 0); }, N, "CKArrayMath::PhaseDeg\n" },
        { "frequency, null in", [&] { M::DerivUnwrapPhaseDeg(nullptr, f, 4, 1e6); }, I,
            "CKArrayMath::PhaseDeg\nCKArrayMath::DerivUnwrapPhaseDeg\n" },
        { "frequency, n = 0", [&] { M::DerivUnwrapPhaseDeg(c, f, 0, 1e6); }, N,
            "CKArrayMath::PhaseDeg\nCKArrayMath::DerivUnwrapPhaseDeg\n" },
        { "real normalise, null", [&] { M::NormalizeToOne(static_cast<float*>(nullptr), 4); }, I,
            "CKArrayMath::FindMax\n" },
        { "real normalise, n = 0", [&] { M::NormalizeToOne(f, 0); }, N, "CKArrayMath::FindMax\n" },
        { "watts, null second work", [&] { M::WattsTodBm(f, f, f, nullptr, 4); }, W,
            "CKArrayMath::WattsTodBm\n" },
        { "limit, null out", [&] { M::LimitMinValue(f, 0.0f, nullptr, 4); }, I,
            "CKArrayMath::LimitMinValue\n" },
        { "normalise, n = 0", [&] { M::NormalizeToOne(c, 0); }, N, "CKArrayMath::NormalizeToOne\n" },
        { "int16 copy, null source", [&] { M::CopyArray(static_cast<const std::int16_t*>(nullptr), f, 4); }, I,
            "CKArrayMath::CopyArray\n" },
    };
    (void)s;
    // Each call is caught and its message and trace compared. Cases with two faults show the
    // order: a null pointer with n = 0 reports the pointer, and a null output beside a null work
    // buffer reports the output.
    for (const auto& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetCode(), CKERR_NONE) << c.what;
        EXPECT_EQ(e.GetMessageUTF8(), c.message) << c.what;
        EXPECT_EQ(e.GetCallStack(), c.trace) << c.what;
    }
}

// A count of 0, or a negative count for ZeroFill, returns quietly without touching the data,
// unlike n = 0 with a null pointer, which is refused.
TEST(CKArrayMath, EmptyCopiesAndFillsDoNothing)
{
    float f[2] = { 1.0f, 2.0f };
    double d[2] = { 3.0, 4.0 };
    M::CopyArray(d, d + 1, 0);
    M::ZeroFill(f, 0);
    M::ZeroFill(f, -5);
    CKComplex c[3] = { { 1, 1 }, { 2, 2 }, { 3, 3 } };
    // The checks fit a start index followed by a count: (2, 1) leaves c[1] alone, while (1, 2)
    // clears c[1] and c[2] but not c[0].
    M::ZeroFill(c, 2, 1);
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(d[1], 4.0);
    EXPECT_EQ(c[1].re, 2.0f);
    M::ZeroFill(c, 1, 2);
    EXPECT_EQ(c[0].re, 1.0f);
    EXPECT_EQ(c[1].re, 0.0f);
    EXPECT_EQ(c[2].im, 0.0f);
}

// Each allocator must refuse a zero, negative, one-past-limit or far-oversized count with
// CKERR_ALLOC_MEMORY and only its own trace line. For floats, (2^29 − 1) × 4 bytes is 2^31 − 4;
// for int16, (2^30 − 1) × 2 bytes is 2^31 − 2.
TEST(CKArrayMath, AllocatorsKeepTheirLimits)
{
    const struct {
        std::function<void*(std::int64_t)> alloc;
        std::int64_t limit;
        const char* trace;
    } cases[] = {
        { [](std::int64_t n) -> void* { return M::AllocFloat(n); }, (1 << 29) - 1, "CKArrayMath::AllocFloat\n" },
        { [](std::int64_t n) -> void* { return M::AllocComplex(n); }, (1 << 28) - 1, "CKArrayMath::AllocComplex\n" },
        { [](std::int64_t n) -> void* { return M::AllocDouble(n); }, (1 << 28) - 1, "CKArrayMath::AllocDouble\n" },
        { [](std::int64_t n) -> void* { return M::AllocShortInt(n); }, (1 << 30) - 1,
            "CKArrayMath::AllocShortInt\n" },
        { [](std::int64_t n) -> void* { return M::AllocIComplex(n); }, ((1 << 30) - 1) / 2,
            "CKArrayMath::AllocIComplex\n" },
    };
    for (const auto& c : cases) {
        for (std::int64_t n : { std::int64_t(0), std::int64_t(-1), c.limit + 1, std::int64_t(1) << 40 }) {
            const CKError e = CatchError([&] { c.alloc(n); });
            EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY) << c.trace << n;
            EXPECT_EQ(e.GetCallStack(), c.trace) << n;
        }
        // Small buffers and ones large enough for huge pages alike.
        for (std::int64_t n : { 3, 1 << 21 }) {
            void* p = c.alloc(n);
            // Every buffer handed back must start on a 64-byte boundary; Free releases it, and
            // Free(nullptr) below must pass without an error.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << c.trace << n;
            M::Free(p);
        }
    }
    M::Free(nullptr);
}

// Routines that once used working buffers refuse counts those buffers could
// not hold, as the allocation would; the data itself is never touched.
TEST(CKArrayMath, WorkingSpaceLimitsFailLikeTheAllocation)
{
    float f[1] = {};
    CKComplex c[1];
    double d[1] = {};
    const int tooManyFloats = int(M::maxFloats + 1);
    // One past each limit. The double limit equals the complex one in the allocator test, so the
    // double routine LimitMaxValue is given tooManyComplex.
    const int tooManyComplex = int(M::maxComplex + 1);
    const struct {
        std::function<void()> call;
        const char* trace;
    } cases[] = {
        { [&] { M::ArrayAdd(f, f, tooManyFloats); }, "CKArrayMath::AllocFloat\nCKArrayMath::ArrayAdd\n" },
        { [&] { M::ArrayMult(c, c, tooManyComplex); }, "CKArrayMath::AllocComplex\nCKArrayMath::ArrayMult\n" },
        { [&] { M::LimitMaxValue(d, 1.0, tooManyComplex); },
            "CKArrayMath::AllocDouble\nCKArrayMath::LimitMaxValue\n" },
        { [&] { M::FindMaxMag(c, tooManyFloats, nullptr); }, "CKArrayMath::AllocFloat\nCKArrayMath::FindMaxMag\n" },
        { [&] { M::LogMagdBm(c, f, tooManyFloats, -200.0f); },
            "CKArrayMath::AllocFloat\nCKArrayMath::LogMagdB20\nCKArrayMath::LogMagdBm\n" },
        { [&] { M::WattsTodBm(f, f, tooManyFloats); }, "CKArrayMath::AllocFloat\nCKArrayMath::WattsTodBm\n" },
    };
    // Each case expects the allocator's trace line before the calling routine's; LogMagdBm goes
    // three lines deep because it runs through LogMagdB20.
    for (const auto& c : cases) {
        const CKError e = CatchError(c.call);
        EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY) << c.trace;
        EXPECT_EQ(e.GetCallStack(), c.trace);
    }
}

// ---- arithmetic ----

TEST(CKArrayMath, ComplexProductsMatchTheScalarFormula)
{
    // 37 elements: vector bodies and a tail.
    const auto a = RandomSamples(37, 1);
    const auto b = RandomSamples(37, 2);
    std::vector<float> r(37);
    // Any real per-element factor serves for the complex-times-real overload; deriving it from a
    // keeps it reproducible.
    for (int i = 0; i < 37; ++i)
        r[i] = a[i].re - 2.0f * a[i].im;
    std::vector<CKComplex> out(37), inPlace = a, scaled(37);
    M::ArrayMult(a.data(), b.data(), out.data(), 37);
    M::ArrayMult(inPlace.data(), b.data(), 37);
    M::ArrayMult(a.data(), r.data(), scaled.data(), 37);
    // Results are compared with EXPECT_EQ, so the array product must round exactly like
    // CKComplex's operator*, and the in-place overload must agree with the out-of-place one.
    for (int i = 0; i < 37; ++i) {
        const CKComplex expected = b[i] * a[i];
        EXPECT_EQ(out[i].re, expected.re);
        EXPECT_EQ(out[i].im, expected.im);
        EXPECT_EQ(inPlace[i].re, expected.re);
        EXPECT_EQ(inPlace[i].im, expected.im);
        EXPECT_EQ(scaled[i].re, a[i].re * r[i]);
        EXPECT_EQ(scaled[i].im, a[i].im * r[i]);
    }
    std::vector<CKComplex> rotated = a;
    // Multiplying by i turns (re, im) into (−im, re), checked on one element with a float
    // tolerance.
    M::ArrayScalarMult(rotated.data(), CKComplex(0.0f, 1.0f), 37);
    EXPECT_FLOAT_EQ(rotated[5].re, -a[5].im);
    EXPECT_FLOAT_EQ(rotated[5].im, a[5].re);
}

TEST(CKArrayMath, SumsAccumulateInDouble)
{
    // Added up in float, every 1 would vanish against 2^24.
    std::vector<float> f(101, 1.0f);
    // The exact total 16777316 is even and so representable in float, whose spacing above 2^24 is
    // 2; only a wider accumulator can reach it.
    f[0] = 16777216.0f;
    EXPECT_EQ(M::Sum(f.data(), 101), 16777316.0f);
    std::vector<CKComplex> c(101, CKComplex(1.0f, -1.0f));
    // The imaginary parts run the same case negated, so both halves of the complex sum must be
    // accumulated wide.
    c[0] = CKComplex(16777216.0f, -16777216.0f);
    const CKComplex total = M::Sum(c.data(), 101);
    EXPECT_EQ(total.re, 16777316.0f);
    EXPECT_EQ(total.im, -16777316.0f);
}

TEST(CKArrayMath, ExtremesGiveTheFirstIndex)
{
    const float values[] = { 1, 3, 3, 2 };
    // Each call given a pointer overwrites at; the double overloads are called without one.
    int at = -1;
    // Ties keep the first index: 3 sits at 1 and 2 and the answer is 1, and FindMin likewise
    // returns 1 for the two −1 values.
    EXPECT_EQ(M::FindMax(values, 4, &at), 3.0f);
    EXPECT_EQ(at, 1);
    const float lows[] = { 5, -1, 0, -1, 7 };
    EXPECT_EQ(M::FindMin(lows, 5, &at), -1.0f);
    EXPECT_EQ(at, 1);
    const double d[] = { 2.0, -7.5, 9.25 };
    EXPECT_EQ(M::FindMax(d, 3), 9.25);
    EXPECT_EQ(M::FindMin(d, 3), -7.5);
    const CKComplex c[] = { { 0, 1 }, { 3, 4 }, { -4, 3 }, { 1, 1 } };
    // (3, 4) and (−4, 3) both have magnitude 5; the first, at index 1, wins.
    EXPECT_EQ(M::FindMaxMag(c, 4, &at), 5.0f);
    EXPECT_EQ(at, 1);
    const float signedValues[] = { 2, -6, 5 };
    // FindMaxAbs returns the absolute value 6, not the signed −6.
    EXPECT_EQ(M::FindMaxAbs(signedValues, 3), 6.0f);
    // A NaN never wins.
    const float withNaN[] = { nan, 1, 4, nan };
    // Even a leading NaN does not become the starting maximum: the answer is 4 at index 2.
    EXPECT_EQ(M::FindMax(withNaN, 4, &at), 4.0f);
    EXPECT_EQ(at, 2);
}

// Samples are tested a block at a time: the first infinite or undefined I
// or Q is found wherever it lies, the largest and smallest finite values and
// the block borders included.
TEST(CKArrayMath, FindNonFiniteGivesTheFirstInfiniteOrUndefinedSample)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The largest finite float and the smallest denormal are both finite and must not be reported.
    const float largest = std::numeric_limits<float>::max();
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        int n;
        std::vector<std::pair<int, CKComplex>> put;
        int expected;
    };
    // Each case fills n samples with (0.5, −0.25), overwrites the listed positions and expects the
    // first non-finite index, or n if there is none. Indices 4095 and 4096 straddle a multiple of
    // 4096: −inf in the Q of 4095 must beat +inf at 4096, and a NaN in Q at 4096 beats the
    // infinities at 8000.
    const Case cases[] = {
        { 1, {}, 1 },
        { 9000, { { 17, { largest, -largest } }, { 8999, { tiny, -tiny } } }, 9000 },
        { 1, { { 0, { inf, 0.0f } } }, 0 },
        { 9000, { { 4095, { 0.0f, -inf } }, { 4096, { inf, 0.0f } } }, 4095 },
        { 9000, { { 4096, { 1.0f, nan } }, { 8000, { inf, inf } } }, 4096 },
        { 9000, { { 8999, { -nan, 1.0f } } }, 8999 },
    };
    for (const Case& c : cases) {
        std::vector<CKComplex> z(c.n, CKComplex(0.5f, -0.25f));
        for (const auto& [at, value] : c.put)
            z[at] = value;
        EXPECT_EQ(CKArrayMath::FindNonFinite(z.data(), c.n), c.expected) << c.n;
    }
}

// The magnitudes are searched in blocks: ties and NaN across block borders
// keep the first index of the largest magnitude, and nothing but NaN gives
// index 0.
TEST(CKArrayMath, MaxMagnitudeFirstIndexAcrossBlocks)
{
    struct Case {
        int n;
        std::vector<int> peaks;  // positions holding the largest magnitude
        std::vector<int> nans;
        bool allNaN;
    };
    // The background (0.25·(i mod 7), −0.5) has magnitude at most about 1.58, so the peak (−6, 8)
    // of magnitude 10 is always the largest. In the third case, NaNs at 0, 1023 and 1024 and a
    // peak at 2999 must not displace the peak at 5. In the fifth, peaks at 1023 and 1024 straddle
    // 1024 and 1023 must win.
    const Case cases[] = {
        { 1, { 0 }, {}, false },
        { 17, { 16 }, { 3 }, false },
        { 3000, { 2999, 5 }, { 0, 1023, 1024 }, false },
        { 3000, { 1024, 2048 }, { 1023 }, false },
        { 1025, { 1023, 1024 }, {}, false },
        { 2050, {}, {}, true },
    };
    for (const Case& c : cases) {
        std::vector<CKComplex> z(c.n);
        for (int i = 0; i < c.n; ++i)
            z[i] = CKComplex(0.25f * static_cast<float>(i % 7), -0.5f);
        for (int p : c.peaks)
            z[p] = CKComplex(-6.0f, 8.0f);
        for (int p : c.nans)
            z[p] = CKComplex(nan, 1.0f);
        // Every sample is replaced, so no finite magnitude exists, and FindMaxMag must return NaN
        // with index 0.
        if (c.allNaN)
            for (CKComplex& v : z)
                v = CKComplex(1.0f, nan);
        int at = -1;
        const float largest = M::FindMaxMag(z.data(), c.n, &at);
        if (c.allNaN) {
            EXPECT_TRUE(std::isnan(largest));
            EXPECT_EQ(at, 0);
            continue;
        }
        EXPECT_EQ(largest, 10.0f) << c.n;
        // With several peaks, the smallest position is expected.
        EXPECT_EQ(at, *std::min_element(c.peaks.begin(), c.peaks.end())) << c.n;
    }
}

TEST(CKArrayMath, IndicesAreExactAbove2To24)
{
    // Not every index above 2^24 is exact in float. target = 2^24 + 3 is odd and would round to
    // 2^24 + 4, which is target + 1, where the tying second 2.0 sits. The search must keep indices
    // as integers to report target.
    const int n = (1 << 24) + 5;
    const int target = (1 << 24) + 3;
    std::vector<float> f(n, 0.5f);
    f[target] = 2.0f;
    f[target + 1] = 2.0f;
    f[target - 2] = -3.0f;
    int at = 0;
    EXPECT_EQ(M::FindMax(f.data(), n, &at), 2.0f);
    EXPECT_EQ(at, target);
    EXPECT_EQ(M::FindMin(f.data(), n, &at), -3.0f);
    EXPECT_EQ(at, target - 2);
    std::vector<CKComplex> c(n, CKComplex(0.5f, 0.0f));
    c[target] = CKComplex(0.0f, -2.0f);
    EXPECT_EQ(M::FindMaxMag(c.data(), n, &at), 2.0f);
    EXPECT_EQ(at, target);
}

// ---- conversions ----

std::int16_t ReferenceShort(float x)
{
    // Reference rounding: NaN gives 0; anything else goes to the nearest integer under the default
    // rounding mode, where halves go to the even neighbour, then is clamped to the int16 range.
    // For example, 32767.5 rounds to 32768 and clamps to 32767.
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(double(x));
    return std::int16_t(std::fmin(std::fmax(r, -32768.0), 32767.0));
}

// Same rule for int32, done in double, which holds every int32 exactly: 2147483647.5 rounds to
// 2147483648 and clamps to 2147483647.
std::int32_t ReferenceInt(double x)
{
    if (std::isnan(x))
        return 0;
    const double r = std::nearbyint(x);
    return std::int32_t(std::fmin(std::fmax(r, -2147483648.0), 2147483647.0));
}

TEST(CKArrayMath, FloatToShortRoundsHalvesToEvenSaturatesAndZeroesNaN)
{
    // 0.49999997f is the float just below 0.5 and must give 0. Adding 0.5 in float gives 1 −
    // 2^−25, which rounds to 1.0, so an add-half-then-truncate conversion would return 1. Also,
    // −32767.5 goes to the even −32768.
    const std::vector<float> in { 2.5f, 3.5f, -2.5f, 40000.0f, -40000.0f, 0.5f, -0.5f, 1.5f, 32767.5f, -32768.5f,
        -32767.5f, nan, inf, -inf, 0.49999997f, 12345.678f };
    const std::vector<std::int16_t> expected { 2, 4, -2, 32767, -32768, 0, 0, 2, 32767, -32768, -32768, 0, 32767,
        -32768, 0, 12346 };
    std::vector<std::int16_t> out(in.size());
    M::CopyArray(in.data(), out.data(), int(in.size()));
    EXPECT_EQ(out, expected);

    // Long enough for the vector loop, compared with a reference.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> level(-40000.0f, 40000.0f);
    std::vector<float> many(1000);
    // Each value is an integer plus 0.5 or 0.25, so about half are exact halves that test
    // ties-to-even, and the ±40000 range pushes some past the int16 limits.
    for (float& x : many)
        x = std::round(level(random)) + (random() % 2 ? 0.5f : 0.25f);
    std::vector<std::int16_t> converted(many.size());
    M::CopyArray(many.data(), converted.data(), int(many.size()));
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ(converted[i], ReferenceShort(many[i])) << many[i];

    // Widening the int16 results back to float must be exact, since every int16 fits in float's
    // 24-bit significand.
    std::vector<float> back(many.size());
    M::CopyArray(converted.data(), back.data(), int(many.size()));
    for (std::size_t i = 0; i < many.size(); ++i)
        ASSERT_EQ(back[i], float(converted[i]));
}

TEST(CKArrayMath, DoubleToIntRoundsHalvesToEvenSaturatesAndZeroesNaN)
{
    // −0.5 rounds to the even 0, −2147483648.5 to the even −2147483648, ±1e300 saturate, and NaN
    // gives 0.
    const std::vector<double> in { 2.5, 3.5, -2.5, 2147483646.5, 2147483647.5, 1e300, -2147483648.5, -1e300,
        double(nan), -0.5, 1.0000001 };
    const std::vector<std::int32_t> expected { 2, 4, -2, 2147483646, 2147483647, 2147483647, -2147483648,
        -2147483648, 0, 0, 1 };
    std::vector<std::int32_t> out(in.size());
    M::CopyArray(in.data(), out.data(), int(in.size()));
    EXPECT_EQ(out, expected);
    for (std::size_t i = 0; i < in.size(); ++i)
        EXPECT_EQ(out[i], ReferenceInt(in[i])) << in[i];
}

TEST(CKArrayMath, JoinSplitAndWiden)
{
    // The CopyArray overload is chosen by argument types: two float arrays join into complex,
    // complex splits into two float arrays, and one float array widens to complex with zero
    // imaginary parts or to double.
    const float re[] = { 1, 2, 3 };
    const float im[] = { -1, -2, -3 };
    CKComplex joined[3];
    M::CopyArray(re, im, joined, 3);
    EXPECT_EQ(joined[2].im, -3.0f);
    float r[3], i[3];
    M::CopyArray(joined, r, i, 3);
    EXPECT_EQ(r[1], 2.0f);
    EXPECT_EQ(i[1], -2.0f);
    CKComplex real[3];
    M::CopyArray(re, real, 3);
    EXPECT_EQ(real[0].re, 1.0f);
    EXPECT_EQ(real[0].im, 0.0f);
    double wide[3];
    M::CopyArray(re, wide, 3);
    EXPECT_EQ(wide[2], 3.0);
}

// ---- phase ----

std::vector<float> Unwrapped(const std::vector<double>& degrees)
{
    // Turns angles in degrees into unit samples and returns UnwrapPhaseDeg's output, so cases can
    // be written in degrees.
    std::vector<CKComplex> z;
    for (double d : degrees)
        z.push_back(Polar(d));
    std::vector<float> out(z.size());
    M::UnwrapPhaseDeg(z.data(), out.data(), int(z.size()));
    return out;
}

TEST(CKArrayMath, UnwrapJudgesEachStepOnTheRawPhases)
{
    // The ±360 correction follows the step between raw phases. In the second case, 100 → −170 is a
    // raw step of −270, so 360 is added and −170 becomes 190; −170 → 100 is +270, so the 360 is
    // taken back and 100 stays 100. In the third case, +340 subtracts 360, so 170 becomes −190.
    const struct {
        std::vector<double> phases;
        std::vector<float> expected;
    } cases[] = {
        { { 170, -170, -150 }, { 170, 190, 210 } },
        { { 10, 100, -170, 100 }, { 10, 100, 190, 100 } },
        { { -170, 170 }, { -170, -190 } },
    };
    for (const auto& c : cases) {
        const auto out = Unwrapped(c.phases);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            EXPECT_NEAR(out[i], c.expected[i], 1e-3) << i;
    }
    // Steps of exactly +180 and -180 change nothing.
    const CKComplex z[] = { { 1, 0 }, { -1, 0 }, { 1, 0 } };
    float out[3];
    M::UnwrapPhaseDeg(z, out, 3);
    // The phase of (−1, 0) is +180 because its imaginary part is +0; the output 0, 180, 0 shows
    // that neither step was shifted.
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 180.0f);
    EXPECT_EQ(out[2], 0.0f);
}

TEST(CKArrayMath, PhaseMatchesAtan2ForEveryLength)
{
    // Lengths around the vector block size exercise the tails.
    for (int n : { 1, 15, 16, 17, 100 }) {
        const auto z = RandomSamples(n, unsigned(n), 3.0f);
        std::vector<float> out(n);
        M::PhaseDeg(z.data(), out.data(), n);
        // The tolerance is 3e-5 degrees against double atan2; n = 15, 16 and 17 straddle 16.
        for (int i = 0; i < n; ++i)
            ASSERT_NEAR(out[i], std::atan2(double(z[i].im), double(z[i].re)) * 180.0 / M_PI, 3e-5) << n << " " << i;
    }
}

TEST(CKArrayMath, DerivativeOfAToneIsItsFrequency)
{
    // 36 degrees per sample at 1e6 samples per second is 36/360 × 1e6 = 100 kHz; every output, the
    // first included, must show it within 1 Hz.
    std::vector<CKComplex> z;
    for (int i = 0; i < 50; ++i)
        z.push_back(Polar(36.0 * i));
    std::vector<float> f(50);
    M::DerivUnwrapPhaseDeg(z.data(), f.data(), 50, 1e6);
    for (float v : f)
        EXPECT_NEAR(v, 100e3, 1.0);
    float single = 99.0f;
    // One sample has no step, so its output is set to 0, overwriting the 99 placed there.
    M::DerivUnwrapPhaseDeg(z.data(), &single, 1, 1e6);
    EXPECT_EQ(single, 0.0f);
}

// ---- logarithms and levels ----

TEST(CKArrayMath, LevelsHaveTheirFloors)
{
    const CKComplex z[] = { { 0, 0 }, { 0, 1 }, { 3, 4 } };
    float dB[3], dBm[3];
    M::LogMagdB20(z, dB, 3, -200.0f);
    M::LogMagdBm(z, dBm, 3, -200.0f);
    // Zero magnitude lands near the floor, not on it: Log10 of 0 with floor −10 gives −10 +
    // log10(ln 10) ≈ −9.638, times 20 is −192.76. dBm uses floor (−200 − 10)/20 = −10.5, giving
    // −10.138 × 20 + 10 = −192.76 as well.
    EXPECT_NEAR(dB[0], -192.76, 0.005);
    EXPECT_NEAR(dBm[0], -192.76, 0.005);
    EXPECT_NEAR(dB[1], 0.0, 1e-5);
    // |i| = 1 gives 0 dB, and dBm adds 10.
    EXPECT_NEAR(dBm[1], 10.0, 1e-5);
    EXPECT_NEAR(dB[2], 20.0 * std::log10(5.0), 1e-5);

    const float in[] = { 0.0f, 1000.0f };
    float out[2], work[2];
    M::Log10(in, out, 2, work, -10.0f);
    EXPECT_NEAR(out[0], -10.0 + std::log10(std::log(10.0)), 1e-4);
    EXPECT_NEAR(out[1], 3.0, 1e-6);
}

TEST(CKArrayMath, LevelsMatchDoublePrecisionForEveryLength)
{
    for (int n : { 1, 16, 33 }) {
        const auto z = RandomSamples(n, 100 + unsigned(n), 10.0f);
        std::vector<float> out(n);
        M::LogMagdBm(z.data(), out.data(), n, -200.0f);
        for (int i = 0; i < n; ++i) {
            const double mag = std::hypot(double(z[i].re), double(z[i].im));
            // The tolerance is relative, 2e-5 of the level plus 1e-5, so levels of tens of dB are
            // held to a matching share of float precision.
            ASSERT_NEAR(out[i], 20.0 * std::log10(mag) + 10.0, 2e-5 * std::fabs(out[i]) + 1e-5) << n << " " << i;
        }
    }
}

// The level routines run in one pass over the data; they must give exactly
// the bits of the stepwise definition: magnitude, Log10 with the floor / 20,
// times 20, plus 10 for dBm. Lengths around the inner run of 128 and the
// vector tails.
TEST(CKArrayMath, LevelsEqualTheStepwiseDefinitionBitForBit)
{
    // n = 127, 128 and 300 fall below, at and past two runs of 128; z[0] = 0 forces the floor path
    // at every length.
    for (int n : { 1, 127, 128, 300 }) {
        auto z = RandomSamples(n, 200 + unsigned(n), 100.0f);
        z[0] = CKComplex(0.0f, 0.0f);
        std::vector<float> magnitude(n), log(n), work(n), dB(n), dBm(n);
        M::Magnitude(z.data(), magnitude.data(), n);
        for (float floordB : { -200.0f, -37.5f }) {
            M::Log10(magnitude.data(), log.data(), n, work.data(), floordB / 20.0f);
            M::ArrayScalarMult(log.data(), 20.0f, dB.data(), n);
            std::vector<float> level(n);
            M::LogMagdB20(z.data(), level.data(), n, floordB);
            EXPECT_EQ(level, dB) << n << " " << floordB;

            // For dBm the Log10 floor is 10 dB lower, (floordB − 10)/20, so after the final +10
            // the floor term is back at floordB: −10.5 × 20 + 10 = −200.
            M::Log10(magnitude.data(), log.data(), n, work.data(), (floordB - 10.0f) / 20.0f);
            M::ArrayScalarMult(log.data(), 20.0f, dBm.data(), n);
            M::ArrayScalarAdd(dBm.data(), 10.0f, n);
            M::LogMagdBm(z.data(), level.data(), n, floordB);
            EXPECT_EQ(level, dBm) << n << " " << floordB;
        }
    }
}

TEST(CKArrayMath, WattsTodBm)
{
    // 0.001 W is 0 dBm and 1 W is 30 dBm; zero watts gives −inf, with no floor applied.
    const float watts[] = { 0.001f, 0.0f, 1.0f };
    float dBm[3];
    M::WattsTodBm(watts, dBm, 3);
    EXPECT_NEAR(dBm[0], 0.0, 1e-4);
    EXPECT_EQ(dBm[1], -inf);
    EXPECT_NEAR(dBm[2], 30.0, 1e-5);

    const float negative[] = { 1.0f, -1.0f };
    float work1[2], work2[2];
    // The overload that takes two work buffers reports a negative power as CKERR_MATH_LIBRARY with
    // only its own trace line.
    CKError e = CatchError([&] { M::WattsTodBm(negative, dBm, work1, work2, 2); });
    EXPECT_EQ(e.GetCode(), CKERR_MATH_LIBRARY);
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::WattsTodBm\n");
    // The whole output was written before the failure.
    EXPECT_NEAR(dBm[0], 30.0, 1e-5);
    // The three-argument overload goes through the work-buffer one, hence WattsTodBm twice in the
    // trace.
    e = CatchError([&] { M::WattsTodBm(negative, dBm, 2); });
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::WattsTodBm\nCKArrayMath::WattsTodBm\n");

    const float below[] = { -1.0f };
    // Log10 refuses a negative input the same way.
    e = CatchError([&] { M::Log10(below, dBm, 1, work1, -10.0f); });
    EXPECT_EQ(e.GetCode(), CKERR_MATH_LIBRARY);
    EXPECT_EQ(e.GetCallStack(), "CKArrayMath::Log10\n");
}

TEST(CKArrayMath, InvSqrt)
{
    // 1/sqrt(0) gives +inf rather than an error, while −1 raises CKERR_MATH_LIBRARY.
    const float in[] = { 4.0f, 0.0f, 0.25f };
    float out[3];
    M::InvSqrt(in, out, 3);
    EXPECT_EQ(out[0], 0.5f);
    EXPECT_EQ(out[1], inf);
    EXPECT_EQ(out[2], 2.0f);
    const float negative[] = { -1.0f };
    EXPECT_EQ(CatchError([&] { M::InvSqrt(negative, out, 1); }).GetCode(), CKERR_MATH_LIBRARY);
}

// ---- normalising and clipping ----

TEST(CKArrayMath, NormalizeToOne)
{
    // A real array is divided by its largest absolute value: −4 and 2 become −1 and 0.5.
    float f[] = { -4.0f, 2.0f };
    M::NormalizeToOne(f, 2);
    EXPECT_EQ(f[0], -1.0f);
    EXPECT_EQ(f[1], 0.5f);
    CKComplex c[] = { { 1, -8 }, { 2, 0 } };
    // A complex array is scaled by its largest absolute real or imaginary part, not by magnitude.
    // Here that is 8, though |1 − 8i| ≈ 8.06, so 1 becomes 0.125 and 2 becomes 0.25 exactly.
    M::NormalizeToOne(c, 2);
    EXPECT_EQ(c[0].re, 0.125f);
    EXPECT_EQ(c[0].im, -1.0f);
    EXPECT_EQ(c[1].re, 0.25f);
    EXPECT_EQ(c[1].im, 0.0f);
    // All zeros stay zeros (not NaN).
    float zeros[] = { 0.0f, 0.0f };
    CKComplex complexZeros[2];
    M::NormalizeToOne(zeros, 2);
    M::NormalizeToOne(complexZeros, 2);
    EXPECT_EQ(zeros[1], 0.0f);
    EXPECT_EQ(complexZeros[1].im, 0.0f);
}

TEST(CKArrayMath, Clipping)
{
    const std::int32_t ints[] = { -5, 0, 7 };
    std::int32_t clipped[3];
    // The int32 overloads write to a separate output; the float and double ones below clip in
    // place, and max then min brackets f to [−1, 1].
    M::LimitMinValue(ints, 0, clipped, 3);
    EXPECT_EQ(clipped[0], 0);
    EXPECT_EQ(clipped[2], 7);
    M::LimitMaxValue(ints, 1, clipped, 3);
    EXPECT_EQ(clipped[2], 1);
    EXPECT_EQ(clipped[0], -5);
    float f[] = { -2.0f, 0.5f, 3.0f };
    M::LimitMaxValue(f, 1.0f, 3);
    M::LimitMinValue(f, -1.0f, 3);
    EXPECT_EQ(f[0], -1.0f);
    EXPECT_EQ(f[1], 0.5f);
    EXPECT_EQ(f[2], 1.0f);
    double d[] = { -2.0, 3.0 };
    M::LimitMinValue(d, 0.0, 2);
    EXPECT_EQ(d[0], 0.0);
}

TEST(CKArrayMath, ScalarOperations)
{
    float f[] = { 1.0f, 2.0f };
    float out[2];
    // (1 + 0.5) × 2 = 3 and (2 + 0.5) × 2 = 5.
    M::ArrayScalarAdd(f, 0.5f, out, 2);
    M::ArrayScalarMult(out, 2.0f, 2);
    EXPECT_EQ(out[1], 5.0f);
    double d[] = { 1.0, 2.0 };
    // (2 + 1) × 3 = 9.
    M::ArrayScalarAdd(d, 1.0, 2);
    M::ArrayScalarMult(d, 3.0, 2);
    EXPECT_EQ(d[1], 9.0);
    CKComplex c[] = { { 1, 2 } };
    CKComplex scaled[1];
    M::ArrayScalarMult(c, 2.0f, scaled, 1);
    M::ArrayScalarMult(c, -1.0f, 1);
    EXPECT_EQ(scaled[0].im, 4.0f);
    EXPECT_EQ(c[0].re, -1.0f);
    CKComplex conj[1];
    M::Conjugate(scaled, conj, 1);
    EXPECT_EQ(conj[0].im, -4.0f);
    float mag2[1];
    // scaled is (2, 4), so its squared magnitude is 4 + 16 = 20.
    M::MagSqr(scaled, mag2, 1);
    EXPECT_EQ(mag2[0], 20.0f);
    M::ValueFill(7.0f, f, 2);
    // The two-argument ArrayAdd adds into its first array, so f becomes 7 + 3 = 10. ArrayMult then
    // writes f × out = 10 × 3 = 30 into out, which it reads and writes in place.
    M::ArrayAdd(f, out, 2);
    M::ArrayMult(f, out, out, 2);
    EXPECT_EQ(out[0], (7.0f + 3.0f) * 3.0f);
}

} // namespace
