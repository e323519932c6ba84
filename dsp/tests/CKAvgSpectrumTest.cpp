#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/tests/CKSpectrumTestSupport.h"
#include "tests/support/CKCatchError.h"

TEST(CKAvgSpectrumTest, AutomaticSettingsOfTenThousandPoints)
{
    auto block = ToneBlock(10000, 1e6, 0.0);
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetStartFreq(), -5e5);
    EXPECT_EQ(spectrum.GetStopFreq(), 5e5);
    EXPECT_EQ(spectrum.GetRBW(), 2500.0);
    EXPECT_EQ(spectrum.GetWindowLength(), 912);
    EXPECT_DOUBLE_EQ(spectrum.GetActualRBW(), 2.281e6 / 912);
    EXPECT_EQ(spectrum.GetNumFreqs(), 1601);
    EXPECT_EQ(spectrum.GetFreqStep(), 625.0);
    EXPECT_EQ(spectrum.GetNumAvgs(), 100);
    EXPECT_EQ(spectrum.GetHop(), 90);

    const CKFArrayFD* out = spectrum.GetOutput();
    EXPECT_EQ(out->GetNumPoints(), 1601);
    EXPECT_EQ(out->GetFreqStep(), 625.0);
    EXPECT_DOUBLE_EQ(out->GetRBW(), 2.281e6 / 912);
    EXPECT_GT(spectrum.GetNoiseBW(), out->GetRBW());
    EXPECT_EQ(out->GetNoiseBW(), spectrum.GetNoiseBW());

    // A real block is shown one-sided.
    block->SetIsComplex(false);
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetStartFreq(), 0.0);
    EXPECT_EQ(spectrum.GetStopFreq(), 5e5);
    EXPECT_EQ(spectrum.GetNumFreqs(), 1601);
    EXPECT_EQ(spectrum.GetFreqStep(), 312.5);
}

TEST(CKAvgSpectrumTest, ShortBlockLowersLengthBandwidthAndAverages)
{
    auto block = ToneBlock(500, 1e6, 0.0);
    CKAvgSpectrum spectrum;
    spectrum.SetAutoRBW(false);
    spectrum.SetRBW(10.0);
    spectrum.SetAutoNumAvgs(false);
    spectrum.SetNumAvgs(100);
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetWindowLength(), 500);
    EXPECT_DOUBLE_EQ(spectrum.GetRBW(), 4562.0);
    EXPECT_EQ(spectrum.GetNumAvgs(), 1);
}

TEST(CKAvgSpectrumTest, TinyBandwidthGivesTheFinestResolutionNotTheCoarsest)
{
    // (k / 0.001 Hz) x 30 MHz points overflow an int; the block length rules.
    auto block = ToneBlock(5000, 3e7, 0.0);
    CKAvgSpectrum spectrum;
    spectrum.SetAutoRBW(false);
    spectrum.SetRBW(0.001);
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetWindowLength(), 5000);
    EXPECT_DOUBLE_EQ(spectrum.GetRBW(), CKDSPWindow::CalcRBW(3e7, 5000, DSPWINDOW_GAUSSIAN_100DB));
}

