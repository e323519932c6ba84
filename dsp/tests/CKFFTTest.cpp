/*
 * Tests the FFT wrapper against a direct DFT in double precision. Inputs are zero-padded to the
 * next power of two; the forward transform is unscaled and the inverse divides by the length.
 * Output buffers are kept while the padded length stays the same, and refused calls leave the
 * output and direction unchanged. In-place transforms work on aligned and misaligned data. The
 * last test runs many threads that plan and transform at once through the shared plan cache.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <complex>
#include <thread>
#include <vector>

#include "core/CKComplex.h"
#include "core/CKError.h"
#include "dsp/CKFFT.h"
#include "dsp/CKFFTPlanCache.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKWatchdog.h"

namespace {

std::vector<CKComplex> Ramp(int n)
{
    std::vector<CKComplex> x(n);
    for (int i = 0; i < n; i++)
        x[i] = CKComplex(std::sin(0.37f * i) + 0.1f * i, std::cos(1.3f * i));
    return x;
}

// Unscaled DFT of x zero-padded to length, in double precision.
std::vector<std::complex<double>> NaiveDFT(const std::vector<CKComplex>& x, int length, int sign)
{
    std::vector<std::complex<double>> out(length);
    // k * n is reduced modulo length before it becomes an angle, so the angle stays below 2 pi and
    // large products lose no double precision.
    for (int k = 0; k < length; k++)
        for (size_t n = 0; n < x.size(); n++)
            out[k] += std::complex<double>(x[n].re, x[n].im)
                * std::polar(1.0, sign * 2.0 * M_PI * static_cast<double>(k * n % length) / length);
    return out;
}

double RelativeError(const CKComplex* got, const std::vector<std::complex<double>>& want, double scale = 1.0)
{
    double diff = 0.0, norm = 0.0;
    for (size_t i = 0; i < want.size(); i++) {
        // The expected values are scaled before comparing, so an inverse can be checked against
        // the unscaled DFT times 1 / length. The result is the L2 error divided by the L2 norm.
        diff += std::norm(std::complex<double>(got[i].re, got[i].im) - want[i] * scale);
        norm += std::norm(want[i] * scale);
    }
    return std::sqrt(diff / norm);
}

} // namespace

TEST(CKFFTTest, NextPowerOf2)
{
    // Values up to 1, including 0 and negatives, give 1; a power of two maps to itself.
    const std::pair<int, int> cases[] = { { -5, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 4 }, { 1025, 2048 },
        { 1 << 30, 1 << 30 } };
    for (auto [n, want] : cases)
        EXPECT_EQ(CKFFT::NextPowerOf2(n), want) << n;
    // The next power of two of anything above 2^30 does not fit an int.
    CKError e = CatchError([] { CKFFT::NextPowerOf2((1 << 30) + 1); });
    EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
}

TEST(CKFFTTest, ForwardIsUnscaledAndInverseScaledByLength)
{
    const std::vector<CKComplex> x = Ramp(5);
    CKFFT fft;
    // Five points pad to 8, and direction 1 matches the DFT with a negative exponent and no
    // scaling.
    fft.Compute(x.data(), 5, 1);
    ASSERT_EQ(fft.GetFFTLength(), 8);
    EXPECT_LT(RelativeError(fft.GetOutput(), NaiveDFT(x, 8, -1)), 1e-6);

    fft.Compute(x.data(), 5, 2);
    EXPECT_LT(RelativeError(fft.GetOutput(), NaiveDFT(x, 8, +1), 1.0 / 8), 1e-6);
}

TEST(CKFFTTest, ForwardThenInverseReturnsTheInput)
{
    // The inverse reads the object's own output back in.
    const std::vector<CKComplex> x = Ramp(1024);
    CKFFT fft;
    fft.Compute(x.data(), 1024, 1);
    // The inverse takes the object's own output buffer as its input. The tolerance scales 1e-6 by
    // about the largest magnitude, since Ramp's real part reaches roughly 102 at i = 1023.
    fft.Compute(fft.GetOutput(), 1024, 2);
    for (int i = 0; i < 1024; i++) {
        EXPECT_NEAR(fft.GetOutput()[i].re, x[i].re, 1e-6 * 110);
        EXPECT_NEAR(fft.GetOutput()[i].im, x[i].im, 1e-6 * 110);
    }
}

TEST(CKFFTTest, BuffersAreKeptUntilTheLengthChanges)
{
    const std::vector<CKComplex> x = Ramp(9);
    CKFFT fft;
    fft.Compute(x.data(), 5, 1);
    const CKComplex* first = fft.GetOutput();
    // n = 7 pads to the same 8 points: same buffers, and the padding is zero again.
    fft.Compute(x.data(), 7, 1);
    EXPECT_EQ(fft.GetOutput(), first);
    EXPECT_LT(RelativeError(fft.GetOutput(), NaiveDFT({ x.begin(), x.begin() + 7 }, 8, -1)), 1e-6);
    fft.Compute(x.data(), 9, 1);
    EXPECT_EQ(fft.GetFFTLength(), 16);
    EXPECT_LT(RelativeError(fft.GetOutput(), NaiveDFT(x, 16, -1)), 1e-6);
    fft.Reset();
    EXPECT_EQ(fft.GetFFTLength(), 0);
    EXPECT_EQ(fft.GetOutput(), nullptr);
}

TEST(CKFFTTest, InPlaceOnAlignedAndUnalignedData)
{
    const std::vector<CKComplex> x = Ramp(64);
    const auto want = NaiveDFT(x, 64, -1);
    CKFFT fft;
    // Aligned buffer from the array maths, and the same data one sample off
    // the alignment FFTW's vector code needs.
    CKComplexBuffer aligned = AllocComplexBuffer(65);
    std::copy(x.begin(), x.end(), aligned.get());
    fft.ComputeInPlace(aligned.get(), 64, 1);
    EXPECT_LT(RelativeError(aligned.get(), want), 1e-6);
    // The extra element lets the 64 samples shift by one and still fit in the 65 allocated.
    std::copy(x.begin(), x.end(), aligned.get() + 1);
    fft.ComputeInPlace(aligned.get() + 1, 64, 1);
    EXPECT_LT(RelativeError(aligned.get() + 1, want), 1e-6);
    // The out-of-place buffers are not touched.
    EXPECT_EQ(fft.GetFFTLength(), 0);
}

TEST(CKFFTTest, RefusedCallsLeaveDataAndOutputAsTheyWere)
{
    std::vector<CKComplex> data = Ramp(6);
    const std::vector<CKComplex> before = data;
    CKFFT fft;
    CKError e = CatchError([&] { fft.ComputeInPlace(data.data(), 6, 1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Input array is not of correct size for an in-place computation.");
    EXPECT_EQ(e.GetCallStack(), "CKFFT::ComputeInPlace\n");
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(data[i].re, before[i].re);

    // A good 4-point transform sets the output, length and direction that each refused call below
    // must leave as they are.
    fft.Compute(data.data(), 4, 1);
    const std::vector<CKComplex> output(fft.GetOutput(), fft.GetOutput() + 4);
    struct Case {
        const CKComplex* input;
        int n;
        int direction;
        const char* message;
    };
    // Direction must be 1 or 2, so 3 and 0 are refused even with valid counts; the call with 8
    // points still leaves the length at 4.
    const Case cases[] = {
        { data.data(), 0, 1, "Invalid number of input points." },
        { nullptr, 4, 1, "Null input pointer." },
        { data.data(), 2, 3, "Invalid FFT direction." },
        { data.data(), 8, 0, "Invalid FFT direction." },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CatchError([&] { fft.Compute(c.input, c.n, c.direction); }).GetMessageUTF8(), c.message);
        ASSERT_EQ(fft.GetFFTLength(), 4);
        for (int i = 0; i < 4; i++)
            EXPECT_EQ(fft.GetOutput()[i].re, output[i].re);
        EXPECT_EQ(fft.GetDirection(), 1);
    }
}

// Plans are made under the cache's lock while other threads execute theirs;
// run under ThreadSanitizer this shows the planner is never entered twice.
TEST(CKFFTTest, TwentyThreadsPlanAndTransformAtOnce)
{
    constexpr int numThreads = 20;
    std::atomic<int> failures { 0 };
    auto worker = [&failures](int index) {
        for (int round = 0; round < 3; round++) {
            // (index + round) % 12 covers 0 to 11 across the threads, so lengths run from 2^4 to
            // 2^15. Each input is 0 to 2 points shorter so that it gets padding.
            const int length = 1 << (4 + (index + round) % 12);
            const std::vector<CKComplex> x = Ramp(length - index % 3);
            CKFFT forward, inverse;
            forward.Compute(x.data(), static_cast<int>(x.size()), 1);
            inverse.Compute(forward.GetOutput(), length, 2);
            for (size_t i = 0; i < x.size(); i++)
                if (std::abs(inverse.GetOutput()[i].re - x[i].re) > 1e-3f * (1 + std::abs(x[i].re)))
                    failures++;
        }
    };
    CKWatchdog watchdog(std::chrono::seconds(120));
    std::vector<std::thread> threads;
    for (int i = 0; i < numThreads; i++)
        threads.emplace_back(worker, i);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    // 12 lengths in two directions make 24 plans. The cache is one instance shared with the tests
    // above, so the check is for at least 24, not exactly 24.
    EXPECT_GE(CKFFTPlanCache::Instance().GetNumPlans(), 24);
}
