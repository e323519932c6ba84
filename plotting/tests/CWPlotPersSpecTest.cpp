/*
 * Tests CWPlotPersSpec, the model that turns a time block into spectra and adds them into a
 * CWPersBitmap. Compute corrects the settings in place (number of spectra, RBW, power range),
 * fills in the frequencies and RBW it used, then adds the block's spectra to the bitmap.
 * AddASpectrum refuses spectra that do not fit the bitmap's width. ResetPlot clears what has built
 * up. SetSize fixes the bitmap's columns and rows, which map frequency and power.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "core/CKFArrayFD.h"
#include "dsp/tests/CKSpectrumTestSupport.h"
#include "plotting/CWPlotPersSpec.h"
#include "plotting/CWPlotPersSpecSettings.h"
#include "tests/support/CKCatchError.h"

namespace {

// With a 1 MHz sample rate the computed band runs from -500 kHz to +500 kHz.
constexpr double fs = 1e6;

// A unit tone (10 dBm) at 100 kHz with its centre frequency.
std::unique_ptr<CKCArrayTD> Tone()
{
    // 20000 samples carry a tone at +100 kHz, with the centre frequency set to 915 MHz.
    auto block = ToneBlock(20000, fs, 100e3);
    block->SetCenterFreq(915e6);
    return block;
}

} // namespace

TEST(CWPlotPersSpecTest, RefusedSpectra)
{
    CWPlotPersSpec model;
    // 11 columns by 5 rows, so a 10-point spectrum is too narrow.
    model.SetSize(11, 5);
    CKFArrayFD empty;
    CKFArrayFD narrow;
    narrow.SetSize(10);
    struct Case {
        const CKFArrayFD* spectrum;
        const char* message;
    } cases[] = {
        { nullptr, "Null pointer to spectrum." },
        { &empty, "Null pointer to spectrum data." },
        { &narrow, "The number of spectrum points does not match the bitmap width." },
    };
    for (const Case& c : cases) {
        const CKError e = CatchError([&] { model.AddASpectrum(c.spectrum); });
        EXPECT_EQ(e.GetMessageUTF8(), c.message);
        // Each refusal is raised inside AddASpectrum itself, so the call stack holds only that one
        // name.
        EXPECT_EQ(e.GetCallStack(), "CWPlotPersSpec::AddASpectrum\n");
    }
    // A width of 0 is ignored and the earlier 11 columns stay.
    model.SetSize(0, 5); // ignored
    EXPECT_EQ(model.GetBitmap().GetWidth(), 11);
}

// Every spectrum of the block lands in the image: the tone's column reaches
// 10 dBm; a second block adds to the first.
TEST(CWPlotPersSpecTest, BlocksAccumulate)
{
    auto block = Tone();
    CWPlotPersSpecSettings settings;
    settings.powerScaleMin = -200.0f;
    settings.powerScaleMax = 20.0f;
    settings.persistenceType = 0;
    CWPlotPersSpec model;
    // 201 columns span 1 MHz in 200 steps of 5 kHz, and 221 rows span -200 to +20 dBm in steps of
    // 1 dB.
    model.SetSize(201, 221); // 5 kHz per column, 1 dB per row
    model.Compute(settings, *block);
    ASSERT_TRUE(model.drawn);
    EXPECT_EQ(settings.startFreq, -fs / 2);
    EXPECT_EQ(settings.stopFreq, fs / 2);
    EXPECT_EQ(model.startFreq, -fs / 2);
    // 1 MHz / 400 = 2500 Hz is the automatic RBW both fields report.
    EXPECT_EQ(settings.actualRBW, fs / 400);
    EXPECT_EQ(settings.rbw, fs / 400);
    EXPECT_EQ(settings.centerFreq, 915e6);
    CWPersBitmap& bitmap = model.GetBitmap();
    // Column 120 is -500 kHz + 120 × 5 kHz = +100 kHz, the tone, and row 210 is -200 + 210 = 10
    // dBm.
    EXPECT_EQ(bitmap.GetTraceHigh(120), 210); // 10 dBm
    // The persistence buffer is row-major: index = row × 201 + column.
    const float once = bitmap.GetPersistence()[210 * 201 + 120];
    // A hit at this cell should add more than 1.6, so 16 spectra give more than 25.6.
    EXPECT_GT(once, 16 * 1.6f); // 16 hits
    model.Compute(settings, *block);
    EXPECT_GT(bitmap.GetPersistence()[210 * 201 + 120], once);

    model.ResetPlot();
    EXPECT_FALSE(model.drawn);
    EXPECT_EQ(bitmap.GetPersistence()[210 * 201 + 120], 0.0f);
    // After the reset startFreq holds -1e6, not the -fs/2 the last computation set.
    EXPECT_EQ(model.startFreq, -1e6);
}

TEST(CWPlotPersSpecTest, CorrectionsOfTheSettings)
{
    auto block = Tone();
    // Zero, negative and oversized counts are clamped into 1..maxNumSpectra. A manual RBW of 0
    // turns auto RBW on, and a power range narrower than 1 dB or with a NaN limit falls back to
    // -100..0.
    struct Case {
        int numSpectra;
        bool autoRBW;
        double rbw;
        float powerMin, powerMax;
        int wantSpectra;
        bool wantAutoRBW;
        float wantMin, wantMax;
    } cases[] = {
        { 16, false, 5000, -90, -10, 16, false, -90, -10 },
        { 0, true, 0, -90, -10, 1, true, -90, -10 },
        { -3, true, 0, -90, -10, 1, true, -90, -10 },
        { 1 << 30, true, 0, -90, -10, CWPlotPersSpecSettings::maxNumSpectra, true, -90, -10 },
        { 16, false, 0, -90, -10, 16, true, -90, -10 },      // a manual RBW of 0: automatic
        { 16, true, 0, -50, -49.5f, 16, true, -100, 0 },     // under 1 dB
        { 16, true, 0, std::numeric_limits<float>::quiet_NaN(), 0, 16, true, -100, 0 },
    };
    for (const Case& c : cases) {
        CWPlotPersSpecSettings settings;
        settings.numSpectra = c.numSpectra;
        settings.autoRBW = c.autoRBW;
        settings.rbw = c.rbw;
        settings.powerScaleMin = c.powerMin;
        settings.powerScaleMax = c.powerMax;
        CWPlotPersSpec model;
        model.Compute(settings, *block);
        EXPECT_EQ(settings.numSpectra, c.wantSpectra) << c.numSpectra;
        EXPECT_EQ(settings.autoRBW, c.wantAutoRBW) << c.rbw;
        EXPECT_EQ(settings.powerScaleMin, c.wantMin) << c.powerMin;
        EXPECT_EQ(settings.powerScaleMax, c.wantMax) << c.powerMax;
        // The model keeps its own copy of the corrected lower power limit.
        EXPECT_EQ(model.powerMin, c.wantMin);
        if (!c.wantAutoRBW) {
            EXPECT_EQ(settings.actualRBW, c.rbw);
        }
    }
}

TEST(CWPlotPersSpecTest, PersistenceTypeAndOverlayReachTheBitmap)
{
    auto block = Tone();
    CWPlotPersSpecSettings settings;
    CWPlotPersSpec model;
    // The decay grows with the type, from none at 0 to 1/6 at 3, so higher types fade faster.
    const float decays[] = { 0.0f, 1.0f / 35.0f, 1.0f / 15.0f, 1.0f / 6.0f };
    for (int type = 0; type < 4; type++) {
        settings.persistenceType = type;
        model.Compute(settings, *block);
        EXPECT_EQ(model.GetBitmap().decay, decays[type]);
    }
    settings.overlaySpectrum = false;
    model.Compute(settings, *block);
    EXPECT_FALSE(model.GetBitmap().overlay);
}
