#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/CKCResampleCZT.h"
#include "dsp/CKTimeShiftCircular.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

// A tone on a bin of the input keeps its frequency and amplitude at the new
// rate, and the output carries the input's centre frequency and span.
TEST(CKCResampleCZTTest, ToneKeepsFrequencyAndAmplitude)
{
    const double f = 100e3;
    auto input = MakeArray(Tone(1000, f, 1e6, 0.5), 1e6, 2.0, 1e9, 0.8e6);
    CKCResampleCZT resample;
    resample.SetOutputParameters(1.5e6, 0.0);
    resample.SetInput(input.get());
    resample.Compute();
    const CKCArrayTD* out = resample.GetOutput();
    ASSERT_EQ(out->GetNumPoints(), 1500);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), 1.5e6);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 2.0);
    EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 1e9);
    EXPECT_DOUBLE_EQ(out->GetSpan(), 0.8e6);
    const auto want = Tone(1500, f, 1.5e6, 0.5);
    EXPECT_LT(MaxDiff(out->GetData(), want, want.size()), 5e-5);
}

// At an unchanged rate the interpolant returns the samples, for even and
// (with the grid of n bins) odd lengths alike.
TEST(CKCResampleCZTTest, UnchangedRateReturnsInput)
{
    for (int n : { 1000, 1001, 2, 3 }) {
        auto input = MakeArray(RandomSignal(n, n), 1e6);
        CKCResampleCZT resample;
        resample.SetOutputParameters(1e6, 0.0);
        resample.SetInput(input.get());
        resample.Compute();
        ASSERT_EQ(resample.GetOutput()->GetNumPoints(), n);
        EXPECT_LT(MaxDiff(resample.GetOutput()->GetData(), input->GetData(), n), 2e-4) << n;
    }
}

// A new length rebuilds the transforms; small rate changes are ignored.
TEST(CKCResampleCZTTest, RebuildsOnlyOnRealChanges)
{
    CKCResampleCZT resample;
    resample.SetOutputParameters(1.5e6, 0.0);
    auto first = MakeArray(RandomSignal(1000, 1), 1e6);
    resample.SetInput(first.get());
    resample.Compute();
    EXPECT_EQ(resample.GetOutput()->GetNumPoints(), 1500);

    auto second = MakeArray(Tone(800, 50e3, 1e6), 1e6);
    resample.SetInput(second.get());
    resample.Compute();
    ASSERT_EQ(resample.GetOutput()->GetNumPoints(), 1200);
    const auto want = Tone(1200, 50e3, 1.5e6);
    EXPECT_LT(MaxDiff(resample.GetOutput()->GetData(), want, want.size()), 5e-5);

    // 0.5 Hz away: the stored rate and transforms stay (the output is still
    // labelled 1.5 MHz); 2 Hz away: rebuilt.
    resample.SetOutputParameters(1.5e6 + 0.5, 0.0);
    resample.Compute();
    EXPECT_DOUBLE_EQ(resample.GetOutput()->GetSampleRate(), 1.5e6);
    resample.SetOutputParameters(3e6 + 2.0, 0.0);
    resample.Compute();
    EXPECT_DOUBLE_EQ(resample.GetOutput()->GetSampleRate(), 3e6 + 2.0);
    EXPECT_EQ(resample.GetOutput()->GetNumPoints(), 2400);
}

// A non-zero offset gives the waveform from that time on.
TEST(CKCResampleCZTTest, OffsetStartsLater)
{
    auto input = MakeArray(RandomSignal(100, 3), 1e3, 5.0);
    CKCResampleCZT resample;
    resample.SetOutputParameters(1e3, 0.01);
    resample.SetInput(input.get());
    resample.Compute();
    const CKCArrayTD* out = resample.GetOutput();
    ASSERT_EQ(out->GetNumPoints(), 90);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 5.01);
    EXPECT_LT(MaxDiff(out->GetData(), input->GetData() + 10, 90), 2e-4);
}

