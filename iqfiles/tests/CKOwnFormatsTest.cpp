/*
 * Tests the readers and writers for the .iqbin binary format and the .iqtxt text format using
 * files in a temporary folder. Each fixture writes bytes, points its reader at the file, and calls
 * GetFileInfo before ReadFromFile, the order the reader needs. After a failed header check,
 * ReadFromFile throws a programming error instead of reading. The tests cover both binary header
 * versions, refused headers and text files, and block reads padded with zeros. They also compare
 * writes byte for byte with hand-made files and round-trip the version 2 header extra.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "core/CKArrayMath.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"

using iqtest::Bytes;
using iqtest::ErrorOf;
using namespace std::string_literals;

namespace {

// The hand-made version 1 file: 2 samples, rate 1e6, t0 0, fc 2.4e9,
// samples (1,-1), (0.5,0.25).
const std::string iqbinV1Header = "\x01\0\0\0\x02\0\0\0"
                                  "\0\0\0\0\x80\x84\x2e\x41"
                                  "\0\0\0\0\0\0\0\0"
                                  "\0\0\0\0\xa3\xe1\xe1\x41"s;
// The sample bytes that follow either header version.
const std::string iqbinSamples = "\0\0\x80\x3f\0\0\x80\xbf\0\0\0\x3f\0\0\x80\x3e"s;

// Version 2 differs only in its first byte and appends a 1024-byte header extra of zeros after the
// 32-byte header, so its samples start at offset 1056.
std::string Version2(const std::string& v1Header)
{
    std::string header = v1Header;
    header[0] = 2;
    return header + std::string(1024, '\0');
}

// An .iqbin file of n samples (k, -k) with rate 1000 and t0 0.5.
std::string Ramp(int n)
{
    // Same layout as the version 1 header: version, count, rate, first-sample time, then the field
    // at offset 24; each sample is a pair of floats.
    std::string bytes = Bytes<int32_t>(1) + Bytes<int32_t>(n) + Bytes(1000.0) + Bytes(0.5) + Bytes(7.0);
    for (int k = 0; k < n; ++k)
        bytes += Bytes(float(k)) + Bytes(float(-k));
    return bytes;
}

// Shared state for one test: the folder, the reader under test, and the info that GetFileInfo
// fills.
struct IQBinFixture : ::testing::Test
{
    CKTempDir dir;
    CKIQBinFile reader;
    CKIQFileInfo info;

    std::string Put(const std::string& bytes, const std::string& name = "x.iqbin")
    {
        CKTempDir::WriteBytes(dir.File(name), bytes);
        // The reader keeps the wide name; Info converts it back to UTF-8 for GetFileInfo, so both
        // forms must agree.
        reader.SetFileName(iqtest::Wide(dir.File(name)).c_str());
        return dir.File(name);
    }
    // Must run before each ReadFromFile; it checks the header and readies the reader.
    void Info() { reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info); }
};

TEST_F(IQBinFixture, ReadsBothVersionsFromTheirOffsets)
{
    // The same expectations hold for both versions, so the reader must find the samples after 32
    // or after 1056 bytes.
    for (const std::string& header : { iqbinV1Header, Version2(iqbinV1Header) }) {
        Put(header + iqbinSamples);
        Info();
        EXPECT_EQ(info.numSamples, 2);
        EXPECT_EQ(info.sampleRate, 1e6);
        EXPECT_EQ(info.centerFreq, 2.4e9);
        // The reported bandwidth equals the sample rate.
        EXPECT_EQ(info.bandwidth, 1e6);
        EXPECT_TRUE(info.isFloatData);
        // blockRead false reads the whole file rather than a block.
        reader.blockRead = false;
        reader.ReadFromFile();
        ASSERT_EQ(reader.data->GetNumPoints(), 2);
        const CKComplex* s = reader.data->GetData();
        EXPECT_EQ(s[0].re, 1.0f);
        EXPECT_EQ(s[0].im, -1.0f);
        EXPECT_EQ(s[1].re, 0.5f);
        EXPECT_EQ(s[1].im, 0.25f);
        EXPECT_EQ(reader.data->GetCenterFreq(), 2.4e9);
    }
}

TEST_F(IQBinFixture, RefusesBadHeaders)
{
    // Each variant spoils one field: the version byte at 0, the count at 4, the rate at 8, or the
    // field at 24.
    std::string v3 = iqbinV1Header;
    v3[0] = 3;
    std::string negative = iqbinV1Header;
    negative.replace(4, 4, Bytes<int32_t>(-1));
    std::string tooMany = iqbinV1Header;
    tooMany.replace(4, 4, Bytes<int32_t>(0x7fffffff));
    std::string nanRate = iqbinV1Header;
    nanRate.replace(8, 8, Bytes(std::nan("")));
    std::string zeroRate = iqbinV1Header;
    zeroRate.replace(8, 8, Bytes(0.0));
    std::string infFreq = iqbinV1Header;
    infFreq.replace(24, 8, Bytes(double(INFINITY)));
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        { v3 + iqbinSamples, "Invalid file version for an IQ binary file." },
        { iqbinV1Header.substr(0, 20), "Error reading the header from an IQ binary file." },
        { Version2(iqbinV1Header).substr(0, 500), "Error reading the header extra from an IQ binary file." },
        { negative, "Invalid number of data points for an IQ binary file." },
        { tooMany + iqbinSamples,
          "Invalid number of data points for an IQ binary file. (The file holds fewer samples.)" },
        { iqbinV1Header + iqbinSamples.substr(0, 12),
          "Invalid number of data points for an IQ binary file. (The file holds fewer samples.)" },
        { nanRate + iqbinSamples, "Invalid sample rate for an IQ binary file." },
        { zeroRate + iqbinSamples, "Invalid sample rate for an IQ binary file." },
        { infFreq + iqbinSamples, "Invalid time or center frequency for an IQ binary file." },
    };
    // Every bad file fails in GetFileInfo, and the failed check leaves the reader unready, so
    // ReadFromFile then throws the programming error rather than reading stale data. A count of
    // 0x7fffffff, or 12 sample bytes for 2 samples, is caught by checking the count against the
    // file size.
    for (const auto& c : cases) {
        Put(c.bytes);
        EXPECT_EQ(ErrorOf([&] { Info(); }), c.message);
        EXPECT_EQ(ErrorOf([&] { reader.ReadFromFile(); }),
                  "Programming error: ReadFileParams() must be called prior to ReadFromFile().");
    }
    // A file that doesn't exist fails at open, before any header check.
    reader.SetFileName(iqtest::Wide(dir.File("missing.iqbin")).c_str());
    EXPECT_EQ(ErrorOf([&] { Info(); }), "Error opening IQ binary input file.");
}

TEST_F(IQBinFixture, BlockReadsPadWithZerosAndKeepTheTimeAxis)
{
    // Sample k is (k, -k), at rate 1000, with first-sample time 0.5.
    Put(Ramp(50));
    Info();
    const struct {
        int64_t first;
        int32_t n;
        int zerosBefore, fileSamples;
    } cases[] = {
        { -10, 100, 10, 50 }, // across both ends
        { 5, 10, 0, 10 },     // inside
        { 45, 10, 0, 5 },     // across the end
        { -3, 5, 3, 2 },      // across the start
        { -200, 100, 100, 0 }, // wholly before
        { 50, 20, 0, 0 },     // wholly after
        { 0, 0, 0, 0 },       // empty block
    };
    // A block may start before sample 0 or past the last sample. The array always gets
    // numSamplesToRead points, with zeros where the index is outside [0, 50). Its first-sample
    // time is t0 + first / rate; e.g. first -10 gives 0.5 - 0.01 = 0.49.
    reader.blockRead = true;
    for (const auto& c : cases) {
        reader.firstSample = c.first;
        reader.numSamplesToRead = c.n;
        reader.ReadFromFile();
        const CKCArrayTD& d = *reader.data;
        ASSERT_EQ(d.GetNumPoints(), c.n) << c.first;
        EXPECT_DOUBLE_EQ(d.GetTimeOfFirstSample(), 0.5 + c.first / 1000.0) << c.first;
        EXPECT_EQ(d.GetSampleRate(), 1000.0);
        for (int i = 0; i < c.n; ++i) {
            const int64_t index = c.first + i;
            const bool inFile = index >= 0 && index < 50;
            EXPECT_EQ(d.GetData()[i].re, inFile ? float(index) : 0.0f) << c.first << " " << i;
            EXPECT_EQ(d.GetData()[i].im, inFile ? -float(index) : 0.0f);
        }
    }
    // A negative block length is refused.
    reader.numSamplesToRead = -1;
    EXPECT_EQ(ErrorOf([&] { reader.ReadFromFile(); }), "Invalid number of input points.");
}

TEST_F(IQBinFixture, EmptyFileWholeReadFailsAsAnAllocation)
{
    // A header claiming zero samples passes GetFileInfo; the whole-file read then fails with
    // CKERR_ALLOC_MEMORY rather than a header error.
    std::string empty = iqbinV1Header;
    empty.replace(4, 4, Bytes<int32_t>(0));
    Put(empty);
    Info();
    reader.blockRead = false;
    try {
        reader.ReadFromFile();
        FAIL() << "no error";
    } catch (CKError& e) {
        EXPECT_EQ(e.GetCode(), CKERR_ALLOC_MEMORY);
    }
}

TEST_F(IQBinFixture, WritesVersion2AndReadsItBack)
{
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, -1.0f }, { 0.5f, 0.25f } };
    array.Set(samples, 2, 1e6, 0.0);
    array.SetCenterFreq(2.4e9);
    // "old contents" must be wholly replaced, not partly overwritten.
    const std::string name = Put("old contents");
    reader.WriteToFile(&array);
    // The writer always writes version 2 with a zero header extra, here matching the hand-made
    // file exactly.
    EXPECT_EQ(CKTempDir::ReadBytes(name), Version2(iqbinV1Header) + iqbinSamples);
    // Only the target is left: the temporary file was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // The header extra's record travels through a read and a write.
    std::string withRecord = Version2(iqbinV1Header) + iqbinSamples;
    // Puts the integers 1 and 9 at the start of the extra and 77 at offset 80. After rec.iqbin is
    // read, a write to copy.iqbin must reproduce bytes 32 to 127, so the writer takes the extra
    // from the last file read.
    withRecord.replace(32, 8, Bytes<int32_t>(1) + Bytes<int32_t>(9));
    withRecord.replace(32 + 48, 4, Bytes<int32_t>(77));
    Put(withRecord, "rec.iqbin");
    Info();
    reader.SetFileName(iqtest::Wide(dir.File("copy.iqbin")).c_str());
    array.SetTimeOfFirstSample(-0.25);
    reader.WriteToFile(&array);
    const std::string copy = CKTempDir::ReadBytes(dir.File("copy.iqbin"));
    EXPECT_EQ(copy.substr(32, 96), withRecord.substr(32, 96));
    Info();
    reader.blockRead = false;
    reader.SetFileName(iqtest::Wide(dir.File("copy.iqbin")).c_str());
    Info();
    // The -0.25 set on the array survives the round trip, so the writer stores the array's
    // first-sample time.
    reader.ReadFromFile();
    EXPECT_EQ(reader.data->GetTimeOfFirstSample(), -0.25);
    EXPECT_EQ(reader.data->GetData()[1].im, 0.25f);
}

TEST_F(IQBinFixture, WriterChecksAndAFailedCreateKeepsNothing)
{
    // Checks run in this order: null array, array without data, unset sample rate; each throws
    // with its own message.
    CKCArrayTD empty;
    Put("x");
    EXPECT_EQ(ErrorOf([&] { reader.WriteToFile(nullptr); }), "Null pointer to the input data array.");
    EXPECT_EQ(ErrorOf([&] { reader.WriteToFile(&empty); }), "Null pointer to the input data.");
    // Three points but no valid sample rate yet.
    CKCArrayTD array(3);
    EXPECT_EQ(ErrorOf([&] { reader.WriteToFile(&array); }), "Invalid sample rate.");
    array.SetSampleRate(10.0);
    // A folder that doesn't exist makes the create fail, and the message adds the system's error
    // text on a second line.
    reader.SetFileName(iqtest::Wide(dir.File("no/such/folder.iqbin")).c_str());
    EXPECT_EQ(ErrorOf([&] { reader.WriteToFile(&array); }),
        "Error creating the output IQ binary file.\nNo such file or directory.");
}

// The hand-made .iqtxt file, as the writer writes it (CR LF line ends).
const std::string iqtxtText = "IQTxt v1\r\n"
                              "NumSamples            2\r\n"
                              "SampleRate 1000000.000\r\n"
                              "CenterFreq 2400000000.000\r\n"
                              "1.000000e+00 -1.000000e+00\r\n"
                              "5.000000e-01 2.500000e-01\r\n";

// Same pattern as IQBinFixture, for the .iqtxt format.
struct IQTxtFixture : ::testing::Test
{
    CKTempDir dir;
    CKIQTxtFile reader;
    CKIQFileInfo info;

    void Put(const std::string& text)
    {
        CKTempDir::WriteBytes(dir.File("x.iqtxt"), text);
        reader.SetFileName(iqtest::Wide(dir.File("x.iqtxt")).c_str());
    }
    void Info() { reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info); }
};

TEST_F(IQTxtFixture, WritesTheExactTextAndReadsItBack)
{
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, -1.0f }, { 0.5f, 0.25f } };
    // The first-sample time 0.75 has no place in the text format, so it reads back as 0.
    array.Set(samples, 2, 1e6, 0.75);
    array.SetCenterFreq(2.4e9);
    Put("");
    // Header values use three decimals and samples six-digit exponents, with CR LF line ends.
    reader.WriteToFile(&array);
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("x.iqtxt")), iqtxtText);

    Info();
    EXPECT_EQ(info.numSamples, 2);
    EXPECT_EQ(info.sampleRate, 1e6);
    EXPECT_EQ(info.centerFreq, 2.4e9);
    reader.ReadFromFile();
    ASSERT_EQ(reader.data->GetNumPoints(), 2);
    EXPECT_EQ(reader.data->GetTimeOfFirstSample(), 0.0);
    EXPECT_EQ(reader.data->GetData()[1].re, 0.5f);
    EXPECT_EQ(reader.data->GetData()[1].im, 0.25f);

    // Plain LF line ends read the same; so does a block across the end.
    std::string lf = iqtxtText;
    // Removes every CR, leaving plain LF line ends.
    std::erase(lf, '\r');
    Put(lf);
    Info();
    // Three samples from index 1 give sample 1 and then two zeros past the end; the first-sample
    // time is 1 / 1e6.
    reader.blockRead = true;
    reader.firstSample = 1;
    reader.numSamplesToRead = 3;
    reader.ReadFromFile();
    ASSERT_EQ(reader.data->GetNumPoints(), 3);
    EXPECT_EQ(reader.data->GetData()[0].im, 0.25f);
    EXPECT_EQ(reader.data->GetData()[2].re, 0.0f);
    EXPECT_DOUBLE_EQ(reader.data->GetTimeOfFirstSample(), 1e-6);
}

TEST_F(IQTxtFixture, RefusesBadFiles)
{
    const std::string header = "IQTxt v1\nNumSamples 2\nSampleRate 1e6\nCenterFreq 0\n";
    // A null infoError means GetFileInfo must succeed; a null readError means ReadFromFile isn't
    // tried. A count of 2 with one sample line passes GetFileInfo and fails only when read, while
    // 2000000 fails already in GetFileInfo.
    const struct {
        std::string text;
        const char* infoError;
        const char* readError;
    } cases[] = {
        { "", "Error reading from IQTxt file. (Error reading first line.)", nullptr },
        { "IQTxt v2\n", "File is not a correctly formatted IQTxt file. (First line should be \"IQTxt v1\".)", nullptr },
        { "IQTxt v1\n", "Error reading from IQTxt file. (Error reading header.)", nullptr },
        { "IQTxt v1\nSamples 2\n", "Error reading from IQTxt file. (Error reading NumSamples.)", nullptr },
        { "IQTxt v1\nNumSamples x\n", "Error reading from IQTxt file. (Error parsing NumSamples.)", nullptr },
        { "IQTxt v1\nNumSamples 99999999999999999999\n", "Error reading from IQTxt file. (Error parsing NumSamples.)",
          nullptr },
        { "IQTxt v1\nNumSamples 2\nSampleRate\n", "Error reading from IQTxt file. (Error parsing SampleRate.)", nullptr },
        { "IQTxt v1\nNumSamples 2\nSampleRate 1\nCenter 0\n",
          "Error reading from IQTxt file. (Error reading CenterFreq.)", nullptr },
        { "IQTxt v1\nNumSamples 2000000\nSampleRate 1e6\nCenterFreq 0\n1 2\n",
          "Invalid number of samples for an IQTxt file.", nullptr },
        { "IQTxt v1\nNumSamples -1\nSampleRate 1e6\nCenterFreq 0\n", "Invalid number of samples for an IQTxt file.",
          nullptr },
        { "IQTxt v1\nNumSamples 2\nSampleRate nan\nCenterFreq 0\n1 2\n3 4\n", "Invalid sample rate for an IQTxt file.",
          nullptr },
        { header + "1 2\n", nullptr, "Error reading data from IQTxt file." },
        { header + "1 2\nthree four\n", nullptr, "Error parsing data in IQTxt file." },
        { header + "1 2\n" + std::string(70000, '5') + " 1\n", nullptr, "Line too long in IQTxt file." },
    };
    for (const auto& c : cases) {
        Put(c.text);
        // ErrorOf yields "" when nothing throws, so this also checks that the good headers pass.
        EXPECT_EQ(ErrorOf([&] { Info(); }), c.infoError ? c.infoError : "") << c.text.substr(0, 60);
        if (c.readError) {
            reader.blockRead = false;
            EXPECT_EQ(ErrorOf([&] { reader.ReadFromFile(); }), c.readError);
        }
    }
}

} // namespace
