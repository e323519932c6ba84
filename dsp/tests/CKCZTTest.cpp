#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <future>
#include <memory>
#include <thread>
#include <utility>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKComplex.h"
#include "core/CKError.h"
#include "dsp/CKCZT.h"
#include "tests/support/CKCatchError.h"

namespace {

std::vector<CKComplex> Signal(int n)
{
    std::vector<CKComplex> x(n);
    for (int i = 0; i < n; i++)
        x[i] = CKComplex(std::cos(0.71f * i) + 0.05f * (i % 7), std::sin(0.23f * i * i / n));
    return x;
}

struct Grid {
    double t0, dt;
    int nTime;
    double f0, df;
    int nFreq;
};

// Direction 1 by its definition: (1/nTime) sum x[n] exp(-j 2 pi f_k t_n).
std::vector<std::complex<double>> DirectDTFT(const std::vector<CKComplex>& x, const Grid& g)
{
    std::vector<std::complex<double>> out(g.nFreq);
    for (int k = 0; k < g.nFreq; k++) {
        for (int n = 0; n < g.nTime; n++)
            out[k] += std::complex<double>(x[n].re, x[n].im)
                * std::polar(1.0, -2.0 * M_PI * (g.f0 + k * g.df) * (g.t0 + n * g.dt));
        out[k] /= g.nTime;
    }
    return out;
}

double RelativeError(const CKComplex* got, const std::vector<std::complex<double>>& want)
{
    double diff = 0.0, norm = 0.0;
    for (size_t i = 0; i < want.size(); i++) {
        diff += std::norm(std::complex<double>(got[i].re, got[i].im) - want[i]);
        norm += std::norm(want[i]);
    }
    return std::sqrt(diff / norm);
}

void SetUpGrids(CKCZT& czt, const Grid& g, int direction)
{
    czt.SetTimeParameters(g.t0, g.dt, g.nTime);
    czt.SetFreqParameters(g.f0, g.df, g.nFreq);
    czt.Initialize(direction);
}

} // namespace

TEST(CKCZTTest, MatchesTheDefinitionOnSeveralGrids)
{
    const Grid grids[] = {
        { 0.0, 1e-6, 64, 0.0, 1e6 / 64, 64 }, // the DFT grid
        { 1e-4, 1e-6, 100, -5e5, 1e6 / 160, 400 }, // a 160-point DFT grid, shifted and wrapped 2.5 times
        { 0.0, 1e-6, 912, -5e5, 2000.0, 501 }, // a 500-point DFT grid shorter than the input
        { 2e-5, 1e-6, 912, -4e5, 1600.0, 501 }, // 625 points, shifted in time
        { 2.5e-3, 1e-6, 300, -2.1e5, 1234.5, 257 }, // non-zero start time and frequency
        { -1e-4, 1e-6, 200, 12345.0, 0.0, 1 }, // one frequency
        { 0.0, 1e-6, 50, -5e5, 1e6 / 399, 400 }, // more frequencies than time points
        { 0.0, 1e-6, 3000, -5e5, 625.0, 1601 }, // longer than the 50-point chirp anchors
        { 0.0, 1e-6, 735, -4e5, 8e5 / 999, 1000 }, // a zoomed grid: the convolution path
    };
    // One transform for every grid: each Initialize must rebuild what changed,
    // and each Compute must leave nothing behind for the next input.
    CKCZT czt;
    for (const Grid& g : grids) {
        SetUpGrids(czt, g, 1);
        std::vector<CKComplex> x = Signal(g.nTime);
        for (int pass = 0; pass < 2; pass++) {
            czt.Compute(x.data());
            EXPECT_LT(RelativeError(czt.GetOutput(), DirectDTFT(x, g)), 2e-6) << g.nTime << " x " << g.nFreq;
            // The power alone, added to what is there.
            std::vector<float> power(g.nFreq, 1.0f);
            czt.AddPower(x.data(), power.data());
            for (int k = 0; k < g.nFreq; k++)
                ASSERT_NEAR(power[k] - 1.0f, czt.GetOutput()[k].MagSqr(), 1e-6f) << g.nFreq << " point " << k;
            std::reverse(x.begin(), x.end());
        }
    }
}

