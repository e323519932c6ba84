#include <gtest/gtest.h>

#include <vector>

#include "dsp/CKCDecimate.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCLowPassFIR.h"
#include "dsp/CKFilterTables.h"
#include "dsp/tests/CKChainTestSupport.h"
#include "tests/support/CKCatchError.h"

using namespace chaintest;

namespace {

TEST(CKCInterpolateTest, LengthRateAndMetadata)
{
    CKCInterpolate interpolate;
    ASSERT_TRUE(interpolate.SetInterpolationRate(6));
    auto input = MakeArray(RandomSignal(100, 1), 1e6, 0.25, 100e6, 0.8e6);
    input->SetIsComplex(false);
    interpolate.Compute(input.get());
    const CKCArrayTD* out = interpolate.GetOutput();
    EXPECT_EQ(out->GetNumPoints(), 600);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), 6e6);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 0.25);
    EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 100e6);
    EXPECT_DOUBLE_EQ(out->GetSpan(), 0.8e6);
    EXPECT_TRUE(out->IsComplex());

    // Raw samples: time of the first sample 0.
    interpolate.Compute(input->GetData(), 100, 1e6);
    EXPECT_EQ(interpolate.GetOutput()->GetNumPoints(), 600);
    EXPECT_DOUBLE_EQ(interpolate.GetOutput()->GetTimeOfFirstSample(), 0.0);
}

// A refused rate returns false and keeps the previous one.
TEST(CKCInterpolateTest, RefusedRateKeepsPrevious)
{
    CKCInterpolate interpolate;
    EXPECT_EQ(CatchError([&] { interpolate.Compute(RandomSignal(10, 1).data(), 10, 1e6); }).GetMessageUTF8(),
        "Coding error: Call SetInterpolationRate() first.");
    ASSERT_TRUE(interpolate.SetInterpolationRate(2));
    EXPECT_FALSE(interpolate.SetInterpolationRate(11));
    EXPECT_FALSE(interpolate.SetInterpolationRate(0));
    EXPECT_EQ(interpolate.GetInterpolationRate(), 2);
    interpolate.Compute(RandomSignal(10, 1).data(), 10, 1e6);
    EXPECT_EQ(interpolate.GetOutput()->GetNumPoints(), 20);
}

// A tone well inside the pass band comes out as the same tone at the higher
// rate, within the tables' ripple (0.002 dB, about 2.5e-4, per stage), for
// every stage factor and products.
TEST(CKCInterpolateTest, InBandToneIsInterpolated)
{
    const double fs = 1e6;
    const int n = 1000;
    const double f = 0.3 * fs / 2 - 7 * fs / n; // on a bin, inside 0.4 x the input rate
    const int cases[][2] = { { 2, 1 }, { 3, 1 }, { 5, 1 }, { 7, 1 }, { 12, 3 } };
    for (const auto& [L, stages] : cases) {
        CKCInterpolate interpolate;
        ASSERT_TRUE(interpolate.SetInterpolationRate(L));
        interpolate.Compute(Tone(n, f, fs).data(), n, fs);
        const auto want = Tone(n * L, f, fs * L);
        EXPECT_LT(MaxDiff(interpolate.GetOutput()->GetData(), want, want.size()), 2.5e-4 * stages) << "L " << L;
    }
}

