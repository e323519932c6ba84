/*
 * These tests cover how CWPlotSpgmSettings turns stored settings and a sample block into a
 * CWSpgmRequest through Resolve. The request gives the RBW, time range, frequency limits, half
 * window, input length and first sample to use. Automatic values go into the request only, and are
 * stored by a later StoreUsed. Manual values that cannot be used are corrected in the settings
 * themselves during Resolve. CalcInputDataPoints is tested alone for the window and input sizes.
 * An RBW too large for any window makes Resolve throw the CKError that CatchError reads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "dsp/CKDSPWindow.h"
#include "plotting/CWPlotSpgmSettings.h"
#include "tests/support/CKCatchError.h"

namespace {

// At 1 MHz the 10000 samples span 10 ms, and 100 rows leave 99 steps between row centres.
constexpr double fs = 1e6;
constexpr int numPoints = 10000;
constexpr int rows = 100;
const double notANumber = std::numeric_limits<double>::quiet_NaN();

std::unique_ptr<CKCArrayTD> Block(bool complex = true, double span = 0.0)
{
    auto block = std::make_unique<CKCArrayTD>(numPoints);
    block->SetSampleRate(fs);
    block->SetIsComplex(complex);
    block->SetSpan(span);
    return block;
}

} // namespace

// The window's points come from the shape and RBW. An even count of 184 gives half 92 and a window
// of 2 × 92 + 1 = 185, while an odd 101 gives half 50 and keeps 101. The step is timeRange × fs /
// (rows - 1): 1e-3 × 1e6 / 100 = 10. n is (rows - 1) × step + window, so 100 × 10 + 185 = 1185. At
// 10.4, a step of 10 covers only 1000 of the 1040 samples, so 11 is used.
TEST(CWPlotSpgmSettingsTest, CalcInputDataPoints)
{
    struct Case {
        double rbw;
        double timeRange;
        int shape;
        int rows;
        int half;
        int n;
    } cases[] = {
        // Gaussian -70 dB, 184 points (even): half 92, window 185; step 10.
        { 1e4, 1e-3, DSPWINDOW_GAUSSIAN_70DB, 101, 92, 100 * 10 + 185 },
        // Rectangular, 101 points (odd): half 50.
        { 0.886e6 / 101, 1e-3, DSPWINDOW_RECTANGULAR, 101, 50, 100 * 10 + 101 },
        // 10.4 samples per row: step 10 leaves the range short, one more each.
        { 1e4, 1.04e-3, DSPWINDOW_GAUSSIAN_70DB, 101, 92, 100 * 11 + 185 },
        // 10.6 rounds to 11, which covers the range.
        { 1e4, 1.06e-3, DSPWINDOW_GAUSSIAN_70DB, 101, 92, 100 * 11 + 185 },
        // One row: the window alone.
        { 1e4, 1e-3, DSPWINDOW_GAUSSIAN_70DB, 1, 92, 185 },
        // A window shorter than 2 samples: nothing.
        { 2e6, 1e-3, DSPWINDOW_GAUSSIAN_70DB, 101, 0, 0 },
    };
    for (const Case& c : cases) {
        // Both outputs start at -1, so the expectations show that each case writes them, including
        // the empty result of the last case.
        int half = -1;
        int n = -1;
        CWPlotSpgmSettings::CalcInputDataPoints(fs, c.rbw, c.timeRange, c.shape, c.rows, half, n);
        EXPECT_EQ(half, c.half) << c.rbw << " " << c.timeRange << " " << c.rows;
        EXPECT_EQ(n, c.n) << c.rbw << " " << c.timeRange << " " << c.rows;
    }
}

TEST(CWPlotSpgmSettingsTest, AutomaticValues)
{
    CWPlotSpgmSettings settings;
    const CWSpgmRequest used = settings.Resolve(*Block(), rows);
    // RBW fs / 400 is 2500 Hz, and the time range is the whole 10 ms block. 10000 samples over 99
    // steps is 101.01 per row. A step of 101 covers 9999 < 10000, hence 102, and n = 99 × 102 +
    // 737 = 10835. firstSample -368 centres the first window on sample 0.
    EXPECT_EQ(used.rbw, fs / 400);
    EXPECT_EQ(used.timeRange, numPoints / fs);
    EXPECT_EQ(used.startFreq, -fs / 2);
    EXPECT_EQ(used.stopFreq, fs / 2);
    // 736 points at fs / 400 (even): half 368; 101.01 samples per row give
    // step 101, one short, so 102 per row.
    EXPECT_EQ(used.halfWindow, 368);
    EXPECT_EQ(used.numInputPoints, 99 * 102 + 737);
    EXPECT_EQ(used.firstSample, -368);
    // The automatic values are stored only once used.
    EXPECT_EQ(settings.rbw, 100000);
    settings.StoreUsed(used);
    EXPECT_EQ(settings.rbw, fs / 400);
    EXPECT_EQ(settings.timeRange, numPoints / fs);
    EXPECT_EQ(settings.startFreq, -fs / 2);

    // A start time of 2 ms at 1 MHz is sample 2000, and the first window begins 368 before it.
    settings.startTime = 2e-3;
    EXPECT_EQ(settings.Resolve(*Block(), rows).firstSample, 2000 - 368);
}

// A real block with a span runs from 0 to the span, and a complex one from -span/2 to +span/2.
// Manual limits that are reversed, equal, NaN or infinite fall back to the full band of ±fs/2.
TEST(CWPlotSpgmSettingsTest, FrequencyLimits)
{
    struct Case {
        bool complex;
        double span;
        bool autoFreq;
        double start, stop;
        double wantStart, wantStop;
    } cases[] = {
        { false, 0.0, true, 0, 0, 0.0, fs / 2 },
        { false, 2e5, true, 0, 0, 0.0, 2e5 },
        { true, 2e5, true, 0, 0, -1e5, 1e5 },
        { true, 0.0, true, 0, 0, -fs / 2, fs / 2 },
        { true, 0.0, false, 1e3, 2e3, 1e3, 2e3 },
        { true, 0.0, false, 2e3, 1e3, -fs / 2, fs / 2 },
        { true, 0.0, false, 1e3, 1e3, -fs / 2, fs / 2 },
        { true, 0.0, false, notANumber, 1e3, -fs / 2, fs / 2 },
        // Limits at infinity ("-inf", "1e999" in a file) are corrected like crossed ones.
        { true, 0.0, false, -INFINITY, INFINITY, -fs / 2, fs / 2 },
        { true, 0.0, false, -1e3, INFINITY, -fs / 2, fs / 2 },
        { true, 0.0, false, -INFINITY, 1e3, -fs / 2, fs / 2 },
    };
    for (const Case& c : cases) {
        CWPlotSpgmSettings settings;
        settings.autoFreq = c.autoFreq;
        settings.startFreq = c.start;
        settings.stopFreq = c.stop;
        const CWSpgmRequest used = settings.Resolve(*Block(c.complex, c.span), rows);
        EXPECT_EQ(used.startFreq, c.wantStart) << c.complex << " " << c.span << " " << c.start;
        EXPECT_EQ(used.stopFreq, c.wantStop) << c.complex << " " << c.span << " " << c.start;
        // A manual limit that had to be corrected is written back into the settings by Resolve
        // itself.
        if (!c.autoFreq) { // manual corrections are stored at once
            EXPECT_EQ(settings.stopFreq, c.wantStop);
        }
    }
}

// Each row gives manual inputs and what both the settings and the request end with. An RBW of fs/N
// (100 Hz), or NaN, falls back to fs / 400. A time of 0, one beyond the 10 ms block, or 99 µs (99
// samples for 99 steps) becomes the whole block. 100 µs is kept. A power range under 1 dB,
// reversed, NaN or infinite becomes -100 .. 0.
TEST(CWPlotSpgmSettingsTest, CorrectionsOfManualValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        double rbw;
        double timeRange;
        float powerMin, powerMax;
        double wantRBW;
        double wantTimeRange;
        float wantMin, wantMax;
    } cases[] = {
        { 101, 5e-3, -50, -48.9f, 101, 5e-3, -50, -48.9f },        // all in range
        { fs / numPoints, 5e-3, -50, -40, fs / 400, 5e-3, -50, -40 }, // RBW at fs / N
        { notANumber, 5e-3, -50, -40, fs / 400, 5e-3, -50, -40 },
        { 101, 0.0, -50, -40, 101, 1e-2, -50, -40 },                 // a zero-time zoom: the whole block
        { 101, 99e-6, -50, -40, 101, 1e-2, -50, -40 },               // under one sample per row
        { 101, 1e-4, -50, -40, 101, 1e-4, -50, -40 },
        { 101, 2e-2, -50, -40, 101, 1e-2, -50, -40 },                // beyond the block
        { 101, 5e-3, -50, -49.5f, 101, 5e-3, -100, 0 },             // under 1 dB
        { 101, 5e-3, -10, -20, 101, 5e-3, -100, 0 },
        { 101, 5e-3, std::nanf(""), 0, 101, 5e-3, -100, 0 },
        { 101, 5e-3, -inf, 0, 101, 5e-3, -100, 0 },
        { 101, 5e-3, -50, inf, 101, 5e-3, -100, 0 },
    };
    for (const Case& c : cases) {
        CWPlotSpgmSettings settings;
        settings.autoRBW = false;
        settings.autoTimeRange = false;
        settings.rbw = c.rbw;
        settings.timeRange = c.timeRange;
        settings.powerScaleMin = c.powerMin;
        settings.powerScaleMax = c.powerMax;
        const CWSpgmRequest used = settings.Resolve(*Block(), rows);
        EXPECT_EQ(settings.rbw, c.wantRBW) << c.rbw;
        EXPECT_EQ(used.rbw, c.wantRBW) << c.rbw;
        EXPECT_EQ(settings.timeRange, c.wantTimeRange) << c.timeRange;
        EXPECT_EQ(used.timeRange, c.wantTimeRange) << c.timeRange;
        EXPECT_EQ(settings.powerScaleMin, c.wantMin) << c.powerMin << " " << c.powerMax;
        EXPECT_EQ(settings.powerScaleMax, c.wantMax) << c.powerMin << " " << c.powerMax;
    }
}

TEST(CWPlotSpgmSettingsTest, RBWTooLarge)
{
    CWPlotSpgmSettings settings;
    settings.autoRBW = false;
    settings.rbw = 2e6; // a window of 1 sample
    EXPECT_EQ(CatchError([&] { settings.Resolve(*Block(), rows); }).GetMessageUTF8(),
        "RBW too large. Please select a smaller value.");
}