TEST(CKCZTTest, InputWeightsActLikeAWindowedInput)
{
    const Grid grids[] = {
        { 0.0, 1e-6, 912, -5e5, 2000.0, 501 }, // DFT grid
        { 0.0, 1e-6, 735, -4e5, 8e5 / 999, 1000 }, // convolution
    };
    for (const Grid& g : grids) {
        std::vector<CKComplex> x = Signal(g.nTime);
        std::vector<float> w(g.nTime);
        for (int n = 0; n < g.nTime; n++)
            w[n] = 1.0f + 0.5f * std::sin(0.01f * n);
        CKCZT czt;
        czt.SetInputWeights(w.data(), g.nTime);
        SetUpGrids(czt, g, 1);
        czt.Compute(x.data());
        for (int n = 0; n < g.nTime; n++)
            x[n] = CKComplex(x[n].re * w[n], x[n].im * w[n]);
        EXPECT_LT(RelativeError(czt.GetOutput(), DirectDTFT(x, g)), 2e-6) << g.nFreq;
        // Taking the weights away is a change the next Initialize sees.
        czt.SetInputWeights(nullptr, 0);
        czt.Initialize(1);
        czt.Compute(x.data());
        EXPECT_LT(RelativeError(czt.GetOutput(), DirectDTFT(x, g)), 2e-6) << g.nFreq;
    }
    CKCZT czt;
    const float two[2] = { 1.0f, 1.0f };
    czt.SetInputWeights(two, 2);
    czt.SetTimeParameters(0.0, 1.0, 3);
    czt.SetFreqParameters(0.0, 0.1, 3);
    EXPECT_EQ(CatchError([&] { czt.Initialize(1); }).GetMessageUTF8(), "Invalid number of input weights.");
}

// Where the kernel repeats within the input and its period has a prime
// factor beyond 7, the inputs one period apart are summed first: the
// convolution spans one period (an FFT of the fast length for period +
// outputs - 1 points, not inputs + outputs - 1), in either direction,
// weighted or not, with the definition's values.
TEST(CKCZTTest, AnInputLongerThanTheKernelsPeriodIsSummedOverItsPeriods)
{
    struct Case {
        Grid grid;
        int direction;
        bool weighted;
        int fftLength;
    };
    const Case cases[] = {
        { { 0.0, 1e-6, 737, -5e5, 1e6 / 166, 167 }, 1, true, 384 }, // a spectrogram's row: period 2 x 83
        { { 3e-5, 1e-6, 1000, -2e5, 1e6 / 199, 199 }, 1, false, 512 }, // a prime period, shifted in time
        { { 2e-5, 1e-6, 120, -5e5, 1e6 / 166, 400 }, 2, false, 320 }, // 400 frequencies onto 120 times
    };
    for (const Case& c : cases) {
        const Grid& g = c.grid;
        const int nIn = c.direction == 1 ? g.nTime : g.nFreq;
        std::vector<CKComplex> x = Signal(nIn);
        std::vector<float> w(nIn, 1.0f);
        if (c.weighted)
            for (int n = 0; n < nIn; n++)
                w[n] = 1.0f + 0.5f * std::sin(0.01f * n);
        CKCZT czt;
        czt.SetInputWeights(w.data(), nIn);
        SetUpGrids(czt, g, c.direction);
        EXPECT_EQ(czt.GetDFTLength(), 0) << nIn;
        EXPECT_EQ(czt.GetFFTLength(), c.fftLength) << nIn;
        czt.Compute(x.data());
        for (int n = 0; n < nIn; n++)
            x[n] = CKComplex(x[n].re * w[n], x[n].im * w[n]);
        std::vector<std::complex<double>> want;
        if (c.direction == 1) {
            want = DirectDTFT(x, g);
        } else {
            // x[n] = sum X[k] exp(+j 2 pi f_k t_n), unscaled.
            want.resize(g.nTime);
            for (int n = 0; n < g.nTime; n++)
                for (int k = 0; k < g.nFreq; k++)
                    want[n] += std::complex<double>(x[k].re, x[k].im)
                        * std::polar(1.0, 2.0 * M_PI * (g.f0 + k * g.df) * (g.t0 + n * g.dt));
        }
        EXPECT_LT(RelativeError(czt.GetOutput(), want), 2e-6) << nIn;
    }
}