TEST(CKCInterpolateTest, RefusesBadInput)
{
    CKCInterpolate interpolate;
    interpolate.SetInterpolationRate(2);
    const auto x = RandomSignal(4, 1);
    EXPECT_EQ(CatchError([&] { interpolate.Compute(nullptr, 4, 1e6); }).GetMessageUTF8(), "Null pointer to input data.");
    EXPECT_EQ(CatchError([&] { interpolate.Compute(x.data(), 0, 1e6); }).GetMessageUTF8(), "Invalid number of input points.");
    const CKError rate = CatchError([&] { interpolate.Compute(x.data(), 4, 0.0); });
    EXPECT_EQ(rate.GetMessageUTF8(), "Invalid input sample rate.");
    EXPECT_EQ(rate.GetCallStack(), "CKCInterpolate::Compute\n");
    EXPECT_EQ(CatchError([&] { interpolate.Compute(static_cast<const CKCArrayTD*>(nullptr)); }).GetMessageUTF8(),
        "Null pointer to input data.");
    // An output beyond the array limit is an allocation failure, not a wrapped length.
    interpolate.SetInterpolationRate(7 * 7 * 7 * 7 * 7 * 7 * 7 * 7 * 7 * 7);
    EXPECT_EQ(CatchError([&] { interpolate.Compute(x.data(), 4, 1e6); }).GetCode(), CKERR_ALLOC_MEMORY);
}

struct SpanCase
{
    double inputSpan;
    double outputSpan;
};

TEST(CKCDecimateTest, LengthRateAndSpan)
{
    const SpanCase cases[] = { { 9e6, 2e6 }, { 1e6, 1e6 }, { 0.0, 0.0 } };
    for (const auto& c : cases) {
        CKCDecimate decimate;
        ASSERT_TRUE(decimate.SetDecimationRate(4));
        auto input = MakeArray(RandomSignal(1000, 2), 10e6, -1.5, 2.4e9, c.inputSpan);
        decimate.Decimate(input.get());
        const CKCArrayTD* out = decimate.GetOutput();
        EXPECT_EQ(out->GetNumPoints(), 250);
        EXPECT_DOUBLE_EQ(out->GetSampleRate(), 2.5e6);
        EXPECT_DOUBLE_EQ(out->GetSpan(), c.outputSpan) << c.inputSpan;
        EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 2.4e9);
        EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), -1.5);
    }
}

// 1001 points by 2: 500 outputs centred on the even inputs, the whole
// circular window in each, the last two inputs included.
TEST(CKCDecimateTest, OddLengthUsesCircularWindows)
{
    const auto x = RandomSignal(1001, 3);
    CKCDecimate decimate;
    decimate.SetDecimationRate(2);
    decimate.Decimate(x.data(), 1001, 1e6);
    ASSERT_EQ(decimate.GetOutput()->GetNumPoints(), 500);
    const auto table = CKFilterTables::GetDecimationTable(2);
    const auto want = CircularFilter(x, table.taps, table.numTaps, 2);
    EXPECT_LT(MaxDiff(decimate.GetOutput()->GetData(), want, want.size()), 1e-5);
}

// An in-band tone survives every factor (within 2.5e-4 per stage); a tone
// in the stop band of the final stage is removed to the tables' attenuation.
TEST(CKCDecimateTest, KeepsPassBandRejectsStopBand)
{
    const double fs = 1e6;
    const int n = 210 * 40;
    const int cases[][2] = { { 2, 1 }, { 3, 1 }, { 5, 1 }, { 7, 1 }, { 6, 2 }, { 210, 4 } };
    for (const auto& [R, stages] : cases) {
        CKCDecimate decimate;
        ASSERT_TRUE(decimate.SetDecimationRate(R));
        const double bin = fs / n;
        const double pass = std::floor(0.35 * fs / R / bin) * bin;
        decimate.Decimate(Tone(n, pass, fs).data(), n, fs);
        const auto want = Tone(n / R, pass, fs / R);
        EXPECT_LT(MaxDiff(decimate.GetOutput()->GetData(), want, want.size()), 2.5e-4 * stages) << "R " << R;

        const double stop = std::ceil(0.65 * fs / R / bin) * bin;
        decimate.Decimate(Tone(n, stop, fs).data(), n, fs);
        const CKComplex* out = decimate.GetOutput()->GetData();
        double peak = 0.0;
        for (int i = 0; i < n / R; i++)
            peak = std::max(peak, std::abs(ToDouble(out[i])));
        EXPECT_LT(peak, std::pow(10.0, -77.0 / 20.0)) << "R " << R;
    }
}

