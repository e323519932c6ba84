#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "core/CKError.h"
#include "plotting/CWPlotSpgm.h"
#include "plotting/CWPlotSpgmSettings.h"
#include "tests/support/CKCatchError.h"

namespace {

// Sample i holds i + 1, so that zeros stand out.
std::unique_ptr<CKCArrayTD> Ramp(int n, double fs)
{
    auto block = std::make_unique<CKCArrayTD>(n);
    for (int i = 0; i < n; i++)
        block->GetData()[i] = CKComplex(static_cast<float>(i + 1), 0.0f);
    block->SetSampleRate(fs);
    block->SetTimeOfFirstSample(0.5);
    block->SetCenterFreq(2.4e9);
    return block;
}

// The column of the largest cell of a row.
int PeakColumn(const CKComplex* row, int columns)
{
    int best = 0;
    for (int c = 1; c < columns; c++)
        if (std::norm(std::complex<float>(row[c].re, row[c].im))
            > std::norm(std::complex<float>(row[best].re, row[best].im)))
            best = c;
    return best;
}

} // namespace

TEST(CWPlotSpgmTest, InputIsTheBlockPaddedWithZeros)
{
    const std::unique_ptr<CKCArrayTD> block = Ramp(10, 1e3);
    struct Case {
        int first;
        int n;
        std::vector<float> want;
    } cases[] = {
        { 2, 3, { 3, 4, 5 } },
        { -3, 8, { 0, 0, 0, 1, 2, 3, 4, 5 } },
        { 8, 5, { 9, 10, 0, 0, 0 } },
        { -2, 14, { 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 0 } },
        { -20, 5, { 0, 0, 0, 0, 0 } },
        { 20, 3, { 0, 0, 0 } },
    };
    CWPlotSpgm model;
    for (const Case& c : cases) {
        model.SetInputData(*block, c.first, c.n);
        std::vector<float> got;
        for (const CKComplex& z : model.GetInput())
            got.push_back(z.re);
        EXPECT_EQ(got, c.want) << c.first << " " << c.n;
        EXPECT_DOUBLE_EQ(model.GetInputTime(), 0.5 + c.first / 1e3);
    }
    EXPECT_EQ(model.centerFreq, 2.4e9);
}

TEST(CWPlotSpgmTest, SizeChecks)
{
    CWPlotSpgm model;
    EXPECT_EQ(CatchError([&] { model.SetNumPoints(0, 5); }).GetMessageUTF8(), "Invalid number of time points.");
    EXPECT_EQ(CatchError([&] { model.SetNumPoints(5, 0); }).GetMessageUTF8(), "Invalid number of frequency points.");
    model.SetNumPoints(5, 7);
    EXPECT_EQ(model.GetSpgm().GetNumTimePoints(), 5);
    EXPECT_EQ(model.GetSpgm().GetNumFreqPoints(), 7);
}

// Two tones, one in each half of the block: the rows of the first half peak
// at the first tone's column, those of the second half at the second's, each
// reading the tone's amplitude.
TEST(CWPlotSpgmTest, TwoTonesInTheTwoHalves)
{
    const double fs = 1e6;
    const int n = 1 << 14;
    const double f1 = -200e3;
    const double f2 = 150e3;
    CKCArrayTD block(n);
    for (int i = 0; i < n; i++) {
        const double f = i < n / 2 ? f1 : f2;
        const double phase = 2 * M_PI * f * i / fs;
        block.GetData()[i] = CKComplex(static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase)));
    }
    block.SetSampleRate(fs);

    CWPlotSpgmSettings settings;
    CWPlotSpgm model;
    const int rows = 100;
    const int columns = 201; // 5 kHz per column over -500 .. +500 kHz
    model.SetNumPoints(rows, columns);
    model.Compute(settings, block);
    ASSERT_TRUE(model.computed);
    CKAltTDSpgm& spgm = model.GetSpgm();
    ASSERT_EQ(spgm.GetNumTimePoints(), rows);
    ASSERT_EQ(spgm.GetNumFreqPoints(), columns);
    EXPECT_EQ(spgm.GetStartFreq(), -fs / 2);
    EXPECT_EQ(spgm.GetStopFreq(), fs / 2);
    // Rows lie at the middle of their windows, from the block's start on.
    EXPECT_NEAR(model.startTime, 0.0, 1 / fs);
    EXPECT_NEAR(model.stopTime, n / fs, 200 / fs);
    EXPECT_EQ(settings.rbw, fs / 400);

    const int column1 = 60;
    const int column2 = 130;
    const double halfWindow = 368 / fs;
    for (int r = 0; r < rows; r++) {
        const double t = model.startTime + r * model.timeSpan / (rows - 1);
        const CKComplex* row = spgm.GetRowPtr(r);
        if (t + halfWindow < n / 2 / fs && t - halfWindow > 0) {
            EXPECT_EQ(PeakColumn(row, columns), column1) << r;
            EXPECT_NEAR(std::hypot(row[column1].re, row[column1].im), 1.0, 1e-3) << r;
        } else if (t - halfWindow > n / 2 / fs && t + halfWindow < n / fs) {
            EXPECT_EQ(PeakColumn(row, columns), column2) << r;
            EXPECT_NEAR(std::hypot(row[column2].re, row[column2].im), 1.0, 1e-3) << r;
        }
    }
}

