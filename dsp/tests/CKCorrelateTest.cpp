#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "dsp/CKCorrelate.h"
#include "dsp/CKCorrelateTimeFreq.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

// Signal: zeros, then 3 x the reference from 'delay' on, then zeros.
std::vector<CKComplex> Embedded(const std::vector<CKComplex>& reference, int n, int delay, float gain)
{
    std::vector<CKComplex> x(n);
    for (size_t k = 0; k < reference.size(); k++)
        x[delay + k] = CKComplex(gain * reference[k].re, gain * reference[k].im);
    return x;
}

// Direct sums with running-window normalisation, in double precision.
std::vector<std::complex<double>> DirectCorrelation(const std::vector<CKComplex>& x, const std::vector<CKComplex>& r)
{
    const size_t n = x.size(), m = r.size();
    double refEnergy = 0.0;
    for (const auto& v : r)
        refEnergy += std::norm(ToDouble(v));
    std::vector<std::complex<double>> c(n - m + 1);
    for (size_t i = 0; i + m <= n; i++) {
        std::complex<double> sum = 0.0;
        double energy = 0.0;
        for (size_t k = 0; k < m; k++) {
            sum += ToDouble(x[i + k]) * std::conj(ToDouble(r[k]));
            energy += std::norm(ToDouble(x[i + k]));
        }
        c[i] = sum / std::sqrt(refEnergy * energy);
    }
    return c;
}

TEST(CKCorrelateTest, SignalEqualToReference)
{
    const auto r = RandomSignal(300, 1);
    for (int type : { 1, 2 }) {
        CKCorrelate correlate;
        correlate.SetNormalizationType(type);
        correlate.Compute(r.data(), 300, r.data(), 300);
        ASSERT_EQ(correlate.GetNumPoints(), 1);
        EXPECT_NEAR(correlate.GetCorrelation()[0].re, 1.0f, 1e-5) << type;
        EXPECT_NEAR(correlate.GetCorrelation()[0].im, 0.0f, 1e-5) << type;
    }
}

// 3 x the reference delayed by 17 inside exact zeros: type 1 peaks at 17
// with 1, type 2 with 3; the silent windows give 0, not rounding noise
// divided by nothing.
TEST(CKCorrelateTest, FindsDelayedCopyInSilence)
{
    const auto r = RandomSignal(1000, 2);
    const auto x = Embedded(r, 8192, 17, 3.0f);
    CKCorrelate correlate;
    correlate.Compute(x.data(), 8192, r.data(), 1000);
    ASSERT_EQ(correlate.GetNumPoints(), 8192 - 1000 + 1);
    EXPECT_EQ(correlate.GetPeakIndex(), 17);
    EXPECT_NEAR(correlate.GetPeakMagnitude(), 1.0f, 1e-5);
    for (int i = 1017; i < correlate.GetNumPoints(); i++)
        ASSERT_EQ(correlate.GetCorrelation()[i].re, 0.0f) << i;

    correlate.SetNormalizationType(2);
    correlate.Compute(x.data(), 8192, r.data(), 1000);
    EXPECT_EQ(correlate.GetPeakIndex(), 17);
    EXPECT_NEAR(correlate.GetPeakMagnitude(), 3.0f, 3e-5);
    EXPECT_NEAR(std::arg(ToDouble(correlate.GetPeakValue())), 0.0, 1e-5);
}

// A copy of the reference 80 dB below a strong burst elsewhere in the same
// noise-free block: silence is judged against the round-off of the block's
// sums, so the weak copy still correlates to 1 and holds the peak.
TEST(CKCorrelateTest, FindsWeakCopyBesideStrongBurst)
{
    const int n = 1 << 18;
    const auto r = RandomSignal(1000, 3);
    const auto burst = RandomSignal(200000, 4);
    for (int burstStart : { 20000, 2000 }) { // in other transform blocks, then partly in the copy's own
        auto x = Embedded(r, n, 300, 1e-4f);
        std::copy(burst.begin(), burst.end(), x.begin() + burstStart);
        CKCorrelate correlate;
        correlate.Compute(x.data(), n, r.data(), 1000);
        EXPECT_EQ(correlate.GetPeakIndex(), 300) << burstStart;
        EXPECT_NEAR(correlate.GetPeakMagnitude(), 1.0f, 1e-3) << burstStart;
        // Exactly silent windows still give 0.
        for (int i = 1300; i < burstStart - 1000; i++)
            ASSERT_EQ(correlate.GetCorrelation()[i].re, 0.0f) << i;
    }
}