TEST(CKAvgSpectrumTest, ManualLimitsAreClippedToTheSampleRate)
{
    auto block = ToneBlock(2000, 1e6, 0.0);
    block->SetCenterFreq(100e6);
    CKAvgSpectrum spectrum;
    spectrum.SetAutoFreqLimits(false);
    spectrum.SetFreqLimits(-2e6, 2e6);
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetStartFreq(), -5e5);
    EXPECT_EQ(spectrum.GetStopFreq(), 5e5);
    EXPECT_EQ(spectrum.GetOutput()->GetStartFreq(), 100e6 - 5e5);
    EXPECT_EQ(spectrum.GetOutput()->GetCenterFreq(), 0.0);

    spectrum.SetFreqLimits(1e5, 1e5);
    CKError e = CatchError([&] { spectrum.Compute(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid frequency limits.");
    EXPECT_EQ(e.GetCallStack(), "CKAvgSpectrum::Compute\n");
}

// The settings check the computation makes, as a dialog uses it: with the
// block's rate the limits count once inside the band; without one (0) as given.
TEST(CKAvgSpectrumTest, SettingsCheck)
{
    using Settings = CKSegmentSpectrum::Settings;
    const auto manual = [](double start, double stop, double rbw, int numFreqs) {
        return Settings { false, start, stop, false, rbw, false, numFreqs };
    };
    const std::string limits = "Invalid frequency limits.";
    const std::string rbw = "Invalid resolution bandwidth.";
    struct Case {
        Settings settings;
        double fs;
        std::string message;
    } cases[] = {
        { manual(-1e5, 1e5, 1e3, 501), 1e6, "" },
        { Settings {}, 1e6, "" },                                  // all automatic
        { Settings { true, 5e5, -5e5, true, 0.0, true, 0 }, 1e6, "" }, // automatic: manual values unread
        { manual(5e5, -5e5, 1e3, 501), 1e6, limits },             // crossed
        { manual(5e5, -5e5, 1e3, 501), 0.0, limits },
        { manual(1e5, 1e5, 1e3, 501), 0.0, limits },
        { manual(2e6, 3e6, 1e3, 501), 1e6, limits },               // above the band
        { manual(2e6, 3e6, 1e3, 501), 0.0, "" },                   // no block: as given
        { manual(-INFINITY, INFINITY, 1e3, 501), 1e6, "" },        // limited to the band
        { manual(NAN, 1e5, 1e3, 501), 1e6, limits },
        { manual(-1e5, NAN, 1e3, 501), 0.0, limits },
        { manual(-1e5, 1e5, 0.0, 501), 1e6, rbw },
        { manual(-1e5, 1e5, -1.0, 501), 0.0, rbw },
        { manual(-1e5, 1e5, NAN, 501), 1e6, rbw },
        { manual(-1e5, 1e5, 1e3, 1), 1e6, "Invalid number of frequencies.\nNumber of frequencies: 1 (at least 2)." },
        { manual(-1e5, 1e5, 1e3, -2147483647 - 1), 1e6,
            "Invalid number of frequencies.\nNumber of frequencies: -2147483648 (at least 2)." },
        // Without a block: the most the shortest segment's transform takes.
        { manual(-1e5, 1e5, 1e3, 1073741824), 1e6,
            "Invalid number of frequencies.\nNumber of frequencies: 1073741824 (at most 167772159)." },
        { manual(-1e5, 1e5, 1e3, 2147483647), 0.0,
            "Invalid number of frequencies.\nNumber of frequencies: 2147483647 (at most 167772159)." },
        { manual(-1e5, 1e5, 1e3, 167772159), 1e6, "" },
        { manual(-1e5, 1e5, 1e3, 167772160), 1e6,
            "Invalid number of frequencies.\nNumber of frequencies: 167772160 (at most 167772159)." },
        { Settings { true, 0.0, 0.0, true, 0.0, true, 2147483647 }, 1e6, "" }, // automatic: count unread
    };
    for (const Case& c : cases) {
        const std::string got = c.message.empty()
            ? (CKSegmentSpectrum::CheckSettings(c.settings, { c.fs }, false), std::string())
            : CatchError([&] { CKSegmentSpectrum::CheckSettings(c.settings, { c.fs }, false); }).GetMessageUTF8();
        EXPECT_EQ(got, c.message) << c.settings.startFreq << " " << c.settings.stopFreq << " " << c.settings.rbw
                                  << " fs " << c.fs;
    }
    // An automatic count beyond the transform (a tiny bandwidth over the
    // longest block) is refused in the same form.
    const std::string automatic = CatchError([&] {
        CKSegmentSpectrum::CheckSettings({ true, 0.0, 0.0, false, 1e-6, true, 0 }, { 1e6, CKCZT::kMaxPoints }, false);
    }).GetMessageUTF8();
    EXPECT_TRUE(automatic.starts_with("Invalid number of frequencies.\nNumber of frequencies: ")) << automatic;
    EXPECT_TRUE(automatic.ends_with(" (at most 268435455).")) << automatic;
    // The computation refuses with the same check: a NaN limit is no band.
    auto block = ToneBlock(1000, 1e6, 0.0);
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(block.get());
    spectrum.SetAutoFreqLimits(false);
    spectrum.SetFreqLimits(NAN, 1e5);
    EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(), limits);
}

TEST(CKAvgSpectrumTest, RefusedInputs)
{
    CKAvgSpectrum spectrum;
    EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(), "Null pointer to input data.");
    auto one = ToneBlock(1, 1e6, 0.0);
    spectrum.SetInputData(one.get());
    EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(), "Invalid number of time domain points.");

    auto block = ToneBlock(1000, 1e6, 0.0);
    spectrum.SetInputData(block.get());
    spectrum.SetAutoRBW(false);
    spectrum.SetRBW(0.0);
    EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(), "Invalid resolution bandwidth.");
    spectrum.SetAutoRBW(true);
    spectrum.SetAutoNumFreqs(false);
    spectrum.SetNumFreqs(1);
    EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(),
        "Invalid number of frequencies.\nNumber of frequencies: 1 (at least 2).");
    // A count beyond the transform is refused before anything is allocated,
    // naming the count and the most the transform takes from this block's
    // 912-point segments (a grid of that many frequencies runs).
    for (int count : { 2147483647, CKCZT::kMaxPoints, 167771250 }) {
        spectrum.SetNumFreqs(count);
        EXPECT_EQ(CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(),
            "Invalid number of frequencies.\nNumber of frequencies: " + std::to_string(count) + " (at most 167771249).");
    }
    EXPECT_EQ(CKSegmentSpectrum::MostFreqs(spectrum.GetSettings(), CKBlockShape::Of(*block)), 167771249);
}

