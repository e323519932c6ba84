/*
 * Tests the frequency shift, the per-thread 15-bit random sequence, the Gaussian pair built from
 * it, and the noise added to complex blocks. The random tests make their draws on a new thread
 * through OnFreshThread, so each sees the sequence from its start and the pinned values hold
 * whatever other tests drew. Errors are caught as CKError values to check their message and call
 * stack.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <vector>

#include "dsp/CKCNoiseTD.h"
#include "dsp/CKFrequencyShift.h"
#include "dsp/CKGaussNoise.h"
#include "dsp/CKRand15.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

// Runs f on a fresh thread (so the generator starts from its initial state)
// and returns its result; fails instead of hanging.
template <class F>
auto OnFreshThread(F f)
{
    // std::async with launch::async runs f on a new thread, and get returns its value or rethrows
    // what it threw.
    auto task = std::async(std::launch::async, f);
    if (task.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        ADD_FAILURE() << "worker thread hung";
    return task.get();
}

TEST(CKFrequencyShiftTest, QuarterRateStartsAtSampleOne)
{
    const std::vector<CKComplex> ones(8, CKComplex(1.0f, 0.0f));
    CKFrequencyShift shift;
    // 1 MHz is a quarter of 4 MHz, so each step turns the phase by 90 degrees; the first sample is
    // already turned once, giving j instead of 1.
    shift.Compute(ones.data(), 8, 4e6, 1e6);
    const CKComplex want[] = { { 0, 1 }, { -1, 0 }, { 0, -1 }, { 1, 0 } };
    for (int i = 0; i < 8; i++) {
        EXPECT_NEAR(shift.GetOutput()->GetData()[i].re, want[i % 4].re, 1e-6) << i;
        EXPECT_NEAR(shift.GetOutput()->GetData()[i].im, want[i % 4].im, 1e-6) << i;
    }
    EXPECT_DOUBLE_EQ(shift.GetOutput()->GetSampleRate(), 4e6);
}

// Sample i times exp(j 2 pi f (i + 1) / fs) over many blocks, and the
// metadata of a complex and of a real input.
TEST(CKFrequencyShiftTest, MatchesExactFormulaAndMetadata)
{
    // 10007 samples at 1 MHz, shifted by 123456.7 Hz, are compared with the exact product computed
    // in double.
    const int n = 10007;
    const double fs = 1e6, f = 123456.7;
    auto input = MakeArray(RandomSignal(n, 9), fs, 0.75, 100e6, 0.5e6);
    CKFrequencyShift shift;
    shift.Compute(input.get(), f);
    std::vector<std::complex<double>> want(n);
    for (int i = 0; i < n; i++)
        want[i] = ToDouble(input->GetData()[i]) * std::polar(1.0, 2.0 * M_PI * f * (i + 1) / fs);
    const CKCArrayTD* out = shift.GetOutput();
    EXPECT_LT(MaxDiff(out->GetData(), want, n), 1e-5); // samples up to about 5
    // The shift lowers the centre frequency by f, while start time and span pass through
    // unchanged.
    EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 100e6 - f);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 0.75);
    EXPECT_DOUBLE_EQ(out->GetSpan(), 0.5e6);

    // Marked real, the input is taken to sit at 0 Hz: its centre becomes -1 MHz instead of 100 MHz
    // less 1 MHz, and the output is marked complex.
    input->SetIsComplex(false);
    shift.Compute(input.get(), 1e6);
    EXPECT_DOUBLE_EQ(shift.GetOutput()->GetCenterFreq(), -1e6);
    EXPECT_TRUE(shift.GetOutput()->IsComplex());
}

TEST(CKFrequencyShiftTest, Errors)
{
    const std::vector<CKComplex> x(4);
    CKFrequencyShift shift;
    EXPECT_EQ(CatchError([&] { shift.Compute(nullptr, 4, 1e6, 0.0); }).GetMessageUTF8(), "Null pointer to input data.");
    EXPECT_EQ(CatchError([&] { shift.Compute(x.data(), 0, 1e6, 0.0); }).GetMessageUTF8(), "Invalid number of input points.");
    const CKError rate = CatchError([&] { shift.Compute(x.data(), 4, 0.0, 0.0); });
    EXPECT_EQ(rate.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(rate.GetCallStack(), "CKFrequencyShift::Compute\n");
    // An empty array has no data, so it fails as a null pointer, not as zero points.
    CKCArrayTD empty;
    EXPECT_EQ(CatchError([&] { shift.Compute(&empty, 0.0); }).GetMessageUTF8(), "Null pointer to input data.");
}

// Every thread starts the same never-seeded sequence and carries it on.
TEST(CKRand15Test, PerThreadSequence)
{
    auto firstThree = [] { return std::vector<int> { CKRand15::Next(), CKRand15::Next(), CKRand15::Next() }; };
    // Two fresh threads draw the same first three values, so each thread's state begins the same
    // way.
    EXPECT_EQ(OnFreshThread(firstThree), (std::vector<int> { 41, 18467, 6334 }));
    EXPECT_EQ(OnFreshThread(firstThree), (std::vector<int> { 41, 18467, 6334 }));
    // 100000 draws reach both 0 and maxValue, so the range includes both ends.
    const auto range = OnFreshThread([] {
        int low = CKRand15::maxValue, high = 0;
        for (int i = 0; i < 100000; i++) {
            const int v = CKRand15::Next();
            low = std::min(low, v);
            high = std::max(high, v);
        }
        return std::make_pair(low, high);
    });
    EXPECT_EQ(range.first, 0);
    EXPECT_EQ(range.second, CKRand15::maxValue);
}

// The first pair for sigma 1 from u1 = 41 / 32768 and u2 = 18467 / 32768.
TEST(CKGaussNoiseTest, FirstPairIsPinned)
{
    // 41 and 18467 are the first two draws on a fresh thread, as the test above pins.
    const auto pair = OnFreshThread([] {
        CKGaussNoise noise;
        float a, b;
        const float returned = noise.NextPair(1.0f, &a, &b);
        // NextPair also returns the second value it writes.
        EXPECT_EQ(returned, b);
        return std::make_pair(a, b);
    });
    // Box-Muller form: radius sqrt(-2 ln u1) and angle u2 times 2 pi, with u2 rounded to float
    // before the multiply.
    const double r = std::sqrt(-2.0 * std::log(41.0 / 32768.0));
    const double angle = static_cast<float>(18467.0 / 32768.0) * 6.28318530718;
    EXPECT_NEAR(pair.first, r * std::cos(angle), 1e-6 * r);
    EXPECT_NEAR(pair.second, r * std::sin(angle), 1e-6 * r);
}

// -100 dBm/Hz over 1 MHz: sigma sqrt(5e-6) per component, -40 dBm in all.
TEST(CKCNoiseTDTest, LevelAndMoments)
{
    // Trace: -100 dBm/Hz over 1 MHz is -40 dBm, that is 1e-7 W; under the divide-by-100 scale that
    // is 1e-5 in all, 5e-6 per component, and sqrt(5e-6) = 2.236e-3.
    EXPECT_NEAR(CKCNoiseTD::CalcNoiseAmplitude(-100.0f, 1e6), 2.2360680e-3, 1e-9);
    const int n = 1 << 18;
    std::vector<CKComplex> data(n, CKComplex(1.0f, -1.0f));
    CKCNoiseTD::AddNoise(data.data(), n, 1e6, -100.0f);
    double sumI = 0, sumQ = 0, powerI = 0, powerQ = 0;
    for (const auto& v : data) {
        sumI += v.re - 1.0;
        sumQ += v.im + 1.0;
        powerI += (v.re - 1.0) * (v.re - 1.0);
        powerQ += (v.im + 1.0) * (v.im + 1.0);
    }
    EXPECT_NEAR(powerI / n, 5e-6, 5e-6 * 0.02);
    EXPECT_NEAR(powerQ / n, 5e-6, 5e-6 * 0.02);
    EXPECT_NEAR(sumI / n, 0.0, 2.236e-3 * 0.01);
    // Dividing the total power by 100 gives watts, then dBm; this is the same scale the
    // noise-block helper states.
    const double dBm = 10.0 * std::log10((powerI + powerQ) / n / 100.0) + 30.0;
    EXPECT_NEAR(dBm, -40.0, 0.1);

    // The sequence carries on: a second block gets different noise.
    std::vector<CKComplex> a(4), b(4);
    CKCNoiseTD::AddNoise(a.data(), 4, 1e6, -100.0f);
    CKCNoiseTD::AddNoise(b.data(), 4, 1e6, -100.0f);
    // Two calls on the same thread give different noise because the sequence carries on.
    EXPECT_NE(a[0].re, b[0].re);
}

TEST(CKCNoiseTDTest, Errors)
{
    std::vector<CKComplex> data(4);
    EXPECT_EQ(CatchError([&] { CKCNoiseTD::AddNoise(nullptr, 4, 1e6, -100.0f); }).GetMessageUTF8(),
        "Null pointer to input array.");
    const CKError count = CatchError([&] { CKCNoiseTD::AddNoise(data.data(), 0, 1e6, -100.0f); });
    EXPECT_EQ(count.GetMessageUTF8(), "Invalid number of points.");
    EXPECT_EQ(count.GetCallStack(), "CKCNoiseTD::AddNoise\n");
    EXPECT_EQ(CatchError([&] { CKCNoiseTD::AddNoise(data.data(), 4, 0.0, -100.0f); }).GetMessageUTF8(),
        "Invalid sample rate.");
    // A new noise array reports a level of -145.
    CKCNoiseTD noiseArray;
    EXPECT_EQ(noiseArray.GetLevel(), -145.0f);
}

} // namespace