TEST(CKCorrelateTest, RefusesNonFiniteSamples)
{
    const auto r = RandomSignal(100, 5);
    const auto x = RandomSignal(1000, 6);
    for (float bad : { NAN, INFINITY, -INFINITY }) {
        for (bool inSignal : { true, false }) {
            auto signal = x;
            auto reference = r;
            (inSignal ? signal[500].im : reference[7].re) = bad;
            CKCorrelate correlate;
            const CKError e = CatchError([&] { correlate.Compute(signal.data(), 1000, reference.data(), 100); });
            EXPECT_EQ(e.GetMessageUTF8(), "The signal or the reference holds a sample that is not a finite number.");
            CKCorrelateTimeFreq search;
            EXPECT_EQ(CatchError([&] { search.Compute(signal.data(), 1000, reference.data(), 100, 1e6); })
                          .GetMessageUTF8(),
                "The signal or the reference holds a sample that is not a finite number.");
        }
    }
}

// Against direct sums over many FFT blocks (a long signal, a reference
// longer than one block's share), also when most windows are silent.
TEST(CKCorrelateTest, MatchesDirectSums)
{
    struct Case
    {
        int n, m;
    };
    for (const auto& c : { Case { 70000, 100 }, Case { 20000, 3000 }, Case { 64, 64 } }) {
        const auto x = RandomSignal(c.n, c.n);
        const auto r = RandomSignal(c.m, c.m);
        CKCorrelate correlate;
        correlate.Compute(x.data(), c.n, r.data(), c.m);
        const auto want = DirectCorrelation(x, r);
        ASSERT_EQ(correlate.GetNumPoints(), static_cast<int>(want.size()));
        EXPECT_LT(MaxDiff(correlate.GetCorrelation(), want, want.size()), 1e-4) << c.n << " " << c.m;
    }
}

TEST(CKCorrelateTest, Errors)
{
    const auto x = RandomSignal(10, 1);
    CKCorrelate correlate;
    correlate.SetNormalizationType(3);
    const CKError type = CatchError([&] { correlate.Compute(x.data(), 10, x.data(), 5); });
    EXPECT_EQ(type.GetMessageUTF8(), "Invalid type of normalization for computation of a correlation.");
    EXPECT_EQ(type.GetCallStack(), "CKCorrelate::ComputeWithNormalization\n");
    correlate.SetNormalizationType(1);
    EXPECT_EQ(CatchError([&] { correlate.Compute(nullptr, 10, x.data(), 5); }).GetMessageUTF8(),
        "Null pointer to input array.");
    EXPECT_EQ(CatchError([&] { correlate.Compute(x.data(), 0, x.data(), 5); }).GetMessageUTF8(),
        "Invalid number of input points for an array.");
    EXPECT_EQ(CatchError([&] { correlate.ComputeWithNormalization(x.data(), 10, x.data(), 5, 0); }).GetMessageUTF8(),
        "Invalid number of time correlation points.");
    EXPECT_EQ(CatchError([&] { correlate.ComputeWithNormalization(x.data(), 4, x.data(), 5, 1); }).GetMessageUTF8(),
        "Too few signal points for the requested number of correlation points.");
    // n = m - 1 leaves no lag at all.
    EXPECT_EQ(CatchError([&] { correlate.Compute(x.data(), 4, x.data(), 5); }).GetMessageUTF8(),
        "Invalid number of time correlation points.");
    // A zero reference correlates to 0 with either type.
    const std::vector<CKComplex> zeros(5);
    for (int t : { 1, 2 }) {
        correlate.SetNormalizationType(t);
        correlate.Compute(x.data(), 10, zeros.data(), 5);
        EXPECT_EQ(correlate.GetPeakMagnitude(), 0.0f) << t;
    }
}