TEST(CKCZTTest, FastFFTLengthIsAPowerOfTwoOrFiveTimesOne)
{
    const int cases[][2] = { { 0, 1 }, { 1, 1 }, { 3, 4 }, { 9, 10 }, { 11, 16 }, { 1100, 1280 }, { 1412, 2048 },
        { 2048, 2048 }, { 2049, 2560 }, { 3000, 4096 }, { (1 << 30) - 1, 1 << 30 } };
    for (const auto& c : cases)
        EXPECT_EQ(CKCZT::FastFFTLength(c[0]), c[1]) << c[0];
    EXPECT_EQ(CatchError([] { CKCZT::FastFFTLength((1 << 30) + 1); }).GetCode(), CKERR_ALLOC_MEMORY);
}

// Every length search and factor test ends, also for 0 and negative input.
TEST(CKCZTTest, LengthSearchAndFactorTestEndForZeroAndNegativeInput)
{
    const std::pair<int, bool> factors[] = { { 0, false }, { -1, false }, { -8, false }, { INT_MIN, false },
        { 1, true }, { 2048, true }, { 210, true }, { 1440, true }, { 11, false }, { 2 * 13, false } };
    for (auto [n, only2357] : factors)
        EXPECT_EQ(CKCZT::HasOnlyFactors2357(n), only2357) << n;
    for (int n : { 0, -1, -4096, INT_MIN })
        EXPECT_EQ(CKCZT::FastFFTLength(n), 1) << n;
}

// A grid whose step is not a finite number (limits at infinity) asks the DFT
// grid test for a length of 0: set-up must still end. Run on a thread of its
// own so that a hang fails the test instead of stopping the suite.
TEST(CKCZTTest, NonFiniteFrequencyStepEndsInitialize)
{
    for (double step : { INFINITY, -INFINITY, NAN }) {
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> ended = done->get_future();
        std::thread([done, step] {
            CKCZT czt;
            czt.SetTimeParameters(0.0, 1e-6, 737);
            czt.SetFreqParameters(-INFINITY, step, 320);
            try {
                czt.Initialize(1);
            } catch (const CKError&) {
            }
            done->set_value();
        }).detach();
        ASSERT_EQ(ended.wait_for(std::chrono::seconds(10)), std::future_status::ready) << step;
    }
}

TEST(CKCZTTest, FrequencyToTimeInvertsTheDFTGrid)
{
    const Grid g { 0.0, 1e-6, 128, 0.0, 1e6 / 128, 128 };
    const std::vector<CKComplex> x = Signal(128);
    CKCZT toFreq, toTime;
    SetUpGrids(toFreq, g, 1);
    toFreq.Compute(x.data());
    SetUpGrids(toTime, g, 2);
    toTime.Compute(toFreq.GetOutput());
    for (int i = 0; i < 128; i++) {
        EXPECT_NEAR(toTime.GetOutput()[i].re, x[i].re, 1e-5);
        EXPECT_NEAR(toTime.GetOutput()[i].im, x[i].im, 1e-5);
    }
}

