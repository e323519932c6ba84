/*
 * Tests the readers and writers of text-based and Agilent binary IQ files. Each test writes bytes
 * into a temporary folder, points a reader at them, and calls GetFileInfo or ReadHeader before
 * ReadData, because ReadData refuses to run without a parsed header. It then compares samples,
 * rates, times and exact error strings. The large-file tests build files of more than 3 MiB, which
 * the readers parse in ranges on several threads, and run under a watchdog.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/CKCFormat.h"

#include "iqfiles/CKADIDpgTxtFile.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKAgilentBinFile.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

using iqtest::ErrorOf;
using iqtest::Int16Pairs;
using iqtest::Wide;

namespace {

// YScale 3.0517578125e-05 is 1/32768, so 16384 counts read as 0.5. XDelta 1e-06 gives a 1e6 rate,
// and XStart -0.001 comes back as a first-sample time of +0.001. minMax is placed between
// InputCenter and XStart.
std::string AgilentHeader(const std::string& minMax, const std::string& yScale = "YScale\t3.0517578125e-05\n")
{
    return yScale + "XDelta\t1e-06\nInputCenter\t1e9\n" + minMax + "XStart\t-0.001\n";
}

TEST(CKAgilentBinFile, ReadsTheVectorAndTheBandwidthRule)
{
    CKTempDir dir;
    const struct {
        std::string minMax;
        double bandwidth;
    } cases[] = {
        { "FreqValidMin\t995e6\nFreqValidMax\t1005e6\n", 1e6 },
        { "FreqValidMin\t999.75e6\nFreqValidMax\t1000.25e6\n", 5e5 },
        { "FreqValidMin\t1e9\nFreqValidMax\t1e9\n", 1e6 },
        { "FreqValidMin\t1e9\n", 1e6 },
    };
    // One reader and one info are reused across the cases, so the checks after the loop see the
    // last case.
    CKAgilentBinFile file;
    CKIQFileInfo info;
    for (const auto& c : cases) {
        CKTempDir::WriteBytes(dir.File("a.bin.txt"), AgilentHeader(c.minMax));
        CKTempDir::WriteBytes(dir.File("a.bin"), Int16Pairs({ 16384, -16384 }));
        file.SetFileName(Wide(dir.File("a.bin")).c_str());
        file.GetFileInfo(&info);
        EXPECT_EQ(info.bandwidth, c.bandwidth) << c.minMax;
    }
    EXPECT_EQ(info.sampleRate, 1e6);
    // The 4-byte a.bin holds one int16 I/Q pair.
    EXPECT_EQ(info.numSamples, 1);
    EXPECT_DOUBLE_EQ(info.timeOfFirstSample, 0.001);
    file.blockRead = false;
    file.ReadData();
    EXPECT_EQ(file.data->GetData()[0].re, 0.5f);
    EXPECT_EQ(file.data->GetData()[0].im, -0.5f);
    EXPECT_DOUBLE_EQ(file.data->GetTimeOfFirstSample(), 0.001);

    // A YScale after a minus sign reads positive; missing keywords and a bad XDelta are refused.
    CKTempDir::WriteBytes(dir.File("a.bin.txt"), AgilentHeader("", "YScale -2\n"));
    file.GetFileInfo(&info);
    EXPECT_EQ(info.scale, 2.0f);
    const struct {
        std::string header;
        const char* error;
    } bad[] = {
        { "YScale 1\n", "The parameter \"XDelta\" was not found in the Agilent bin file." },
        { "XDelta 1\n", "The parameter \"YScale\" was not found in the Agilent bin file." },
        { "YScale 1\nXDelta -1\n", "A parameter of the Agilent bin file is out of range." },
        { "YScale 0\nXDelta 1\n", "The parameter \"YScale\" is zero in the Agilent bin file." },
    };
    // Only the header file is replaced; a.bin from the loop above stays.
    for (const auto& c : bad) {
        CKTempDir::WriteBytes(dir.File("a.bin.txt"), c.header);
        EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), c.error);
    }
}

TEST(CKVSATextReaders, AgilentTextVector)
{
    CKTempDir dir;
    // CR LF line ends and tab separators; the samples follow the Y line.
    CKTempDir::WriteBytes(dir.File("v.txt"), "XDelta\t1e-06\r\nInputCenter\t1e9\r\nXStart\t-0.5\r\nY\r\n0.1\t0.2\r\n"
                                             "0.3\t0.4\r\n");
    CKAgilentVSATxtFile reader;
    CKIQFileInfo info;
    reader.SetFileName(Wide(dir.File("v.txt")).c_str());
    EXPECT_EQ(ErrorOf([&] { reader.ReadData(); }),
              "Programming error: ReadHeader() must be called before calling ReadData() for Agilent txt files.");
    // This overload takes the name as UTF-8, here the reader's own name.
    reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info);
    EXPECT_EQ(info.numSamples, 2);
    EXPECT_EQ(info.sampleRate, 1e6);
    EXPECT_EQ(info.timeOfFirstSample, 0.0); // the data carry it
    reader.ReadData();
    ASSERT_EQ(reader.data->GetNumPoints(), 2);
    EXPECT_EQ(reader.data->GetData()[1].im, 0.4f);
    EXPECT_EQ(reader.data->GetTimeOfFirstSample(), 0.5);
    // The span read back equals the 1e6 rate.
    EXPECT_EQ(reader.data->GetSpan(), 1e6);
    EXPECT_EQ(reader.data->GetCenterFreq(), 1e9);

    // A changed file is parsed again.
    CKTempDir::WriteBytes(dir.File("v.txt"), "XDelta 1e-3\n1 2\n3 4\n5 6\n");
    reader.ReadHeader();
    reader.ReadData();
    EXPECT_EQ(reader.data->GetNumPoints(), 3);

    // A header with a Y line but no samples passes ReadHeader and fails only in ReadData.
    CKTempDir::WriteBytes(dir.File("v.txt"), "XDelta 1e-6\nY\n");
    reader.ReadHeader();
    EXPECT_EQ(ErrorOf([&] { reader.ReadData(); }), "No valid data found in Agilent txt file.");
    CKTempDir::WriteBytes(dir.File("v.txt"), "Y\n1 2\n");
    EXPECT_EQ(ErrorOf([&] { reader.ReadHeader(); }), "The parameter \"XDelta\" was not found in the Agilent txt file.");
}

TEST(CKVSATextReaders, ADIWriteReadRoundTripAndCounts)
{
    CKTempDir dir;
    CKCArrayTD array;
    const CKComplex samples[] = { { 0.5f, -0.25f } };
    array.Set(samples, 1, 1e6, 0.0);
    array.SetCenterFreq(1e9);
    CKADIVSATxtFile file;
    file.SetFileName(Wide(dir.File("a.txt")).c_str());
    file.WriteToFile(&array);
    // Values use %e with six decimals, separated by commas. FreqValidMax and FreqValidMin are 1e9
    // ± 0.5e6 here.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("a.txt")),
              "InputZoom\tTRUE\r\nInputCenter\t1000000000.0\r\nXDelta\t1.000000000E-06\r\nXDomain\t2\r\nXUnit\tSec\r\n"
              "FreqValidMax\t1000500000.0\r\nFreqValidMin\t999500000.0\r\nXStart\t0.0\r\nY\r\n"
              "5.000000e-01,-2.500000e-01\r\n");

    // Span, time and the sample rate survive a round trip.
    const CKComplex more[] = { { 0.125f, 1.0f }, { -3.0f, 2.5e-7f } };
    // XDelta is written as 1.000000000E-06, which carries ten significant digits, so the 3e6 rate
    // must return within a relative 1e-10.
    array.Set(more, 2, 3e6, 1.5e-3);
    array.SetSpan(1e6);
    file.WriteToFile(&array);
    CKIQFileInfo info;
    file.GetFileInfo(file.GetFileName().UTF8().c_str(), &info);
    file.ReadData();
    EXPECT_NEAR(info.sampleRate, 3e6, 3e6 * 1e-10);
    EXPECT_NEAR(file.data->GetTimeOfFirstSample(), 1.5e-3, 1e-13);
    EXPECT_NEAR(file.data->GetSpan(), 1e6, 1e-3);
    EXPECT_EQ(file.data->GetData()[1].im, 2.5e-7f);

    // Integer counts above 10 are brought to full scale 1; small values stay.
    CKTempDir::WriteBytes(dir.File("c.txt"), "XDelta,1e-6\nY\n20000,-100\n5,1\n");
    file.SetFileName(Wide(dir.File("c.txt")).c_str());
    file.ReadHeader();
    file.ReadData();
    // 20000 is the largest magnitude, above 10, so values are divided by 32767: 20000 / 32767 ≈
    // 0.6104.
    EXPECT_NEAR(file.data->GetData()[0].re, 0.6104, 1e-4);
    CKTempDir::WriteBytes(dir.File("c.txt"), "XDelta,1e-6\nY\n10,-10\n5,1\n");
    // With XDelta 1e-6 and this multiplier, the rate read is 1e12. The values, at most 10, stay
    // unscaled.
    file.xDeltaMultiplier = 1e6;
    file.ReadHeader();
    file.ReadData();
    EXPECT_EQ(file.data->GetData()[0].re, 10.0f);
    EXPECT_EQ(file.data->GetSampleRate(), 1e12);
}

// Files of several megabytes are parsed in ranges on several threads; the
// values are exact binary fractions, so each must come back exactly.
constexpr int largeLines = 200000;

float LargeI(int k)
{
    return static_cast<float>(k % 4096 - 2048) / 4096.0f;
}

float LargeQ(int k)
{
    return -static_cast<float>(k % 1000) * 0.25f;
}

TEST(CKVSATextReaders, LargeFilesReadInRangesAsAWhole)
{
    CKWatchdog watchdog;
    CKTempDir dir;
    // ADI text with CR LF line ends and comma-separated values; a line that
    // is not a sample in the middle of the data is passed over.
    std::string text = "XDelta,1e-06\r\nInputCenter,1e9\r\nY\r\n";
    for (int k = 0; k < largeLines; ++k) {
        text += CKCFormat::Format("%.9g,%.9g\r\n", LargeI(k), LargeQ(k));
        // The marker follows sample 100000. The sample count must stay 200000, so the marker is
        // skipped, not counted.
        if (k == largeLines / 2)
            text += "-- marker --\r\n";
    }
    // Ensures the file is big enough to be parsed in ranges.
    ASSERT_GT(text.size(), 3u << 20);
    CKTempDir::WriteBytes(dir.File("big.txt"), text);
    CKADIVSATxtFile adi;
    adi.SetFileName(Wide(dir.File("big.txt")).c_str());
    CKIQFileInfo info;
    adi.GetFileInfo(adi.GetFileName().UTF8().c_str(), &info);
    EXPECT_EQ(info.numSamples, largeLines);
    adi.ReadData();
    ASSERT_EQ(adi.data->GetNumPoints(), largeLines);
    // Values reach 249.75, so all are brought to full scale.
    int wrong = 0;
    for (int k = 0; k < largeLines; ++k) {
        // Q reaches -249.75, above 10, so both parts are divided by 32767.
        const CKComplex expected(LargeI(k) * (1.0f / 32767.0f), LargeQ(k) * (1.0f / 32767.0f));
        wrong += adi.data->GetData()[k].re != expected.re || adi.data->GetData()[k].im != expected.im;
    }
    EXPECT_EQ(wrong, 0);

    // An over-long line far into the file fails the whole read.
    text.insert(text.size() - 1000, std::string(CKLineReader::maxLineLength + 1, '7'));
    CKTempDir::WriteBytes(dir.File("big.txt"), text);
    EXPECT_EQ(ErrorOf([&] { adi.GetFileInfo(adi.GetFileName().UTF8().c_str(), &info); }),
              "Line too long in ADI VSA txt file.");
}

TEST(CKADIDpgTxtFile, ModesAndCounts)
{
    CKTempDir dir;
    CKADIDpgTxtFile file;
    CKIQFileInfo info;
    file.SetFileSampleRate(1e6);
    const auto put = [&](const std::string& text) {
        CKTempDir::WriteBytes(dir.File("d.txt"), text);
        file.SetFileName(Wide(dir.File("d.txt")).c_str());
    };
    put("100\n-200\n300\n400\n");
    file.mode = 1;
    file.ReadData();
    EXPECT_EQ(file.data->GetData()[0].im, -200.0f);
    EXPECT_EQ(file.data->GetData()[1].re, 300.0f);
    file.mode = 2;
    file.ReadData();
    EXPECT_EQ(file.data->GetData()[0].im, 300.0f);
    EXPECT_EQ(file.data->GetData()[1].re, -200.0f);
    EXPECT_EQ(file.data->GetSpan(), 0.8e6);

    // Seven lines give three samples; the unpaired last value is dropped.
    put("1\n2\n3\n4\n5\n6\n7\n");
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 3);
    // An I followed by a line without a number is dropped.
    put("1\nnote\n2\n3\n4\n5\n");
    file.mode = 1;
    file.ReadData();
    EXPECT_EQ(file.data->GetData()[0].re, 2.0f);
    EXPECT_EQ(file.data->GetData()[0].im, 3.0f);
    EXPECT_EQ(file.data->GetData()[1].im, 5.0f);
    put("1\nnote\n2\nnote\n3\n4\n");
    EXPECT_EQ(ErrorOf([&] { file.ReadData(); }), "Error reading data from file.");
    // A single value makes no sample.
    put("42\n");
    EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), "No valid data found in input file.");
    EXPECT_EQ(ErrorOf([&] { file.SetFileSampleRate(0.0); }), "Sample rate being set to an invalid value.");
}

TEST(CKGenericTxtIQInputFile, LineFormatsRatesAndBlocks)
{
    CKTempDir dir;
    CKGenericTxtIQInputFile file;
    CKIQFileInfo info;
    const auto put = [&](const std::string& text, int format) {
        CKTempDir::WriteBytes(dir.File("g.csv"), text);
        file.SetFileName(Wide(dir.File("g.csv")).c_str());
        file.lineFormat = format;
    };
    // Format 5 is time, I, Q. The rate 1000 comes from the 0.001 s time step.
    put("0,0.1,0.2\n0.001,0.3,0.4\n0.002,0.5,0.6\n", 5);
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 3);
    EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0);
    EXPECT_TRUE(info.isComplex);
    file.ReadData();
    EXPECT_EQ(file.GetNumPoints(), 3);
    EXPECT_EQ(file.GetData()[2].im, 0.6f);

    std::string thousand = "time i q\n";
    for (int k = 0; k < 1000; ++k)
        thousand += std::to_string(k / 1000.0) + " " + std::to_string(k) + " 0\n";
    // The times come from std::to_string, which writes six decimals, and still give exactly 1000.
    put(thousand + "\n", 5); // a header line and a trailing empty line
    file.GetFileInfo(&info);
    EXPECT_DOUBLE_EQ(info.sampleRate, 1000.0);
    EXPECT_EQ(info.captureDateTime.time.second, 0.0);
    file.blockRead = false;
    file.ReadData();
    EXPECT_EQ(file.GetData()[999].re, 999.0f);
    file.blockRead = true;
    // A block may start before the file: its time is -5 / 1000 = -0.005.
    file.firstSample = -5;
    file.numSamplesToRead = 3;
    file.ReadData();
    EXPECT_EQ(file.GetNumPoints(), 3);
    EXPECT_DOUBLE_EQ(file.GetTimeOfFirstSample(), -0.005);
    file.firstSample = 10;
    EXPECT_EQ(ErrorOf([&] { file.ReadData(); }), "Error parsing data in file.");

    // Format 2 carries a time per line. Two equal times give no usable rate and are refused.
    put("0.5 1\n0.5 2\n", 2);
    EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), "Invalid time values in input file.");
    put("1\n2\n3\n4\n5\n", 4);
    file.blockRead = false;
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 2);
    file.ReadData();
    EXPECT_FLOAT_EQ(file.GetData()[1].im, 4.0f / 32767.0f);
    file.blockRead = true;
    EXPECT_EQ(ErrorOf([&] { file.ReadData(); }), "Programming error: block reads are not supported for line format 4.");
    put("x\n", 1);
    EXPECT_EQ(ErrorOf([&] { file.ReadFileParams(); }), "No valid data found in input file.");
    // Format 0 means no format has been chosen, so ReadFileParams refuses to run.
    put("1\n", 0);
    EXPECT_EQ(ErrorOf([&] { file.ReadFileParams(); }),
              "Programming error: Data format be set before calling ReadFileParams().");
    put(std::string(100000, '1').append("\n"), 1);
    EXPECT_EQ(ErrorOf([&] { file.ReadFileParams(); }), "Line too long in input file.");
}

TEST(CKGenericTxtIQInputFile, LargeFilesReadInRanges)
{
    CKWatchdog watchdog;
    CKTempDir dir;
    CKGenericTxtIQInputFile file;
    CKIQFileInfo info;
    const auto put = [&](const std::string& text, int format) {
        CKTempDir::WriteBytes(dir.File("big.csv"), text);
        file.SetFileName(Wide(dir.File("big.csv")).c_str());
        file.lineFormat = format;
    };
    // Time, I and Q, times k / 1024 s; a line that does not parse two thirds
    // of the way through.
    const int bad = 2 * largeLines / 3;
    std::string text;
    for (int k = 0; k < largeLines; ++k) {
        // %.17g keeps k / 1024 exact, so the step is exactly 1/1024 s and the rate exactly 1024.
        text += CKCFormat::Format("%.17g,%.9g,%.9g\n", k / 1024.0, LargeI(k), LargeQ(k));
        // The unparsable line follows sample bad - 1, so the whole read skips it and still counts
        // largeLines samples.
        if (k == bad - 1)
            text += "pause\n";
    }
    ASSERT_GT(text.size(), 3u << 20);
    put(text, 5);
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, largeLines);
    EXPECT_EQ(info.sampleRate, 1024.0);
    file.blockRead = false;
    file.ReadData();
    ASSERT_EQ(file.GetNumPoints(), largeLines);
    int wrong = 0;
    for (int k = 0; k < largeLines; ++k)
        wrong += file.GetData()[k].re != LargeI(k) || file.GetData()[k].im != LargeQ(k);
    EXPECT_EQ(wrong, 0);
    // A block may skip the lines before the bad one, not the bad one itself.
    file.blockRead = true;
    file.numSamplesToRead = 100;
    // This block ends at sample bad - 1, just before the bad line.
    file.firstSample = bad - 100;
    file.ReadData();
    EXPECT_EQ(file.GetData()[99].re, LargeI(bad - 1));
    file.firstSample = bad + 1;
    EXPECT_EQ(ErrorOf([&] { file.ReadData(); }), "Error parsing data in file.");

    // Format 4: all I values, then all Q values, in counts.
    text.clear();
    // The Q value of sample k is on line k + largeLines, which is why the check below uses (k +
    // largeLines) % 20000. Counts reach 29999, so they are scaled by 1/32767.
    for (int k = 0; k < 2 * largeLines; ++k)
        text += std::to_string(k < largeLines ? k % 30000 : -(k % 20000)) + "\n";
    put(text, 4);
    file.blockRead = false;
    file.ReadData();
    ASSERT_EQ(file.GetNumPoints(), largeLines);
    wrong = 0;
    for (int k = 0; k < largeLines; ++k)
        wrong += file.GetData()[k].re != static_cast<float>(k % 30000) / 32767.0f
            || file.GetData()[k].im != static_cast<float>(-((k + largeLines) % 20000)) / 32767.0f;
    EXPECT_EQ(wrong, 0);
}

} // namespace