// The reference found in a signal moved by a whole number of bins.
TEST(CKCorrelateTimeFreqTest, FindsFrequencyOffset)
{
    const double fs = 1e6;
    const int n = 900, m = 124; // n + m = 1024: bins of fs / 1024
    const auto r = RandomSignal(m, 3);
    auto x = Embedded(r, n, 40, 2.0f);
    const double offset = 3 * fs / 1024;
    for (int i = 0; i < n; i++)
        x[i] = x[i] * CKComplex(static_cast<float>(std::cos(2 * M_PI * offset * i / fs)),
                          static_cast<float>(std::sin(2 * M_PI * offset * i / fs)));
    CKCorrelateTimeFreq search;
    search.SetStartFreq(-5e3);
    search.SetStopFreq(5e3);
    search.SetFreqStep(1e3);
    search.Compute(x.data(), n, r.data(), m, fs);
    EXPECT_EQ(search.GetPeakIndex(), 40);
    EXPECT_DOUBLE_EQ(search.GetBestFreq(), offset);
    EXPECT_NEAR(search.GetPeakMagnitude(), 1.0f, 1e-4);
    const CKCArrayTD* out = search.GetOutput();
    EXPECT_EQ(out->GetNumPoints(), n - m + 1);
    EXPECT_DOUBLE_EQ(out->GetCenterFreq(), offset);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), fs);
    // Windows without signal give 0.
    EXPECT_EQ(out->GetData()[n - m].re, 0.0f);
}

// fs 1 MHz, n + m = 1000 (L 1024): the range -5 .. 5 kHz in steps of 2 kHz
// becomes the bins -5, -3, ..., 5; a stop below the start searches one bin.
TEST(CKCorrelateTimeFreqTest, RoundsRangeToBins)
{
    const auto r = RandomSignal(100, 4);
    const auto x = RandomSignal(900, 5);
    CKCorrelateTimeFreq search;
    search.SetStartFreq(-5e3);
    search.SetStopFreq(5e3);
    search.SetFreqStep(2e3);
    search.Compute(x.data(), 900, r.data(), 100, 1e6);
    EXPECT_DOUBLE_EQ(search.GetStartFreq(), -4882.8125);
    EXPECT_DOUBLE_EQ(search.GetStopFreq(), 4882.8125);
    EXPECT_DOUBLE_EQ(search.GetFreqStep(), 1953.125);

    search.SetStartFreq(3e3);
    search.SetStopFreq(-3e3);
    search.Compute(x.data(), 900, r.data(), 100, 1e6);
    EXPECT_DOUBLE_EQ(search.GetStopFreq(), search.GetStartFreq());
    EXPECT_DOUBLE_EQ(search.GetBestFreq(), 3 * 976.5625);
}

TEST(CKCorrelateTimeFreqTest, Errors)
{
    const auto x = RandomSignal(10, 1);
    const std::vector<CKComplex> zeros(5);
    CKCorrelateTimeFreq search;
    EXPECT_EQ(CatchError([&] { search.Compute(x.data(), 10, zeros.data(), 5, 1e6); }).GetMessageUTF8(),
        "The waveform contains no signal.");
    EXPECT_EQ(CatchError([&] { search.Compute(x.data(), 4, x.data(), 5, 1e6, 1); }).GetMessageUTF8(),
        "Too few signal points for the requested number of time correlation points.");
    const CKError rate = CatchError([&] { search.Compute(x.data(), 10, x.data(), 5, 0.0); });
    EXPECT_EQ(rate.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(rate.GetCallStack(), "CKCorrelateTimeFreq::Compute\n");
}

} // namespace
