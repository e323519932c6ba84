/*
 * Tests the SIQ and Xdat capture readers against header and data files written into a temporary
 * folder. Each fixture's Put writes a header and its paired data file, then points the reader at
 * one of them. SIQ is named by its .siqh header; Xdat is named by its .xdat data file and finds
 * the .xhdr beside it. Tests call GetFileInfo (and ReadHeader for Xdat) before ReadData, check the
 * parsed rate, frequency, bandwidth, scale and times, and compare each refusal's exact text
 * through ErrorOf.
 */
#include <gtest/gtest.h>

#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadXdatFile.h"
#include "iqfiles/CKSIQFile.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"

using iqtest::ErrorOf;
using iqtest::Int16Pairs;
using iqtest::Wide;

namespace {

// A complete header: 16-bit little-endian IQ with DataScale 1e-4, so a raw 10000 reads as 1.0.
const std::string siqHeader = "RSASIQHT:1,0\nNumberFormat:IQ-Int16\nDataScale:0.0001\nDataEndian:Little\n"
                              "SampleRate:1000000\nCenterFrequency:2400000000\nAcqBandwidth:800000\n"
                              "TimeRefWallTime:2024-01-02T03:04:05.5\n";

struct SIQFixture : ::testing::Test
{
    CKTempDir dir;
    CKSIQFile file;
    CKIQFileInfo info;

    // base lets one fixture hold several captures. Calling Put again repoints the same reader at
    // the new pair.
    void Put(const std::string& header, const std::string& data, const std::string& base = "cap")
    {
        CKTempDir::WriteBytes(dir.File(base + ".siqh"), header);
        CKTempDir::WriteBytes(dir.File(base + ".siqd"), data);
        file.SetFileName(Wide(dir.File(base + ".siqh")).c_str());
    }
};

TEST_F(SIQFixture, ReadsTheVector)
{
    // Raw values are multiplied by DataScale 1e-4: 10000 gives 1.0 and -20000 gives -2.0. Four
    // int16 values make two samples.
    Put(siqHeader, Int16Pairs({ 10000, 0, -20000, 5 }));
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 2);
    EXPECT_EQ(info.sampleRate, 1e6);
    EXPECT_EQ(info.centerFreq, 2.4e9);
    EXPECT_EQ(info.bandwidth, 8e5);
    EXPECT_FLOAT_EQ(info.scale, 1e-4f);
    // CKDateTime lists day, month and year, then hour, minute and second. The fractional second of
    // the wall time is kept.
    EXPECT_EQ(info.captureDateTime, (CKDateTime { { 2, 1, 2024 }, { 3, 4, 5.5 } }));
    // A second ReadData on the same reader must give the same two samples and the same time again.
    for (int pass = 0; pass < 2; ++pass) {
        file.blockRead = false;
        file.ReadData();
        ASSERT_EQ(file.data->GetNumPoints(), 2);
        EXPECT_FLOAT_EQ(file.data->GetData()[0].re, 1.0f);
        EXPECT_FLOAT_EQ(file.data->GetData()[1].re, -2.0f);
        EXPECT_EQ(file.data->dateTime.time.second, 5.5);
    }
    // A new base name repoints the same reader at a one-pair capture. After GetFileInfo, its read
    // yields 1 sample whose im is 2 * 1e-4.
    Put(siqHeader, Int16Pairs({ 1, 2 }), "next");
    file.GetFileInfo(&info);
    file.ReadData();
    ASSERT_EQ(file.data->GetNumPoints(), 1);
    EXPECT_FLOAT_EQ(file.data->GetData()[0].im, 2e-4f);
}

