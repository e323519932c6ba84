/*
 * Tests the ACPR measurement on synthetic spectra where bands of zero width each pick one marked
 * point, so every expected power is an exact float. The cases cover relative and absolute adjacent
 * offsets, the second pair and extra band with averaging, the error for a missing spectrum, and
 * name truncation and copying of the band settings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "dsp/CKACPRMeasBands.h"
#include "dsp/CKACPRMeasurement.h"
#include "tests/support/CKCatchError.h"

namespace {

// A spectrum of 401 points, 10 kHz apart, centred on 0 Hz: 1 W per point
// except single markers of 2, 4, 8, 16 and 32 W.
std::unique_ptr<CKFArrayFD> MarkedSpectrum(const std::vector<std::pair<double, float>>& markers)
{
    std::vector<float> values(401, 1.0f);
    for (auto [freq, watts] : markers)
        values[static_cast<int>(freq / 1e4) + 200] = watts;
    auto spectrum = std::make_unique<CKFArrayFD>();
    spectrum->Set(values.data(), 401, -2e6, 1e4, 0.0);
    return spectrum;
}

// Bands of zero width measure the one point at their centre (noise bandwidth = spacing).
CKACPRMeasBands PointBands(bool relative)
{
    CKACPRMeasBands bands;
    bands.centerOffset = 1e6;
    bands.centerBW = 0.0;
    bands.relative = relative;
    bands.adjOffset = 3e5;
    bands.adjBW = 0.0;
    return bands;
}

} // namespace

TEST(CKACPRMeasurementTest, AdjacentBandsFollowTheCentreBandWhenRelative)
{
    // Relative bands sit ±3e5 from the 1e6 centre, on the 4 W and 8 W markers at 7e5 and 1.3e6.
    // Absolute bands sit at ±3e5, on 16 W and 32 W.
    auto spectrum = MarkedSpectrum({ { 1e6, 2.0f }, { 7e5, 4.0f }, { 1.3e6, 8.0f }, { -3e5, 16.0f }, { 3e5, 32.0f } });
    struct Case {
        bool relative;
        float lower, upper;
    };
    for (const Case c : { Case { true, 4.0f, 8.0f }, Case { false, 16.0f, 32.0f } }) {
        CKACPRMeasBands bands = PointBands(c.relative);
        CKACPRMeasurement measurement;
        measurement.SetNoiseBW(1e4);
        measurement.SetBands(&bands);
        measurement.SetSpectrum(spectrum.get());
        measurement.Compute();
        EXPECT_TRUE(bands.resultsValid);
        EXPECT_EQ(bands.centerPower, 2.0f);
        EXPECT_EQ(bands.lowerPower, c.lower);
        EXPECT_EQ(bands.upperPower, c.upper);
        // Each ratio is the adjacent power over the 2 W centre, for example 4 / 2 = 2.
        EXPECT_EQ(bands.lowerRatio, c.lower / 2.0f);
        EXPECT_EQ(bands.upperRatio, c.upper / 2.0f);
        // Bands that are off are not measured.
        EXPECT_EQ(bands.lower2Power, 0.0f);
        EXPECT_EQ(bands.extraPower, 0.0f);
    }
}

TEST(CKACPRMeasurementTest, SecondPairExtraBandAndAveragesOfRatios)
{
    // The second pair sits ±6e5 from the centre, at 4e5 and 1.6e6. The extra band at -5e5 lands on
    // 5e5, so extraRatio is 16 / 2 = 8.
    CKACPRMeasBands bands = PointBands(true);
    bands.adj2On = true;
    bands.adj2Offset = 6e5;
    bands.adj2BW = 0.0;
    bands.extraOn = true;
    bands.extraOffset = -5e5;
    bands.extraBW = 0.0;
    bands.numAvgs = 2;
    CKACPRMeasurement measurement;
    measurement.SetNoiseBW(1e4);
    measurement.SetBands(&bands);

    auto first = MarkedSpectrum({ { 1e6, 2.0f }, { 4e5, 4.0f }, { 1.6e6, 8.0f }, { 5e5, 16.0f } });
    measurement.SetSpectrum(first.get());
    measurement.Compute();
    EXPECT_EQ(bands.lower2Power, 4.0f);
    EXPECT_EQ(bands.upper2Power, 8.0f);
    EXPECT_EQ(bands.extraPower, 16.0f);
    EXPECT_EQ(bands.extraRatio, 8.0f);

    // Second computation: centre 4 W, extra 4 W. Powers average to 3 and 10;
    // the ratio is the average of the ratios 8 and 1, not 10 / 3.
    auto second = MarkedSpectrum({ { 1e6, 4.0f }, { 5e5, 4.0f } });
    measurement.SetSpectrum(second.get());
    measurement.Compute();
    EXPECT_EQ(bands.avgsSoFar, 2);
    // centerPower holds the latest computation, while avgCenterPower holds the running mean.
    EXPECT_EQ(bands.centerPower, 4.0f);
    EXPECT_EQ(bands.avgCenterPower, 3.0f);
    EXPECT_EQ(bands.avgExtraPower, 10.0f);
    EXPECT_EQ(bands.extraRatio, 4.5f);

    // ClearResults resets validity, the average count, the ratios and the averages together.
    bands.ClearResults();
    EXPECT_FALSE(bands.resultsValid);
    EXPECT_EQ(bands.avgsSoFar, 0);
    EXPECT_EQ(bands.extraRatio, 0.0f);
    EXPECT_EQ(bands.avgCenterPower, 0.0f);
}

TEST(CKACPRMeasurementTest, RefusesAMissingSpectrum)
{
    CKACPRMeasBands bands;
    CKACPRMeasurement measurement;
    // Without bands, Compute returns quietly even with no spectrum set.
    measurement.Compute(); // no bands: nothing to do
    measurement.SetBands(&bands);
    CKError e = CatchError([&] { measurement.Compute(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Null pointer to input data.");
    // The call stack holds just the one trace line added by Compute.
    EXPECT_EQ(e.GetCallStack(), "CKACPRMeasurement::Compute\n");
}

TEST(CKACPRMeasBandsTest, NameKeepsAtMostSixtyThreeCharacters)
{
    CKACPRMeasBands bands;
    bands.SetName(L"Spectrum 1");
    EXPECT_EQ(std::wstring(bands.GetName()), L"Spectrum 1");
    // 256 copies of a non-ASCII letter; only the first 63 are kept. A null name gives an empty
    // string.
    const std::wstring title(256, L'\u00e9');
    bands.SetName(title.c_str());
    EXPECT_EQ(std::wstring(bands.GetName()), title.substr(0, 63));
    bands.SetName(nullptr);
    EXPECT_EQ(std::wstring(bands.GetName()), L"");

    bands.SetName(L"copied");
    bands.adjBW = 5.0;
    CKACPRMeasBands copy;
    copy.Set(&bands);
    EXPECT_EQ(std::wstring(copy.GetName()), L"copied");
    EXPECT_EQ(copy.adjBW, 5.0);
    // Set with null leaves the existing settings as they were.
    copy.Set(nullptr);
    EXPECT_EQ(copy.adjBW, 5.0);
}