// The check runs once for a block shape and settings, but every change of
// either is checked again, however many blocks passed before: a refusal is
// never skipped, and mended settings compute again.
TEST(CKAvgSpectrumTest, EveryChangeOfSettingsOrBlockIsChecked)
{
    auto block = ToneBlock(10000, 1e6, 0.0);
    auto slower = ToneBlock(10000, 2e5, 0.0);
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(block.get());
    spectrum.SetAutoFreqLimits(false);
    spectrum.SetFreqLimits(2e5, 3e5);
    spectrum.SetAutoNumFreqs(false);
    spectrum.SetNumFreqs(501);
    const auto message = [&] { return CatchError([&] { spectrum.Compute(); }).GetMessageUTF8(); };
    for (int k = 0; k < 3; k++)
        spectrum.Compute();
    // Limits inside this block's band lie above a slower block's.
    spectrum.SetInputData(slower.get());
    EXPECT_EQ(message(), "Invalid frequency limits.");
    EXPECT_EQ(message(), "Invalid frequency limits.");
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetOutput()->GetNumPoints(), 501);
    // Settings changed after blocks that passed.
    spectrum.SetNumFreqs(1);
    EXPECT_EQ(message(), "Invalid number of frequencies.\nNumber of frequencies: 1 (at least 2).");
    spectrum.SetNumFreqs(401);
    spectrum.SetAutoRBW(false);
    spectrum.SetRBW(0.0);
    EXPECT_EQ(message(), "Invalid resolution bandwidth.");
    spectrum.SetRBW(1e3);
    spectrum.Compute();
    EXPECT_EQ(spectrum.GetOutput()->GetNumPoints(), 401);
    EXPECT_EQ(spectrum.GetWindowLength(), CKDSPWindow::CalcNumPoints(1e6, 1e3, DSPWINDOW_GAUSSIAN_100DB));
}

TEST(CKAvgSpectrumTest, ToneOnAGridPointReadsItsPower)
{
    // Grid points every 625 Hz from -500 kHz; 62.5 kHz is point 900.
    for (double amplitude : { 1.0, 0.25 }) {
        auto block = ToneBlock(20000, 1e6, 62500.0, amplitude);
        CKAvgSpectrum spectrum;
        spectrum.SetInputData(block.get());
        spectrum.Compute();
        const float* power = spectrum.GetOutput()->GetData();
        EXPECT_NEAR(power[900], amplitude * amplitude / 100, 1e-5 * amplitude * amplitude / 100);
        EXPECT_LT(power[800], 1e-9 * power[900]);
    }
}

TEST(CKAvgSpectrumTest, WhiteNoiseReadsDensityTimesNoiseBandwidth)
{
    // sigma 1 per component: 0.02 W over 1 MHz.
    const double density = 0.02 / 1e6;
    auto block = NoiseBlock(1 << 18, 1e6, 1.0, 7);
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    const CKFArrayFD* out = spectrum.GetOutput();
    double mean = 0.0;
    for (int i = 0; i < out->GetNumPoints(); i++)
        mean += out->GetData()[i];
    mean /= out->GetNumPoints();
    EXPECT_NEAR(mean / (density * spectrum.GetNoiseBW()), 1.0, 0.02);
}
