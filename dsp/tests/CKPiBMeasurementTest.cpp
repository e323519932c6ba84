/*
 * Tests CKPiBMeasurement, which sums the spectrum points inside each enabled band of a
 * CKPiBMeasBandList, divides by the noise bandwidth and writes watts, dBm, validity and the
 * spectrum centre back into the list's items. The calls are SetNoiseBW, SetBands and SetSpectrum,
 * then Compute. A band with averaging on keeps a running mean across Computes until ClearResults.
 * Refused computations leave earlier results in place. The list's own size, capacity, index checks
 * and copying are covered last.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKPiBMeasBandList.h"
#include "dsp/CKPiBMeasurement.h"
#include "dsp/tests/CKSpectrumTestSupport.h"
#include "tests/support/CKCatchError.h"

namespace {

// Eleven points 0, 1, ..., 10 (watts) at 100 .. 110 Hz, 1 Hz apart.
std::unique_ptr<CKFArrayFD> Staircase()
{
    std::vector<float> values(11);
    for (int i = 0; i < 11; i++)
        values[i] = static_cast<float>(i);
    auto spectrum = std::make_unique<CKFArrayFD>();
    // Point i sits at 100 + i Hz and holds the value i, so a band's sum can be read off its
    // indices, e.g. points 4 .. 6 sum to 15.
    spectrum->Set(values.data(), 11, 100.0, 1.0, 0.0);
    return spectrum;
}

CKPiBMeasBand Band(double offset, double bandwidth)
{
    CKPiBMeasBand band;
    band.on = true;
    band.offset = offset;
    band.bandwidth = bandwidth;
    return band;
}

} // namespace

TEST(CKPiBMeasurementTest, InclusiveIndexRules)
{
    // Centre 105 Hz; noise bandwidth 2 Hz, so P = sum x 1 / 2.
    struct Case {
        double offset, bandwidth, watts;
    };
    // Each case's watts value is the sum of the listed points divided by the noise bandwidth of 2,
    // e.g. 15 / 2 = 7.5 W for the first.
    const Case cases[] = {
        { 0.0, 2.0, (4 + 5 + 6) / 2.0 }, // 104 .. 106 inclusive
        { 0.0, 1.0, (5 + 6) / 2.0 }, // 104.5 -> 5 and 105.5 -> 6: halves away from zero
        { -20.0, 2.0, (0 + 1) / 2.0 }, // wholly below: points 0 .. 1
        { 20.0, 2.0, 10 / 2.0 }, // wholly above: the last point alone
        { 0.0, 100.0, 55 / 2.0 }, // wider than the spectrum: every point
    };
    auto spectrum = Staircase();
    // A fresh list and measurement per case keep the results of one case out of the next.
    for (const Case& c : cases) {
        CKPiBMeasBandList bands(1);
        bands.SetSize(1);
        const CKPiBMeasBand band = Band(c.offset, c.bandwidth);
        bands.SetItem(0, &band);
        CKPiBMeasurement measurement;
        measurement.SetNoiseBW(2.0);
        measurement.SetBands(&bands);
        measurement.SetSpectrum(spectrum.get());
        measurement.Compute();
        const CKPiBMeasBand& result = *bands.GetItem(0);
        EXPECT_FLOAT_EQ(result.powerW, c.watts) << c.offset << " " << c.bandwidth;
        // 10 log10(W) + 30 turns watts into dBm, e.g. 7.5 W gives 8.75 + 30 = 38.75 dBm.
        EXPECT_FLOAT_EQ(result.powerdBm, 10 * std::log10(c.watts) + 30);
        EXPECT_TRUE(result.resultValid);
        // The middle of 100 .. 110 Hz.
        EXPECT_EQ(result.spectrumCenter, 105.0);
    }
}

TEST(CKPiBMeasurementTest, AveragingWeighsTheNewestByOneOverK)
{
    CKPiBMeasBandList bands(1);
    // Growing past the capacity of 1 is allowed, and the zero-filled second band has on false.
    bands.SetSize(2);
    CKPiBMeasBand band = Band(0.0, 0.0); // the point at 105 Hz alone
    band.avgOn = true;
    band.numAvgs = 4;
    bands.SetItem(0, &band);
    CKPiBMeasurement measurement;
    measurement.SetNoiseBW(1.0);
    measurement.SetBands(&bands);
    // Results 16, 0, 0, 0, 0: the newest counts 1, 1/2, 1/3, 1/4, 1/4.
    const float values[] = { 16.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    // Each new average is old + (x - old) / k with k capped at numAvgs = 4: 16, then 16 - 16/2 =
    // 8, 8 - 8/3 = 16/3, 16/3 - 16/12 = 4, and 4 - 4/4 = 3.
    const float averages[] = { 16.0f, 8.0f, 16.0f / 3, 4.0f, 3.0f };
    for (int k = 0; k < 5; k++) {
        // A flat spectrum makes the single point equal values[k] with the noise bandwidth at 1.
        std::vector<float> flat(11, values[k]);
        CKFArrayFD spectrum;
        spectrum.Set(flat.data(), 11, 100.0, 1.0, 0.0);
        measurement.SetSpectrum(&spectrum);
        measurement.Compute();
        EXPECT_FLOAT_EQ(bands.GetItem(0)->powerW, averages[k]) << k;
    }
    // The count stops at numAvgs, which is why the fifth result is still weighted by 1/4.
    EXPECT_EQ(bands.GetItem(0)->avgsSoFar, 4);
    // The band that is off is only marked.
    EXPECT_FALSE(bands.GetItem(1)->resultValid);
    EXPECT_EQ(bands.GetItem(1)->spectrumCenter, 105.0);

    // After ClearResults, the next Compute starts a new average from its own result.
    bands.ClearResults();
    EXPECT_EQ(bands.GetItem(0)->avgsSoFar, 0);
    EXPECT_EQ(bands.GetItem(0)->powerW, 0.0f);
}

TEST(CKPiBMeasurementTest, RefusedComputationLeavesTheBands)
{
    CKPiBMeasBandList bands(1);
    bands.SetSize(1);
    CKPiBMeasBand band = Band(0.0, 2.0);
    band.resultValid = true;
    band.powerW = 7.0f;
    bands.SetItem(0, &band);
    CKPiBMeasurement measurement;
    measurement.SetBands(&bands);
    // The spectrum is checked first, so a missing noise bandwidth is reported only once a spectrum
    // is set.
    CKError e = CatchError([&] { measurement.Compute(); });
    EXPECT_EQ(e.GetMessageUTF8(), "Null pointer to input data.");
    EXPECT_EQ(e.GetCallStack(), "CKPiBMeasurement::Compute\n");
    auto spectrum = Staircase();
    measurement.SetSpectrum(spectrum.get());
    EXPECT_EQ(CatchError([&] { measurement.Compute(); }).GetMessageUTF8(),
        "Programming error: SetNoiseBW() must be called before Compute().");
    // Neither refusal touched the band's earlier result.
    EXPECT_TRUE(bands.GetItem(0)->resultValid);
    EXPECT_EQ(bands.GetItem(0)->powerW, 7.0f);
    // No list, or an empty one: nothing to do and nothing refused.
    CKPiBMeasurement idle;
    idle.Compute();
}

TEST(CKPiBMeasurementTest, NoiseDensityTimesBandwidth)
{
    // White noise of 2e-8 W/Hz over a 200 kHz band; the inclusive index
    // range adds one point spacing.
    auto block = NoiseBlock(1 << 18, 1e6, 1.0, 11);
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(block.get());
    spectrum.Compute();
    CKPiBMeasBandList bands(1);
    bands.SetSize(1);
    const CKPiBMeasBand band = Band(1e5, 2e5);
    bands.SetItem(0, &band);
    CKPiBMeasurement measurement;
    // Dividing by the spectrum's own noise bandwidth turns the summed points back into density
    // times bandwidth.
    measurement.SetNoiseBW(spectrum.GetNoiseBW());
    measurement.SetBands(&bands);
    measurement.SetSpectrum(spectrum.GetOutput());
    measurement.Compute();
    const double expected = 2e-8 * (2e5 + spectrum.GetFreqStep());
    // Three percent allows for the scatter of an estimate from random noise.
    EXPECT_NEAR(bands.GetItem(0)->powerW / expected, 1.0, 0.03);
}

TEST(CKPiBMeasBandListTest, SizeCapacityAndCopies)
{
    // The argument sets capacity only and the size starts at 0, so no index is valid yet.
    CKPiBMeasBandList list(2);
    EXPECT_EQ(list.GetSize(), 0);
    CKError e = CatchError([&] { list.GetItem(0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid item index.");
    EXPECT_EQ(e.GetCallStack(), "CKPiBMeasBandList::GetItem\n");
    CKPiBMeasBand band = Band(3.0, 4.0);
    EXPECT_EQ(CatchError([&] { list.SetItem(0, nullptr); }).GetMessageUTF8(), "NULL pointer to item to set in list.");
    EXPECT_EQ(CatchError([&] { list.SetItem(0, &band); }).GetMessageUTF8(), "Invalid item index.");

    // New storage is zero-filled, not defaulted.
    list.SetSize(2);
    EXPECT_EQ(list.GetItem(1)->bandwidth, 0.0);
    EXPECT_EQ(list.GetItem(1)->numAvgs, 0);
    list.SetItem(1, &band);
    EXPECT_EQ(list.GetItem(1)->offset, 3.0);
    EXPECT_EQ(CatchError([&] { list.GetItem(2); }).GetMessageUTF8(), "Invalid item index.");
    EXPECT_EQ(CatchError([&] { list.GetItem(-1); }).GetMessageUTF8(), "Invalid item index.");

    // Set copies the other list's size and every item, including item 0, which was never set and
    // so stays zero-filled.
    CKPiBMeasBandList copy(0);
    copy.Set(&list);
    ASSERT_EQ(copy.GetSize(), 2);
    EXPECT_EQ(copy.GetItem(1)->bandwidth, 4.0);
    EXPECT_EQ(copy.GetItem(0)->bandwidth, 0.0);
    // Copying from a null list leaves this one as it was.
    copy.Set(nullptr);
    EXPECT_EQ(copy.GetSize(), 2);
}