TEST(CKCZTTest, RefusesBadGridsAndKeepsTheOldOne)
{
    CKCZT czt;
    czt.SetTimeParameters(0.0, 1e-6, 10);
    CKError e = CatchError([&] { czt.SetTimeParameters(0.0, 1e-6, 1); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of time domain points.");
    EXPECT_EQ(e.GetCallStack(), "CKCZT::SetTimeParameters\n");
    EXPECT_EQ(czt.GetNumTimePoints(), 10);
    e = CatchError([&] { czt.SetFreqParameters(0.0, 1.0, 0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of frequency domain points.");
    czt.SetFreqParameters(5.0, 0.0, 1);
    EXPECT_EQ(czt.GetNumFreqPoints(), 1);
    EXPECT_EQ(CatchError([&] { czt.Initialize(3); }).GetMessageUTF8(), "Invalid transform direction.");
}

TEST(CKCZTTest, ComputeNeedsASuccessfulInitialize)
{
    const std::vector<CKComplex> x = Signal(16);
    CKCZT czt;
    CKError e = CatchError([&] { czt.Compute(x.data()); });
    EXPECT_EQ(e.GetMessageUTF8(), "Initialize must be called before Compute.");
    EXPECT_EQ(e.GetCallStack(), "CKCZT::Compute\n");
    SetUpGrids(czt, { 0.0, 1.0, 16, 0.0, 1.0 / 16, 16 }, 1);
    EXPECT_EQ(CatchError([&] { czt.Compute(nullptr); }).GetMessageUTF8(), "Null pointer to input data.");
    // A failed Initialize leaves the transform unusable until the next good one.
    czt.SetFreqParameters(0.0, 0.3, 200000000);
    e = CatchError([&] { czt.Initialize(1); });
    EXPECT_EQ(e.GetMessageUTF8(),
        "Transform too long: 16 time and 200000000 frequency points need an FFT length of 268435456 (at most "
        "268435455).");
    EXPECT_EQ(CatchError([&] { czt.Compute(x.data()); }).GetMessageUTF8(),
        "Initialize must be called before Compute.");
}

// The most points a grid may have and the longest FFT are the most complex
// values an array holds. Larger grids are refused by their setter, naming
// the count, and leave the grids as they were; grids whose convolution
// would need a longer FFT are refused by Initialize before it allocates
// (the error names the sizes, not an exhausted heap). The largest grid is
// taken.
TEST(CKCZTTest, SizesBeyondTheArrayLimitAreRefusedBeforeAllocating)
{
    ASSERT_EQ(CKCZT::kMaxPoints, 268435455);
    CKCZT czt;
    czt.SetTimeParameters(0.0, 1e-6, 1000);
    czt.SetFreqParameters(0.0, 1.0, 501);
    for (int count : { CKCZT::kMaxPoints + 1, 1073741824, 2147483647 }) {
        CKError e = CatchError([&] { czt.SetFreqParameters(0.0, 1.0, count); });
        EXPECT_EQ(e.GetCode(), CKERR_NONE);
        EXPECT_EQ(e.GetMessageUTF8(),
            "Too many frequency domain points: " + std::to_string(count) + " (at most 268435455).");
        EXPECT_EQ(e.GetCallStack(), "CKCZT::SetFreqParameters\n");
        e = CatchError([&] { czt.SetTimeParameters(0.0, 1e-6, count); });
        EXPECT_EQ(e.GetMessageUTF8(), "Too many time domain points: " + std::to_string(count) + " (at most 268435455).");
        EXPECT_EQ(e.GetCallStack(), "CKCZT::SetTimeParameters\n");
    }
    EXPECT_EQ(czt.GetNumFreqPoints(), 501);
    EXPECT_EQ(czt.GetNumTimePoints(), 1000);
    // 1000 + 2^28 - 1 points off a DFT grid: a convolution of 5 x 2^26 points.
    czt.SetFreqParameters(0.0, 0.3, CKCZT::kMaxPoints);
    EXPECT_EQ(czt.GetNumFreqPoints(), CKCZT::kMaxPoints);
    CKError e = CatchError([&] { czt.Initialize(1); });
    EXPECT_EQ(e.GetCode(), CKERR_NONE);
    EXPECT_EQ(e.GetMessageUTF8(),
        "Transform too long: 1000 time and 268435455 frequency points need an FFT length of 335544320 (at most "
        "268435455).");
    EXPECT_EQ(e.GetCallStack(), "CKCZT::Initialize\n");
}

// The most frequencies a transform takes from a number of time points, off
// a DFT grid: the check takes that count and refuses one more. On a DFT
// grid a larger count may still run.
TEST(CKCZTTest, MostFreqPointsIsTheLargestCountTheCheckTakes)
{
    // 5 x 2^25 is the longest fast length within 2^28 - 1.
    EXPECT_EQ(CKCZT::MostFreqPoints(2), 167772159);
    for (int nTime : { 2, 912, 1000, 65536, 167772160 }) {
        const int most = CKCZT::MostFreqPoints(nTime);
        EXPECT_EQ(most, 167772161 - nTime) << nTime;
        EXPECT_NO_THROW(CKCZT::CheckTransform(nTime, 1e-6, most, 0.3)) << nTime;
        EXPECT_THROW(CKCZT::CheckTransform(nTime, 1e-6, most + 1, 0.3), CKError) << nTime;
    }
    EXPECT_EQ(CKCZT::MostFreqPoints(167772162), 0);
    // dt df = 1 / 2^27: one FFT of 2^27 points however many the frequencies.
    EXPECT_NO_THROW(CKCZT::CheckTransform(912, 1.0 / (1 << 27), CKCZT::MostFreqPoints(912) + 1, 1.0));
}