TEST(CKCResampleCZTTest, Errors)
{
    CKCResampleCZT resample;
    const CKError rate = CatchError([&] { resample.SetOutputParameters(0.0, 0.0); });
    EXPECT_EQ(rate.GetMessageUTF8(), "Invalid output sample rate.");
    EXPECT_EQ(rate.GetCallStack(), "CKCResampleCZT::SetOutputParameters\n");
    EXPECT_EQ(CatchError([&] { resample.Compute(); }).GetMessageUTF8(), "Null pointer to input data.");

    resample.SetOutputParameters(1e6, 0.0);
    auto one = MakeArray(RandomSignal(1, 1), 1e6);
    resample.SetInput(one.get());
    EXPECT_EQ(CatchError([&] { resample.Compute(); }).GetMessageUTF8(), "Invalid number of time domain points.");
    // Fewer than two output points, from the inverse grid; then a good input
    // works again.
    auto two = MakeArray(RandomSignal(4, 1), 1e6);
    resample.SetOutputParameters(100.0, 0.0);
    resample.SetInput(two.get());
    EXPECT_EQ(CatchError([&] { resample.Compute(); }).GetMessageUTF8(), "Invalid number of time domain points.");
    resample.SetOutputParameters(2e6, 0.0);
    resample.Compute();
    EXPECT_EQ(resample.GetOutput()->GetNumPoints(), 8);
}

// A shift by whole sample periods rotates the samples, odd lengths
// included; half a period interpolates between neighbours.
TEST(CKTimeShiftCircularTest, ShiftsCircularly)
{
    for (int n : { 64, 65 }) {
        auto input = MakeArray(RandomSignal(n, n), 1e3, 0.5, 2e9, 800.0);
        CKTimeShiftCircular shift;
        shift.SetShift(3e-3);
        shift.SetInput(input.get());
        shift.Compute();
        const CKCArrayTD* out = shift.GetOutput();
        ASSERT_EQ(out->GetNumPoints(), n);
        std::vector<CKComplex> rolled(n);
        for (int i = 0; i < n; i++)
            rolled[(i + 3) % n] = input->GetData()[i];
        EXPECT_LT(MaxDiff(out->GetData(), rolled, n), 2e-4) << n;
        EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 0.5);
        EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 2e9);
        EXPECT_DOUBLE_EQ(out->GetSpan(), 800.0);
        EXPECT_DOUBLE_EQ(out->GetSampleRate(), 1e3);
    }

    // A slow tone shifted by half a period: each output is the tone half a
    // sample earlier.
    auto tone = MakeArray(Tone(100, 10.0, 1e3), 1e3);
    CKTimeShiftCircular half;
    half.SetShift(0.5e-3);
    half.SetInput(tone.get());
    half.Compute();
    std::vector<CKComplex> want(100);
    for (int i = 0; i < 100; i++) {
        const double phase = 2.0 * M_PI * 10.0 * (i - 0.5) / 1e3;
        want[i] = CKComplex(static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)));
    }
    EXPECT_LT(MaxDiff(half.GetOutput()->GetData(), want, 100), 5e-5);
}

// A refused build and its computation carry the transform's own traces;
// the transform is rebuilt at the next computation.
TEST(CKTrigInterpolationTest, RefusalsCarryTheTransformsTraces)
{
    auto one = MakeArray(RandomSignal(1, 1), 1e6);
    auto good = MakeArray(RandomSignal(8, 2), 1e6);
    CKCResampleCZT resample;
    resample.SetOutputParameters(1e6, 0.0);
    CKTimeShiftCircular shift;
    shift.SetShift(1e-6);
    const struct {
        CKTrigInterpolation& transform;
        std::string trace;
    } cases[] = { { resample, "CKCResampleCZT::Initialize\n" }, { shift, "CKTimeShiftCircular::Initialize\n" } };
    for (const auto& c : cases) {
        c.transform.SetInput(one.get());
        const CKError e = CatchError([&] { c.transform.Compute(); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of time domain points.");
        EXPECT_TRUE(e.GetCallStack().ends_with(c.trace)) << e.GetCallStack();
        c.transform.SetInput(good.get());
        c.transform.Compute();
        EXPECT_EQ(c.transform.GetOutput()->GetNumPoints(), 8);
    }
}

} // namespace