TEST_F(SIQFixture, RefusesHeadersItCannotRead)
{
    // Removes the whole line that holds key, newline included.
    const auto without = [](const std::string& key) {
        std::string text = siqHeader;
        const size_t at = text.find(key);
        return text.erase(at, text.find('\n', at) - at + 1);
    };
    std::string int32 = siqHeader;
    int32.replace(int32.find("Int16"), 5, "Int32");
    std::string big = siqHeader;
    big.replace(big.find("Little"), 6, "Big");
    // Each header gets one valid sample pair; an empty error means GetFileInfo must succeed, as it
    // does without CenterFrequency. The two short headers leave out DataEndian and the later
    // fields, yet still reach the range checks: a DataScale of 0 and a negative SampleRate.
    const struct {
        std::string header;
        const char* error;
    } cases[] = {
        { without("RSASIQHT"), "The file designation \"RSASIQHT\" was not found in the SIQ file." },
        { int32, "The number format was not found, or was not a known format, in the SIQ file." },
        { without("DataScale"), "The parameter \"DataScale\" was not found in the SIQ file." },
        { without("SampleRate"), "The parameter \"SampleRate\" was not found in the SIQ file." },
        { big, "The SIQ file holds big-endian data (DataEndian:Big), which cannot be read." },
        { "RSASIQHT:1\nNumberFormat:IQ-Int16\nDataScale:0\nSampleRate:1\n",
          "The parameter \"DataScale\" is out of range in the SIQ file." },
        { "RSASIQHT:1\nNumberFormat:IQ-Int16\nDataScale:1\nSampleRate:-1\n",
          "The parameter \"SampleRate\" is out of range in the SIQ file." },
        { without("CenterFrequency"), "" },
    };
    for (const auto& c : cases) {
        Put(c.header, Int16Pairs({ 1, 1 }));
        EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), c.error) << c.header;
    }
    // With the data file gone, GetFileInfo fails as well, so it opens the data file and not only
    // the header.
    std::remove(dir.File("cap.siqd").c_str());
    EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), "Error opening SIQ data file.");
}

// center_frequency and acquisition_bandwidth carry unit suffixes that the reader scales to Hz.
// start_capture gives year, day of year and time of day.
const std::string xdatHeader = "<capture sample_rate=\"1e6\" scale_factor=\"1.52587890625e-05\" "
                               "center_frequency=\"2.4 GHz\" acquisition_bandwidth=\"800 kHz\" "
                               "start_capture=\"2024:032:03:04:05.5\"/><data samples=\"2\" data_encoding=\"int16\"/>";

struct XdatFixture : ::testing::Test
{
    CKTempDir dir;
    CKReadXdatFile file;
    CKIQFileInfo info;

    // Default data: two int16 pairs, (1,-1) then (0,0).
    void Put(const std::string& header, const std::string& data = Int16Pairs({ 1, -1, 0, 0 }))
    {
        CKTempDir::WriteBytes(dir.File("c.xhdr"), header);
        CKTempDir::WriteBytes(dir.File("c.xdat"), data);
        // The reader is named by the .xdat file and reaches c.xhdr through the shared base name.
        file.SetFileName(Wide(dir.File("c.xdat")).c_str());
    }
};

TEST_F(XdatFixture, ReadsTheVector)
{
    Put(xdatHeader);
    file.ReadHeader();
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 2);
    EXPECT_EQ(info.sampleRate, 1e6);
    EXPECT_EQ(info.centerFreq, 2.4e9);
    EXPECT_EQ(info.bandwidth, 8e5);
    const CKDateTime february { { 1, 2, 2024 }, { 3, 4, 5.5 } };
    EXPECT_EQ(info.captureDateTime, february);
    // start_capture alone sets both the capture time and the reference time.
    EXPECT_EQ(info.referenceDateTime, february);
    file.blockRead = true;
    // The block starts one sample before the file and asks for four. Index 1 then holds the file's
    // first sample, and the first sample's time is -1 / 1e6 s.
    file.firstSample = -1;
    file.numSamplesToRead = 4;
    file.ReadData();
    ASSERT_EQ(file.data->GetNumPoints(), 4);
    EXPECT_EQ(file.data->GetData()[1].re, 1.0f);
    EXPECT_EQ(file.data->GetData()[1].im, -1.0f);
    EXPECT_DOUBLE_EQ(file.data->GetTimeOfFirstSample(), -1e-6);
    EXPECT_EQ(file.data->dateTime, february);
}