// The image: row 0 (the earliest time) is the bottom row; each cell's dBm
// picks its colour, and cells that are not numbers pick the first colour.
TEST(CWPlotSpgmTest, DrawnImage)
{
    const double fs = 1e6;
    const int n = 4096;
    auto block = std::make_unique<CKCArrayTD>(n);
    for (int i = 0; i < n; i++) {
        const double f = i < n / 2 ? -2e5 : 1.5e5;
        block->GetData()[i] = CKComplex(float(std::cos(2 * M_PI * f * i / fs)), float(std::sin(2 * M_PI * f * i / fs)));
    }
    block->SetSampleRate(fs);
    CWPlotSpgmSettings settings;
    CWPlotSpgm model;
    model.SetNumPoints(20, 201);
    model.DrawSpgm(); // nothing computed yet
    EXPECT_FALSE(model.drawn);
    model.Compute(settings, *block);
    model.DrawSpgm();
    ASSERT_TRUE(model.drawn);
    const std::uint32_t hottest = 0xFF000000u | model.colorMap.colors[255]; // 10 dBm, above the 0 dBm top
    EXPECT_EQ(model.image.pixels[0 * 201 + 60], hottest);
    EXPECT_EQ(model.image.pixels[19 * 201 + 130], hottest);
    EXPECT_NE(model.image.pixels[19 * 201 + 60], hottest);

    for (int i = 0; i < n; i++)
        block->GetData()[i] = CKComplex(std::nanf(""), 0.0f);
    model.Compute(settings, *block);
    model.DrawSpgm();
    for (std::uint32_t pixel : model.image.pixels)
        ASSERT_EQ(pixel, 0xFF000000u | model.colorMap.colors[0]);
}

// Every image row is its own spectrogram row, however many rows the powers
// are taken for at once: each row, in dBm, set alone into a second image
// gives the same pixels. Widths below and above a pass's points, with row
// counts that leave a partial last pass.
TEST(CWPlotSpgmTest, EveryRowDrawnFromItsOwnCells)
{
    const double fs = 1e6;
    const int n = 8192;
    auto block = std::make_unique<CKCArrayTD>(n);
    unsigned state = 7u;
    for (int i = 0; i < n; i++) {
        state = state * 1103515245u + 12345u;
        const float noise = static_cast<float>(state >> 16) / 65536.0f - 0.5f;
        const double phase = 2 * M_PI * (1e5 + 20.0 * i) * i / fs;
        block->GetData()[i] = CKComplex(float(0.3 * std::cos(phase)) + noise, float(0.3 * std::sin(phase)));
    }
    block->SetSampleRate(fs);
    for (const auto& [rows, columns] : { std::pair { 50, 300 }, std::pair { 7, 5000 }, std::pair { 31, 97 } }) {
        CWPlotSpgmSettings settings;
        settings.powerScaleMin = -60.0f;
        settings.powerScaleMax = -10.0f;
        CWPlotSpgm model;
        model.SetNumPoints(rows, columns);
        model.Compute(settings, *block);
        model.DrawSpgm();
        CKAltTDSpgm& spgm = model.GetSpgm();
        ASSERT_EQ(spgm.GetNumTimePoints(), rows);
        CWBitmap reference;
        reference.SetSize(columns, rows);
        std::vector<float> dBm(columns);
        for (int r = 0; r < rows; r++) {
            CKArrayMath::LogMagdBm(spgm.GetRowPtr(r), dBm.data(), columns, -200.0f);
            reference.SetRow(r, dBm.data(), columns, -10.0f, -60.0f, &model.colorMap);
        }
        ASSERT_EQ(model.image.pixels, reference.pixels) << rows << " x " << columns;
        // The picture is no flat field: the rows differ in many colours.
        EXPECT_GT(std::set<std::uint32_t>(model.image.pixels.begin(), model.image.pixels.end()).size(), 30u);
    }
}