// A stage with fewer points than its factor is refused before it changes
// anything; the next call starts again from its input.
TEST(CKCDecimateTest, TooFewPointsRefusedWithoutLosingData)
{
    CKCDecimate decimate;
    EXPECT_EQ(CatchError([&] { decimate.Decimate(RandomSignal(4, 1).data(), 4, 1e6); }).GetMessageUTF8(),
        "Coding error: Call SetDecimationRate() first.");
    ASSERT_TRUE(decimate.SetDecimationRate(14));
    EXPECT_FALSE(decimate.SetDecimationRate(13));
    const auto x = RandomSignal(10, 4);
    const CKError e = CatchError([&] { decimate.Decimate(x.data(), 10, 1e6); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of input points.");
    EXPECT_EQ(e.GetCallStack(), "CKCDecimate::DecimateBy2\nCKCDecimate::Decimate\n");
    // The stage by 7 had run: its single point is kept.
    ASSERT_EQ(decimate.GetOutput()->GetNumPoints(), 1);
    EXPECT_DOUBLE_EQ(decimate.GetOutput()->GetSampleRate(), 1e6 / 7);

    decimate.Decimate(RandomSignal(28, 5).data(), 28, 1e6);
    EXPECT_EQ(decimate.GetOutput()->GetNumPoints(), 2);
}

TEST(CKCLowPassFIRTest, FiltersWithTheTableOfItsType)
{
    auto input = MakeArray(RandomSignal(3000, 6), 2e6, 0.5, 915e6, 1.6e6);
    CKCLowPassFIR lowPass;
    lowPass.SetInput(input.get());
    lowPass.SetType(10);
    lowPass.Compute();
    const std::vector<CKComplex> x(input->GetData(), input->GetData() + 3000);
    const auto want10 = CircularFilter(x, CKFilterTables::GetLowPassTaps(10), CKFilterTables::numLowPassTaps);
    const CKCArrayTD* out = lowPass.GetOutput();
    EXPECT_LT(MaxDiff(out->GetData(), want10, want10.size()), 1e-5);
    EXPECT_EQ(out->GetNumPoints(), 3000);
    EXPECT_DOUBLE_EQ(out->GetSampleRate(), 2e6);
    EXPECT_DOUBLE_EQ(out->GetTimeOfFirstSample(), 0.5);
    EXPECT_DOUBLE_EQ(out->GetCenterFreq(), 915e6);
    EXPECT_DOUBLE_EQ(out->GetSpan(), 1.6e6);

    // A new type takes effect at the next Compute.
    lowPass.SetType(20);
    EXPECT_EQ(lowPass.GetType(), 20);
    lowPass.Compute();
    const auto want20 = CircularFilter(x, CKFilterTables::GetLowPassTaps(20), CKFilterTables::numLowPassTaps);
    EXPECT_LT(MaxDiff(lowPass.GetOutput()->GetData(), want20, want20.size()), 1e-5);

    // A block shorter than the filter wraps round several times.
    auto shortBlock = MakeArray(RandomSignal(32, 7), 1e6);
    lowPass.SetInput(shortBlock.get());
    lowPass.Compute();
    const std::vector<CKComplex> s(shortBlock->GetData(), shortBlock->GetData() + 32);
    const auto wantShort = CircularFilter(s, CKFilterTables::GetLowPassTaps(20), CKFilterTables::numLowPassTaps);
    EXPECT_LT(MaxDiff(lowPass.GetOutput()->GetData(), wantShort, 32), 1e-5);
}

TEST(CKCLowPassFIRTest, UnknownTypes)
{
    auto input = MakeArray(RandomSignal(10, 1), 1e6);
    CKCLowPassFIR lowPass;
    lowPass.SetInput(input.get());
    for (int type : { 0, 1, 21, 23, 39, 41, 42 }) {
        lowPass.SetType(type);
        const CKError e = CatchError([&] { lowPass.Compute(); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unknown filter type.") << type;
        EXPECT_EQ(e.GetCallStack(), "CKCLowPassFIR::Compute\n");
    }
}

} // namespace
