/*
 * Tests how the sample-rate manager's settings record is saved to and recalled from a settings
 * file in a temporary directory. Each fixture test points its own settings object at a file there,
 * then either saves and compares the file's bytes or writes raw text, recalls it and compares the
 * record with the expected one. Keys are the caller's prefix, then "SampleRateMgr:", then a label,
 * one per line after the file's header.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/CKAppSettings.h"
#include "dsp/CKSampleRateMgrSettings.h"
#include "tests/support/CKTempDir.h"

namespace {

// Each test gets a fresh temporary directory, so files never carry over from one test to the next.
class CKSampleRateMgrSettingsTest : public ::testing::Test
{
protected:
    // Points the settings object at the file before any test body runs, so every save and recall
    // goes through that file.
    CKSampleRateMgrSettingsTest() { settings.SetFileName(dir.File("settings.config")); }

    CKTempDir dir;
    CKAppSettings settings;
};

// Sets each field the save test lists to a value away from its default, so a round trip that
// dropped or swapped a field would show.
CKSampleRateMgrSettings NonDefault()
{
    CKSampleRateMgrSettings s;
    s.doFreqShiftFirst = true;
    s.interpolationOn = true;
    s.interpolationRate = 6;
    s.decimationOn = true;
    s.decimationRate = 4;
    s.arbResampleOn = true;
    s.arbResampleOutputRate = 30.72e6;
    s.freqShiftOn = true;
    s.freqShiftValue = -1.25e6;
    s.timeShiftOn = true;
    s.timeDelay = 1.5e-6;
    s.phaseAdjustOn = true;
    s.phaseDeg = 45.5f;
    s.filterOn = true;
    s.filterType = 24;
    s.gainAdjustOn = true;
    s.gainDB = -3.25f;
    s.noiseOn = true;
    s.noiseLevel = -120.5f;
    s.samplesLimitOn = true;
    s.maxSamples = 65536;
    return s;
}

TEST_F(CKSampleRateMgrSettingsTest, SavesEveryKeyInOrder)
{
    // Empties the contents first, so the file holds only the header and the keys written here.
    settings.ResetContents();
    NonDefault().SaveSettings(&settings, L"Rcvr:0:");
    // Booleans are written as 1, integers plainly, and floating values in exponent form with six
    // decimals, e.g. 30.72e6 as 3.072000e+07; the key order is fixed.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("settings.config")),
        "Settings File v1\r\n"
        "Rcvr:0:SampleRateMgr:Do freq shift first = 1\r\n"
        "Rcvr:0:SampleRateMgr:Interpolation on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Interpolation rate = 6\r\n"
        "Rcvr:0:SampleRateMgr:Decimation on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Decimation rate = 4\r\n"
        "Rcvr:0:SampleRateMgr:Arb resample on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Arb resample output rate = 3.072000e+07\r\n"
        "Rcvr:0:SampleRateMgr:Freq shift on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Freq shift value = -1.250000e+06\r\n"
        "Rcvr:0:SampleRateMgr:Time shift on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Time delay = 1.500000e-06\r\n"
        "Rcvr:0:SampleRateMgr:Phase adjust on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Phase (Deg) = 4.550000e+01\r\n"
        "Rcvr:0:SampleRateMgr:Filter on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Filter type = 24\r\n"
        "Rcvr:0:SampleRateMgr:Gain adjust on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Gain (dB) = -3.250000e+00\r\n"
        "Rcvr:0:SampleRateMgr:Noise on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Noise level = -1.205000e+02\r\n"
        "Rcvr:0:SampleRateMgr:Samples limit on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Max samples = 65536\r\n");
}

// Two channels side by side recall their own values.
TEST_F(CKSampleRateMgrSettingsTest, RoundTripPerChannel)
{
    settings.ResetContents();
    const CKSampleRateMgrSettings saved = NonDefault();
    CKSampleRateMgrSettings other;
    other.filterType = 7;
    // "Xmtr:1:" and "Xmtr:11:" share the start "Xmtr:1", so the checks show keys are matched whole
    // and one channel does not pick up the other's values.
    saved.SaveSettings(&settings, L"Xmtr:1:");
    other.SaveSettings(&settings, L"Xmtr:11:");
    CKSampleRateMgrSettings recalled, recalledOther;
    recalled.RecallSettings(&settings, L"Xmtr:1:");
    recalledOther.RecallSettings(&settings, L"Xmtr:11:");
    EXPECT_EQ(recalled, saved);
    EXPECT_EQ(recalledOther, other);
}

// Only the keys present change their fields; nothing at all for a null
// settings object.
TEST_F(CKSampleRateMgrSettingsTest, PartialRecall)
{
    // The file holds a key of another channel and a maximum-samples value that is not a number;
    // neither may change the record, so maxSamples keeps its default.
    CKTempDir::WriteBytes(dir.File("settings.config"),
        "Settings File v1\r\n"
        "Rcvr:0:SampleRateMgr:Filter on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Filter type = 12\r\n"
        "Rcvr:1:SampleRateMgr:Gain (dB) = 6.0\r\n"
        "Rcvr:0:SampleRateMgr:Max samples = many\r\n");
    CKSampleRateMgrSettings recalled;
    recalled.RecallSettings(&settings, L"Rcvr:0:");
    CKSampleRateMgrSettings want;
    want.filterOn = true;
    want.filterType = 12;
    EXPECT_EQ(recalled, want);

    // With a null settings object both calls return without throwing and leave the record as it
    // was.
    recalled.RecallSettings(nullptr, L"Rcvr:0:");
    recalled.SaveSettings(nullptr, L"Rcvr:0:");
    EXPECT_EQ(recalled, want);
}

TEST(CKSampleRateMgrSettingsDefaults, NewRecord)
{
    // These defaults belong to the record itself; a new manager holds its own values, such as a
    // noise level of -90 instead of -100.
    const CKSampleRateMgrSettings s;
    EXPECT_EQ(s.interpolationRate, 1);
    EXPECT_EQ(s.decimationRate, 1);
    EXPECT_EQ(s.noiseLevel, -100.0f);
    EXPECT_EQ(s.maxSamples, 100000);
    EXPECT_EQ(s.filterType, 0);
    EXPECT_FALSE(s.doFreqShiftFirst || s.interpolationOn || s.decimationOn || s.arbResampleOn || s.freqShiftOn
        || s.timeShiftOn || s.phaseAdjustOn || s.filterOn || s.gainAdjustOn || s.noiseOn || s.samplesLimitOn);
}

} // namespace