TEST_F(XdatFixture, AttributeRules)
{
    // The three attributes every header needs; each case appends optional ones.
    const std::string base = "sample_rate=\"1e6\" scale_factor=\"1e-5\" samples=\"2\" ";
    // span takes precedence over acquisition_bandwidth, and without span every case reads a
    // bandwidth of 1e6. A center frequency without a unit is in Hz. Markers are counted from a
    // closed marker_files element; the last case has no center frequency, so it reads 0, and its
    // unclosed marker_files gives no markers.
    const struct {
        std::string header;
        double center, bandwidth;
        int markers;
    } cases[] = {
        { base + "center_frequency=\"2400 MHz\" span=\"5 MHz\" acquisition_bandwidth=\"1 MHz\"", 2.4e9, 5e6, 0 },
        { base + "center_frequency=\"70e6\"", 70e6, 1e6, 0 },
        { base + "center_frequency=\"10 kHz\" <marker_files><file count=\"3\"/></marker_files>", 1e4, 1e6, 3 },
        { base + "<marker_files><file count=\"3\"/>", 0, 1e6, 0 },
    };
    for (const auto& c : cases) {
        Put(c.header);
        file.GetFileInfo(&info);
        EXPECT_EQ(info.centerFreq, c.center) << c.header;
        EXPECT_EQ(info.bandwidth, c.bandwidth) << c.header;
        EXPECT_EQ(info.numMarkers, c.markers) << c.header;
    }
    // time_calibration alone gives both times.
    Put(base + "time_calibration=\"2023:032:01:02:03\"");
    // time_calibration uses the same year:day-of-year:time form as start_capture.
    file.GetFileInfo(&info);
    EXPECT_EQ(info.captureDateTime, (CKDateTime { { 1, 2, 2023 }, { 1, 2, 3.0 } }));
    EXPECT_EQ(info.referenceDateTime, info.captureDateTime);
}

TEST_F(XdatFixture, RefusesWhatItCannotRead)
{
    // headerError is what ReadHeader must raise (empty means none). readError, when set, is what a
    // one-sample block read must raise once the header is accepted.
    const struct {
        std::string header;
        const char* headerError;
        const char* readError;
    } cases[] = {
        { "sample_rate=\"1e6\" scale_factor=\"1\"", "The number of samples was not found in the Xdat header file.", "" },
        { "samples=\"2\" scale_factor=\"1\"", "The sample rate was not found in the Xdat header file.", "" },
        { "samples=\"2\" sample_rate=\"1e6\"", "The scale factor was not found in the Xdat header file.", "" },
        { "samples=\"-2\" sample_rate=\"1e6\" scale_factor=\"1\"",
          "The number of samples is negative in the Xdat header file.", "" },
        { "samples=\"2\" sample_rate=\"inf\" scale_factor=\"1\"", "The sample rate is out of range in the Xdat header file.",
          "" },
        { "samples=\"2\" sample_rate=\"1e6\" scale_factor=\"1e-5\" data_encoding=\"int32\"", "",
          "Reading of Xdat data files is only supported for 16-bit sample resolutions." },
        { "samples=\"900000000\" sample_rate=\"1e6\" scale_factor=\"1e-5\"", "",
          "The Xdat data file holds fewer samples than its header gives." },
    };
    // An int32 encoding and a sample count larger than the data both pass ReadHeader; they are
    // refused only when ReadData checks the data file.
    for (const auto& c : cases) {
        Put(c.header);
        EXPECT_EQ(ErrorOf([&] { file.ReadHeader(); }), c.headerError) << c.header;
        // Only cases with a readError go on to a block read.
        if (*c.readError) {
            file.blockRead = true;
            file.firstSample = 0;
            file.numSamplesToRead = 1;
            EXPECT_EQ(ErrorOf([&] { file.ReadData(); }), c.readError) << c.header;
        }
    }
    // With the header gone, ReadHeader names the full path of the .xhdr it looked for.
    std::remove(dir.File("c.xhdr").c_str());
    EXPECT_EQ(ErrorOf([&] { file.ReadHeader(); }), "Error opening Xdat header file: " + dir.File("c.xhdr"));
}

} // namespace
