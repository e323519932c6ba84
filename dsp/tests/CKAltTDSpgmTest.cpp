/*
 * Checks the CKAltTDSpgm spectrogram and its CKAltTDSpgmArray output grid with GoogleTest. Each
 * spectrogram test follows the same order: SetParameters, then SetInputData or LendInputData, then
 * Compute, then the getters or GetRowPtr cells. Refusals are caught with CatchError and compared
 * by message and by call stack, one "Class::Method\n" line per frame. The array tests fill cells
 * by hand and look them up by time and frequency through GetValue.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/CKComplex.h"
#include "core/CKError.h"
#include "dsp/CKAltTDSpgm.h"
#include "dsp/CKAltTDSpgmArray.h"
#include "dsp/CKDSPWindow.h"
#include "dsp/tests/CKSpectrumTestSupport.h"
#include "tests/support/CKCatchError.h"

namespace {

// Sample i holds i + 0j, so a row's first input sample can be recognised.
std::vector<CKComplex> Ramp(int n)
{
    // The ramp makes each window's DC cell the windowed mean of its own samples, which tells the
    // rows apart.
    std::vector<CKComplex> x(n);
    for (int i = 0; i < n; i++)
        x[i] = CKComplex(static_cast<float>(i), 0.0f);
    return x;
}

} // namespace

TEST(CKAltTDSpgmTest, SizesAndRowTimesOfTheWorkedExample)
{
    const std::vector<CKComplex> x = Ramp(1000);
    CKAltTDSpgm spgm;
    spgm.SetDSPWindowShape(DSPWINDOW_GAUSSIAN_70DB);
    // Arguments as the tests use them: the row mode, the desired row count, the column count, the
    // frequency limits, the time span and the RBW. Here 64 columns span -100 kHz to +100 kHz and
    // the RBW is 10 kHz.
    spgm.SetParameters(true, 2000, 64, -1e5, 1e5, 1e-3, 1e4);
    spgm.SetInputData(x.data(), 1000, 1e6, 0.5, 2.4e9);
    spgm.Compute();
    EXPECT_EQ(spgm.GetWindowLength(), 185); // d = 184 is even
    EXPECT_NEAR(spgm.GetActualRBW(), 9940.5, 0.05);
    EXPECT_DOUBLE_EQ(spgm.GetTimeResolution(), 185 / 1e6 * 0.24);
    // With the first argument true, a row falls on every sample. Only 1000 - 185 + 1 = 816 windows
    // fit, fewer than the 2000 asked for.
    EXPECT_EQ(spgm.GetNumTimePoints(), 816);
    EXPECT_EQ(spgm.GetNumFreqPoints(), 64);
    // Each row's time is the time of its window's centre sample. The first window is centred on
    // sample 92 = (185 - 1) / 2, so it lies 92 us after the 0.5 s start.
    EXPECT_DOUBLE_EQ(spgm.GetStartTime(), 0.5 + 92 / 1e6);
    EXPECT_DOUBLE_EQ(spgm.GetStopTime(), 0.5 + 92 / 1e6 + 815 / 1e6);
    EXPECT_EQ(spgm.GetStartFreq(), -1e5);
    EXPECT_EQ(spgm.GetStopFreq(), 1e5);
    EXPECT_EQ(spgm.GetCenterFreq(), 2.4e9);
    CKDSPWindow window;
    window.SetShape(DSPWINDOW_GAUSSIAN_70DB);
    window.SetNumPoints(185);
    window.Make();
    // The spectrogram keeps the value at the middle of its window, so it must equal sample 92 of a
    // 185-point window built alone with the same shape.
    EXPECT_EQ(spgm.GetWindowCenterValue(), window.GetValue(92));

    // The last row uses input points 815 .. 999: its DC cell is their windowed mean.
    double mean = 0.0;
    for (int i = 0; i < 185; i++)
        mean += (815 + i) * static_cast<double>(window.GetValue(i));
    mean /= 185;
    // A single column with both limits at 0 Hz reads only the DC cell. The row count stays 816, so
    // row 815 is the last window.
    spgm.SetParameters(true, 2000, 1, 0.0, 0.0, 1e-3, 1e4);
    spgm.Compute();
    EXPECT_NEAR(spgm.GetRowPtr(815)[0].re, mean, 1e-4 * mean);
}

TEST(CKAltTDSpgmTest, WholeInputWindowIsShortenedToOddLength)
{
    // fs 1 MHz, 10 kHz, shape 7: d = 184 equals n, so f = 183 and two rows fit.
    const std::vector<CKComplex> x = Ramp(184);
    CKAltTDSpgm spgm;
    spgm.SetParameters(true, 10, 8, -1e5, 1e5, 1e-3, 1e4);
    spgm.SetInputData(x.data(), 184, 1e6, 0.0, 0.0);
    spgm.Compute();
    // 184 - 183 + 1 = 2 windows fit the input.
    EXPECT_EQ(spgm.GetWindowLength(), 183);
    EXPECT_EQ(spgm.GetNumTimePoints(), 2);
}

TEST(CKAltTDSpgmTest, RowsEveryTimeStepUpToTheDesiredCount)
{
    // 101 rows over 1 ms at 1 MHz: a row every 10 samples.
    const std::vector<CKComplex> x = Ramp(2000);
    CKAltTDSpgm spgm;
    spgm.SetParameters(false, 101, 16, -1e5, 1e5, 1e-3, 1e4);
    spgm.SetInputData(x.data(), 2000, 1e6, 0.0, 0.0);
    spgm.Compute();
    // 1 ms at 1 MHz is 1000 samples, spread over 101 - 1 = 100 gaps: 1000 / 100 = 10 samples per
    // row.
    EXPECT_EQ(spgm.GetTimeStepIncrement(), 10);
    EXPECT_EQ(spgm.GetNumTimePoints(), 101);
    EXPECT_DOUBLE_EQ(spgm.GetStopTime() - spgm.GetStartTime(), 100 * 10 / 1e6);
}

TEST(CKAltTDSpgmTest, UnitToneOnAColumnHasUnitMagnitude)
{
    auto block = ToneBlock(4000, 1e6, 2e5);
    CKAltTDSpgm spgm;
    // Columns -500 kHz .. +500 kHz in 1 kHz steps: 200 kHz is column 700.
    spgm.SetParameters(false, 50, 1001, -5e5, 5e5, 3e-3, 5e3);
    spgm.SetInputData(block.get());
    spgm.Compute();
    for (int row = 0; row < spgm.GetNumTimePoints(); row++) {
        const CKComplex cell = spgm.GetRowPtr(row)[700];
        // A unit tone that falls exactly on a column reads magnitude 1 in every row, so the cells
        // come out scaled by the window's sum.
        EXPECT_NEAR(std::sqrt(cell.MagSqr()), 1.0, 1e-5);
    }
}

TEST(CKAltTDSpgmTest, RefusedSettings)
{
    const std::vector<CKComplex> x = Ramp(100);
    CKAltTDSpgm spgm;
    // With no input set, Compute refuses before it checks any parameter.
    EXPECT_EQ(CatchError([&] { spgm.Compute(); }).GetMessageUTF8(), "Null pointer to input data.");
    spgm.SetInputData(x.data(), 100, 1e6, 0.0, 0.0);
    struct Case {
        double rbw;
        int columns;
        const char* message;
    };
    const Case cases[] = {
        { 0.0, 8, "The resolution bandwidth is <= 0.\nPlease set it to a positive value." },
        { 1e4, 0, "The number of frequency points is <= 0.\nPlease set it to a positive value." },
        { 2e6, 8, "Resolution bandwidth too large." },
        { 1e3, 8, "Resolution bandwidth too small for the number of input data points." },
    };
    for (const Case& c : cases) {
        // Each case changes only the RBW or the column count, so every refusal comes from that one
        // setting. At 1 MHz, 2 MHz is more than the band; 1 kHz needs a window longer than the 100
        // samples.
        spgm.SetParameters(true, 100, c.columns, -1e5, 1e5, 1e-4, c.rbw);
        CKError e = CatchError([&] { spgm.Compute(); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        EXPECT_EQ(e.GetCallStack(), "CKAltTDSpgm::Compute\n");
    }
    CKError e = CatchError([&] { spgm.SetInputData(x.data(), 100, 0.0, 0.0, 0.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid input sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKAltTDSpgm::SetInputData\n");
    EXPECT_EQ(CatchError([&] { spgm.SetInputData(nullptr); }).GetMessageUTF8(), "Null pointer to input data.");
    EXPECT_EQ(CatchError([&] { spgm.SetDSPWindowShape(9); }).GetCallStack(),
        "CKDSPWindow::SetShape\nCKAltTDSpgm::SetDSPWindowShape\n");
}

TEST(CKAltTDSpgmTest, CalcTimeStepIncrement)
{
    EXPECT_EQ(CKAltTDSpgm::CalcTimeStepIncrement(101, 1e-3, 1e6), 10);
    EXPECT_EQ(CKAltTDSpgm::CalcTimeStepIncrement(1, 1e-3, 1e6), 1);
    // 1e-6 s at 1 MHz over 100 gaps gives a step of 0.01 samples, which is raised to the least
    // step of 1.
    EXPECT_EQ(CKAltTDSpgm::CalcTimeStepIncrement(101, 1e-6, 1e6), 1);
    EXPECT_EQ(CKAltTDSpgm::CalcTimeStepIncrement(3, 5e-6, 1e6), 3); // 2.5 rounds away from zero
    EXPECT_EQ(CatchError([] { CKAltTDSpgm::CalcTimeStepIncrement(0, 1e-3, 1e6); }).GetMessageUTF8(),
        "Invalid desired number of plot points.");
    EXPECT_EQ(CatchError([] { CKAltTDSpgm::CalcTimeStepIncrement(10, 0.0, 1e6); }).GetMessageUTF8(),
        "Invalid time range.");
    CKError e = CatchError([] { CKAltTDSpgm::CalcTimeStepIncrement(10, 1e-3, 0.0); });
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid sample rate.");
    EXPECT_EQ(e.GetCallStack(), "CKAltTDSpgm::CalcTimeStepIncrement\n");
}

TEST(CKAltTDSpgmArrayTest, GetValueFindsTheNearestCell)
{
    CKAltTDSpgmArray array;
    EXPECT_EQ(CatchError([&] {
        double t, f;
        // Before SetSize the array holds no cells, so the lookup refuses even when asked to clamp.
        array.GetValue(0.0, 0.0, t, f, true);
    }).GetMessageUTF8(),
        "NULL pointer to output array.");
    array.SetSize(3, 5);
    array.SetTimeRange(1.0, 2.0); // rows every 0.5 s
    array.SetFreqRange(-100.0, 100.0); // columns every 50 Hz
    array.GetRowPtr(2)[4] = CKComplex(7.0f, 8.0f);
    array.GetRowPtr(1)[1] = CKComplex(3.0f, 0.0f);
    double cellTime = 0.0, cellFreq = 0.0;
    // Row (1.3 - 1.0) / 0.5 = 0.6 rounds to 1, giving time 1.5. Column (-40 + 100) / 50 = 1.2
    // rounds to 1, giving -50 Hz. The chosen cell's own time and frequency come back through the
    // reference arguments.
    EXPECT_EQ(array.GetValue(1.3, -40.0, cellTime, cellFreq, false).re, 3.0f);
    EXPECT_EQ(cellTime, 1.5);
    EXPECT_EQ(cellFreq, -50.0);
    // Beyond the last row and column: the edge cell with clamp, an error without.
    EXPECT_EQ(array.GetValue(9.0, 500.0, cellTime, cellFreq, true).im, 8.0f);
    EXPECT_EQ(cellTime, 2.0);
    EXPECT_EQ(cellFreq, 100.0);
    CKError e = CatchError([&] { array.GetValue(9.0, 0.0, cellTime, cellFreq, false); });
    EXPECT_EQ(e.GetMessageUTF8(), "Desired time out of the range of available values.");
    EXPECT_EQ(e.GetCallStack(), "CKAltTDSpgmArray::GetValue\n");
    EXPECT_EQ(CatchError([&] { array.GetValue(1.0, -200.0, cellTime, cellFreq, false); }).GetMessageUTF8(),
        "Desired frequency out of the range of available values.");
}

TEST(CKAltTDSpgmArrayTest, SingleRowAndColumnAndSizes)
{
    CKAltTDSpgmArray array;
    array.SetSize(1, 1);
    array.SetTimeRange(4.0, 4.0);
    array.SetFreqRange(10.0, 10.0);
    array.GetRowPtr(0)[0] = CKComplex(5.0f, 0.0f);
    double cellTime = 0.0, cellFreq = 0.0;
    // One row or column has step 0: it is the nearest cell for any time or frequency.
    EXPECT_EQ(array.GetValue(123.0, -9.0, cellTime, cellFreq, false).re, 5.0f);
    EXPECT_EQ(cellTime, 4.0);
    EXPECT_EQ(cellFreq, 10.0);

    array.SetSize(1, 1); // same counts: the cells stay
    EXPECT_EQ(array.GetRowPtr(0)[0].re, 5.0f);
    array.SetSize(2, 1);
    // New counts give a fresh grid: the cell written earlier now reads zero.
    EXPECT_EQ(array.GetRowPtr(0)[0].re, 0.0f);
    EXPECT_EQ(CatchError([&] { array.GetRowPtr(2); }).GetMessageUTF8(), "Invalid row index.");
    EXPECT_EQ(CatchError([&] { array.SetSize(0, 1); }).GetMessageUTF8(), "Invalid number of time domain points.");
    EXPECT_EQ(CatchError([&] { array.SetSize(1, 0); }).GetMessageUTF8(),
        "Invalid number of frequency domain points.");
    // Both refused SetSize calls leave the array at the 2 x 1 size set before them.
    EXPECT_EQ(array.GetNumTimePoints(), 2);
}

// A lent input of samples with zeros around them (not stored) gives the
// cells of the same input copied with its zeros: rows wholly inside the
// samples, rows that straddle either end and rows of zeros alone. A lent
// part that does not fit the input is refused.
TEST(CKAltTDSpgmTest, LentSamplesWithZerosAroundGiveTheCellsOfThePaddedInput)
{
    const std::vector<CKComplex> x = Ramp(1000);
    struct Case {
        int n, first, count;
    };
    const Case cases[] = { { 1000, 0, 1000 }, { 1400, 200, 1000 }, { 1400, 0, 600 }, { 1400, 900, 300 },
        { 1400, 0, 0 } };
    for (const Case& c : cases) {
        std::vector<CKComplex> padded(c.n);
        // The copied input places the first count ramp samples at index first inside n points,
        // with zeros everywhere else. With count 0 it is zeros alone.
        std::copy(x.begin(), x.begin() + c.count, padded.begin() + c.first);
        CKAltTDSpgm copied, lent;
        for (CKAltTDSpgm* spgm : { &copied, &lent })
            spgm->SetParameters(false, 40, 101, -2e5, 3e5, 1.3e-3, 2e4);
        copied.SetInputData(padded.data(), c.n, 1e6, 0.5, 2.4e9);
        // Only count samples are lent, to sit at index first within a virtual input of n points.
        // The zeros around them are implied, not stored.
        lent.LendInputData(x.data(), c.n, c.first, c.count, 1e6, 0.5, 2.4e9);
        copied.Compute();
        lent.Compute();
        ASSERT_EQ(lent.GetNumTimePoints(), copied.GetNumTimePoints());
        for (int i = 0; i < copied.GetNumTimePoints(); i++)
            for (int k = 0; k < 101; k++) {
                // The cells are compared exactly, not within a tolerance: the lent path must give
                // the same floats as the padded copy.
                ASSERT_EQ(lent.GetRowPtr(i)[k].re, copied.GetRowPtr(i)[k].re) << c.first << " " << i << " " << k;
                ASSERT_EQ(lent.GetRowPtr(i)[k].im, copied.GetRowPtr(i)[k].im) << c.first << " " << i << " " << k;
            }
    }
    CKAltTDSpgm spgm;
    // The refused cases run past the end (1 + 1000 > 1000), start before index 0, or have a
    // negative count.
    for (const Case& c : { Case { 1000, 1, 1000 }, Case { 1000, -1, 10 }, Case { 1000, 0, -1 } }) {
        const CKError e = CatchError([&] { spgm.LendInputData(x.data(), c.n, c.first, c.count, 1e6, 0.0, 0.0); });
        EXPECT_EQ(e.GetMessageUTF8(), "Invalid number of input points.");
        EXPECT_EQ(e.GetCallStack(), "CKAltTDSpgm::LendInputData\n");
    }
}
