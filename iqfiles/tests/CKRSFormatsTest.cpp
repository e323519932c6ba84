#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <unistd.h>

#include "core/CKOutputFile.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadRSWvFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKWriteRSWvFile.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKInChild.h"
#include "tests/support/CKTempDir.h"

using iqtest::ErrorOf;
using iqtest::Int16Pairs;
using iqtest::Wide;

namespace {

const std::string wvhHeader = "{TYPE:RAW16LE}{COMPONENTS:IQ}{RESOLUTION:16}{DATE:2024-1-2;03:04:05}"
                              "{CLOCK:1000000.000000}{REFLEVEL:10.00}{FREQUENCY:2400000000.000000}";
const std::string wvdSamples = Int16Pairs({ 32767, 0, 0, -32767 }); // ff 7f 00 00 00 00 01 80

struct WvdhFixture : ::testing::Test
{
    CKTempDir dir;
    CKRSWvdhFile file;
    CKIQFileInfo info;

    void Put(const std::string& header, const std::string& data, const std::string& base = "cap")
    {
        CKTempDir::WriteBytes(dir.File(base + ".wvh"), header);
        CKTempDir::WriteBytes(dir.File(base + ".wvd"), data);
        file.SetFileName(Wide(dir.File(base + ".wvd")).c_str());
    }
};

TEST_F(WvdhFixture, ReadsTheVectorWithItsScaleAndDate)
{
    Put(wvhHeader, wvdSamples);
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 2);
    EXPECT_EQ(info.sampleRate, 1e6);
    EXPECT_EQ(info.centerFreq, 2.4e9);
    EXPECT_FLOAT_EQ(info.scale, 1.0f / 32767.0f); // REFLEVEL 10 dBm
    EXPECT_EQ(info.bandwidth, 0.8e6);
    EXPECT_EQ(info.captureDateTime, (CKDateTime { { 2, 1, 2024 }, { 3, 4, 5.0 } }));
    for (int pass = 0; pass < 2; ++pass) { // the data file stays open between reads
        file.blockRead = false;
        file.ReadData();
        ASSERT_EQ(file.data->GetNumPoints(), 2);
        EXPECT_FLOAT_EQ(file.data->GetData()[0].re, 1.0f);
        EXPECT_FLOAT_EQ(file.data->GetData()[1].im, -1.0f);
        EXPECT_EQ(file.data->dateTime.date.year, 2024);
    }
    // Another name reads the other data file.
    Put(wvhHeader, Int16Pairs({ 100, 200 }) + "x", "other");
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 1); // 5 bytes: one whole sample
    file.ReadData();
    EXPECT_FLOAT_EQ(file.data->GetData()[0].im, 200.0f / 32767.0f);
}

TEST_F(WvdhFixture, ScalesAndHeaderErrors)
{
    const struct {
        std::string header;
        float scale;
        const char* error;
    } cases[] = {
        { "{TYPE:RAW16LE}{CLOCK:1e6}", 1.0f / 32767.0f, "" },
        { "{TYPE:RAW16LE}{CLOCK:1e6}{REFLEVEL:0}", 9.6508e-06f, "" },
        { "{TYPE:RAW16LE}\n{CLOCK:1e6}\n", 1.0f / 32767.0f, "" },
        { "{CLOCK:1e6}", 0, "The data type descriptor \"{TYPE:RAW16LE}\" was not found in the R&S wvh header file." },
        { "{TYPE:RAW16LE}", 0, "The parameter \"CLOCK\" was not found in the R&S wvh header file." },
        { "{TYPE:RAW16LE}{CLOCK:-1e6}", 0,
          "The parameter \"CLOCK\" is not a valid sample rate in the R&S wvh header file." },
        { "{TYPE:RAW16LE}{CLOCK:1e6}{REFLEVEL:1000}", 0,
          "The parameter \"REFLEVEL\" is out of range in the R&S wvh header file." },
    };
    for (const auto& c : cases) {
        Put(c.header, wvdSamples);
        EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), c.error) << c.header;
        if (!*c.error) {
            EXPECT_NEAR(info.scale, c.scale, c.scale * 1e-4) << c.header;
        }
    }
    CKTempDir::WriteBytes(dir.File("lone.wvh"), wvhHeader);
    file.SetFileName(Wide(dir.File("lone.wvh")).c_str());
    EXPECT_EQ(ErrorOf([&] { file.GetFileInfo(&info); }), "Error opening R&S wvd data file.");
    CKRSWvdhFile fresh;
    EXPECT_EQ(ErrorOf([&] { fresh.ReadData(); }),
              "Programming error: ReadHeader() must be called before calling ReadData() for R&S wvd data files.");
}

TEST_F(WvdhFixture, WritesHeaderAndDataThatReadBack)
{
    EXPECT_NEAR(CKRSWvdhFile::ComputeScaleFactor(1.0f), 4.316e-05, 1e-8);
    EXPECT_NEAR(CKRSWvdhFile::ComputeScaleFactor(0.0f), 9.65e-16, 1e-18);

    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, 0.0f }, { 0.0f, -1.0f } };
    array.Set(samples, 2, 1e6, 0.0);
    file.sampleRate = 1e6;
    file.centerFreq = 2.4e9;
    file.scale = CKRSWvdhFile::ComputeScaleFactor(1.0f);
    file.SetFileName(Wide(dir.File("out.wvh")).c_str());
    file.WriteHeader();
    file.WriteData(&array);
    file.WriteData(&array); // appends
    file.CloseDataFile();

    const std::string header = CKTempDir::ReadBytes(dir.File("out.wvh"));
    EXPECT_TRUE(std::regex_match(header, std::regex(R"(\{TYPE:RAW16LE\}\{COMPONENTS:IQ\}\{RESOLUTION:16\})"
                                                    R"(\{DATE:\d{4}-\d{1,2}-\d{1,2};\d\d:\d\d:\d\d\})"
                                                    R"(\{CLOCK:1000000\.000000\}\{REFLEVEL:13\.01\})"
                                                    R"(\{FREQUENCY:2400000000\.000000\})")))
        << header;
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("out.wvd")), Int16Pairs({ 23170, 0, 0, -23170, 23170, 0, 0, -23170 }));

    file.GetFileInfo(&info);
    file.blockRead = false;
    file.ReadData();
    ASSERT_EQ(file.data->GetNumPoints(), 4);
    EXPECT_NEAR(file.data->GetData()[3].im, -1.0f, 6e-4); // %.2f REFLEVEL costs up to 0.06 %
}

TEST_F(WvdhFixture, APairIsSavedAsAPairDataFirst)
{
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, 0.0f } };
    array.Set(samples, 1, 1e6, 0.0);
    file.sampleRate = 1e6;
    file.scale = CKRSWvdhFile::ComputeScaleFactor(1.0f);
    const auto startSave = [&](CKRSWvdhFile& writer) {
        Put("old header", "old data");
        writer.SetFileName(Wide(dir.File("cap.wvh")).c_str());
        writer.sampleRate = file.sampleRate;
        writer.scale = file.scale;
        writer.WriteHeader();
        writer.WriteData(&array);
    };
    const auto files = [&] {
        return std::distance(std::filesystem::directory_iterator(dir.Path()), {});
    };

    // Nothing is replaced before the pair is closed; then both are.
    startSave(file);
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")), "old header");
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvd")), "old data");
    file.CloseDataFile();
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvd")), Int16Pairs({ 23170, 0 }));
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")).substr(0, 14), "{TYPE:RAW16LE}");
    EXPECT_EQ(files(), 2);

    // Data that cannot be put in place: the failure is reported and the old
    // header stays with the old data.
    startSave(file);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with(".") && CKTempDir::ReadBytes(entry.path()).size() == 4)
            std::filesystem::remove(entry.path());
    EXPECT_EQ(ErrorOf([&] { file.CloseDataFile(); }),
        "Error writing data to R&S wvd data file.\nNo such file or directory.");
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")), "old header");
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvd")), "old data");
    EXPECT_EQ(files(), 2);

    // A pair never closed replaces nothing and leaves nothing behind.
    {
        CKRSWvdhFile unclosed;
        startSave(unclosed);
    }
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")), "old header");
    EXPECT_EQ(files(), 2);
}

// Fails each commit step given (step, then the end of the file's name)
// while it exists.
class CKInjectedFault
{
public:
    using Steps = std::vector<std::pair<std::string, std::string>>;
    explicit CKInjectedFault(Steps steps)
    {
        CKOutputFile::SetFaultHookForTests([steps](std::string_view at, const std::string& target) {
            return std::any_of(steps.begin(), steps.end(),
                               [&](const auto& s) { return at == s.first && target.ends_with(s.second); });
        });
    }
    ~CKInjectedFault() { CKOutputFile::SetFaultHookForTests(nullptr); }
};

// Saves block at rate 2e6, scaled for the peak, as the pair base.wvh +
// base.wvd in dir.
void SavePair(const CKTempDir& dir, const CKCArrayTD& block, float peak, const std::string& base = "cap")
{
    CKRSWvdhFile writer;
    writer.sampleRate = 2e6;
    writer.scale = CKRSWvdhFile::ComputeScaleFactor(peak);
    writer.SetFileName(Wide(dir.File(base + ".wvh")).c_str());
    writer.WriteHeader();
    writer.WriteData(&block);
    writer.CloseDataFile();
}

// Saves one sample at rate 2e6 as the pair base.wvh + base.wvd in dir.
void SavePair(const CKTempDir& dir, const std::string& base = "cap")
{
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, 0.0f } };
    array.Set(samples, 1, 1e6, 0.0);
    SavePair(dir, array, 1.0f, base);
}

// The files in dir by name, with their contents.
std::map<std::string, std::string> Files(const CKTempDir& dir)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files[entry.path().filename().string()] = CKTempDir::ReadBytes(entry.path());
    return files;
}

// How many of files hold bytes that start with these.
size_t Holding(const std::map<std::string, std::string>& files, const std::string& start)
{
    return std::count_if(files.begin(), files.end(), [&](const auto& file) { return file.second.starts_with(start); });
}

TEST_F(WvdhFixture, AFailureAtAnyStepOfTheSaveLeavesTheOldPairWhole)
{
    CKCArrayTD array;
    const CKComplex samples[] = { { 1.0f, 0.0f } };
    array.Set(samples, 1, 1e6, 0.0);
    const struct {
        const char* step;
        const char* file;
        const char* message;
    } cases[] = {
        // An injected step fails as a call of the system failing with EIO.
        { "sync", ".wvd", "Error writing data to R&S wvd data file.\nInput/output error." },
        { "sync", ".wvh", "Error writing to R&S wvh header file.\nInput/output error." },
        { "rename", ".wvd", "Error writing data to R&S wvd data file.\nInput/output error." },
        { "rename", ".wvh", "Error writing to R&S wvh header file.\nInput/output error." },
    };
    for (const auto& c : cases) {
        for (const bool existed : { true, false }) {
            SCOPED_TRACE(std::string(c.step) + " " + c.file + (existed ? " over a pair" : " new"));
            std::filesystem::remove(dir.File("cap.wvh"));
            std::filesystem::remove(dir.File("cap.wvd"));
            if (existed)
                Put("old header", "old data");
            CKInjectedFault fault(CKInjectedFault::Steps { { c.step, c.file } });
            CKRSWvdhFile writer;
            writer.sampleRate = 2e6;
            writer.scale = CKRSWvdhFile::ComputeScaleFactor(1.0f);
            writer.SetFileName(Wide(dir.File("cap.wvh")).c_str());
            writer.WriteHeader();
            writer.WriteData(&array);
            EXPECT_EQ(ErrorOf([&] { writer.CloseDataFile(); }), c.message);
            if (existed) {
                EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")), "old header");
                EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvd")), "old data");
            }
            // Nothing else is left behind: no half pair, no temporary.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), existed ? 2 : 0);
        }
    }
}

const std::string keptIntro = "Error writing to R&S wvh header file.\nInput/output error.\n"
                              "The previous R&S wvd data file could not be put back; it is kept as ";

// When the header cannot replace the old one and the old data file cannot be
// put back either, the old data are kept beside it under a name of their
// own, which the error gives; a later save of this process leaves them there.
TEST_F(WvdhFixture, OldDataThatCannotBePutBackAreKeptAndNamed)
{
    Put("old header", "old data");
    std::string message;
    {
        CKInjectedFault fault(CKInjectedFault::Steps { { "rename", ".wvh" }, { "restore", ".wvd" } });
        message = ErrorOf([&] { SavePair(dir); });
    }
    ASSERT_TRUE(message.starts_with(keptIntro)) << message;
    const std::filesystem::path kept = message.substr(keptIntro.size());
    EXPECT_EQ(kept.parent_path(), dir.Path());
    EXPECT_EQ(CKTempDir::ReadBytes(kept), "old data");
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvh")), "old header");
    EXPECT_NE(CKTempDir::ReadBytes(dir.File("cap.wvd")), "old data");
    EXPECT_EQ(Files(dir).size(), 3u);

    SavePair(dir);
    EXPECT_EQ(CKTempDir::ReadBytes(kept), "old data");
    EXPECT_EQ(Files(dir).size(), 3u);
}

// The old data kept by a run that failed twice are no leftover of a killed
// save: the next run's saves of the pair, the second over a name already
// taken by kept data, leave every kept copy where its error said.
TEST_F(WvdhFixture, KeptOldDataOutliveTheRunThatKeptThem)
{
    std::vector<std::filesystem::path> kept;
    for (const char* old : { "old data", "older data" }) {
        Put("old header", old);
        const auto message = CKInChild([&] {
            CKInjectedFault fault(CKInjectedFault::Steps { { "rename", ".wvh" }, { "restore", ".wvd" } });
            return ErrorOf([&] { SavePair(dir); });
        });
        ASSERT_TRUE(message && message->starts_with(keptIntro)) << message.value_or("(no message)");
        kept.emplace_back(message->substr(keptIntro.size()));
        SavePair(dir);
        ASSERT_TRUE(std::filesystem::exists(kept.back())) << kept.back();
        EXPECT_EQ(CKTempDir::ReadBytes(kept.back()), old);
    }
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(CKTempDir::ReadBytes(kept[0]), "old data");
    EXPECT_EQ(Files(dir).size(), 4u);
}

// A data file whose name is at or near the longest a folder takes (255
// bytes) has no room for ".kept" behind it: its old data are kept under a
// name whose stem gives up whole characters, never under the hidden
// temporary name that the next save of another process removes.
TEST_F(WvdhFixture, OldDataOfALongNameAreKeptUnderAShortenedName)
{
    const struct {
        const char* what;
        std::string unit;   // one character, repeated to fill the stem
    } stems[] = { { "ASCII", "a" }, { "two-byte", "\xC3\xA9" }, { "three-byte", "\xE2\x82\xAC" } };
    for (const auto& stem : stems) {
        for (size_t length = 250; length <= 255; ++length) {
            // Single bytes to reach the length exactly, then the stem's
            // characters, where the cut falls.
            const size_t units = (length - 4) / stem.unit.size();
            std::string base(length - 4 - units * stem.unit.size(), 'x');
            for (size_t i = 0; i < units; ++i)
                base += stem.unit;
            SCOPED_TRACE(std::string(stem.what) + " " + std::to_string(length) + " bytes");
            ASSERT_EQ((base + ".wvd").size(), length);
            Put("old header", "old data", base);
            const auto message = CKInChild([&] {
                CKInjectedFault fault(CKInjectedFault::Steps { { "rename", ".wvh" }, { "restore", ".wvd" } });
                return ErrorOf([&] { SavePair(dir, base); });
            });
            ASSERT_TRUE(message && message->starts_with(keptIntro)) << message.value_or("(no message)");
            const std::filesystem::path kept = message->substr(keptIntro.size());
            const std::string keptName = kept.filename().string();
            EXPECT_EQ(kept.parent_path(), dir.Path());
            EXPECT_LE(keptName.size(), 255u);
            EXPECT_TRUE(keptName.ends_with(".wvd.kept")) << keptName;
            const std::string keptStem = keptName.substr(0, keptName.size() - std::string(".wvd.kept").size());
            EXPECT_TRUE(base.starts_with(keptStem)) << keptName;
            EXPECT_GE(keptStem.size(), 240u);
            EXPECT_TRUE(base.size() + 9 > 255 ? keptStem.size() < base.size() : keptStem == base);
            // Cut between characters: the rest of the stem is whole characters.
            EXPECT_EQ(CKUtf8::Encode(CKUtf8::Decode(keptName)), keptName);
            EXPECT_EQ(CKTempDir::ReadBytes(kept), "old data");

            // The next save, by this process, leaves the kept copy where the error said.
            SavePair(dir, base);
            EXPECT_EQ(CKTempDir::ReadBytes(kept), "old data");
            std::filesystem::remove_all(dir.Path());
            std::filesystem::create_directories(dir.Path());
        }
    }
}

// A save killed between its two renames leaves a split pair (new data, old
// header) and two hidden files: the new header and the old data, their only
// copy. The next process's first save of the pair replaces both files and
// removes them (a process clears a target's leftovers once, at its first save
// of it, here the test's own process).
TEST_F(WvdhFixture, TheNextSaveRemovesWhatAKilledSaveLeftBehind)
{
    Put("old header", "old data");
    ASSERT_EQ(CKInChild([&] {
        SavePair(dir);
        return std::string("saved");
    }), std::string("saved"));
    const auto saved = Files(dir);
    Put("old header", "old data");
    const auto ended = CKInChild([&] {
        CKOutputFile::SetFaultHookForTests([](std::string_view at, const std::string& target) {
            if (at == "rename" && target.ends_with(".wvh"))
                _exit(0);   // killed between the renames
            return false;
        });
        SavePair(dir);
        return std::string("saved");
    });
    ASSERT_EQ(ended, std::string());
    const auto left = Files(dir);
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left.at("cap.wvh"), "old header");
    EXPECT_EQ(left.at("cap.wvd"), saved.at("cap.wvd"));
    EXPECT_EQ(Holding(left, "old data"), 1u);
    EXPECT_EQ(Holding(left, "{TYPE:RAW16LE}"), 1u);   // the new header

    // A save of another file in the folder leaves them alone.
    CKOutputFile other;
    ASSERT_TRUE(other.Create(dir.File("other.wvd")));
    ASSERT_TRUE(other.Commit());
    EXPECT_EQ(Files(dir).size(), 5u);

    SavePair(dir);
    const auto after = Files(dir);
    EXPECT_EQ(after.size(), 3u);
    EXPECT_EQ(after.at("cap.wvd"), saved.at("cap.wvd"));
    EXPECT_TRUE(after.at("cap.wvh").starts_with("{TYPE:RAW16LE}"));
    EXPECT_EQ(after.count("other.wvd"), 1u);
}

// An empty block saved over a pair replaces both files: a new header alone
// would put the old samples under the new rate and level.
TEST_F(WvdhFixture, AnEmptyBlockSavedOverAPairReplacesBothFiles)
{
    Put(wvhHeader, wvdSamples);
    SavePair(dir, CKCArrayTD(), 0.5f);
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("cap.wvd")), "");
    file.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 0);
    EXPECT_EQ(info.sampleRate, 2e6);
}

TEST(CKRSWvdhParseDate, OnlyATagWithAllFields)
{
    CKDateTime dt;
    EXPECT_TRUE(CKRSWvdhFile::ParseDate("{DATE:2024-1-2;03:04:05.25}", &dt));
    EXPECT_EQ(dt, (CKDateTime { { 2, 1, 2024 }, { 3, 4, 5.25 } }));
    EXPECT_FALSE(CKRSWvdhFile::ParseDate("{DATE:2024-1-2}", &dt));
    EXPECT_FALSE(CKReadRSWvFile::ParseDate("{DATE 2024-1-2;03:04:05}", &dt));
}

// A .wv file as R&S tools write it: TYPE, COMMENT, header tags, an EMPTYTAG
// filler that puts {WAVEFORM at 0x4000, then the samples.
std::string RSShapedWv(const std::string& samples, int count)
{
    std::string head = "{TYPE: SMU-WV, 837}{COMMENT: made by a generator: 3 samples}{DATE: 2023-11-07;14:15:16}"
                       "{LEVEL OFFS: 3.010300, 0.000000}{CLOCK: 20000000}{SAMPLES: "
        + std::to_string(count) + "}{CONTROL LENGTH: " + std::to_string(count) + "}";
    // The filler's length counts what lies between its colon and its closing
    // brace; R&S tools size it so that {WAVEFORM starts at 0x4000.
    const size_t fixed = head.size() + std::string("{EMPTYTAG-:}").size();
    size_t body = 0x4000 - fixed - 4;
    if (std::to_string(body).size() != 4)
        body = 0x4000 - fixed - std::to_string(body).size();
    head += "{EMPTYTAG-" + std::to_string(body) + ":#" + std::string(body - 1, ' ') + "}";
    return head + "{WAVEFORM-" + std::to_string(4 * count + 2) + ": #" + samples + "}";
}

struct WvFixture : ::testing::Test
{
    CKTempDir dir;
    CKReadRSWvFile reader;
    CKIQFileInfo info;

    void Put(const std::string& bytes)
    {
        CKTempDir::WriteBytes(dir.File("x.wv"), bytes);
        reader.SetFileName(Wide(dir.File("x.wv")).c_str());
    }
};

TEST_F(WvFixture, ReadsAFileWhoseWaveformStartsAt0x4000)
{
    const std::string bytes = RSShapedWv(Int16Pairs({ 32767, 0, 0, -32767, 125, -125 }), 3);
    ASSERT_EQ(bytes.find("{WAVEFORM"), 0x4000u);
    Put(bytes);
    reader.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 3);
    EXPECT_EQ(info.sampleRate, 2e7);
    EXPECT_EQ(info.captureDateTime, (CKDateTime { { 7, 11, 2023 }, { 14, 15, 16.0 } }));
    reader.blockRead = true;
    reader.firstSample = 1;
    reader.numSamplesToRead = 3;
    reader.ReadData();
    ASSERT_EQ(reader.data->GetNumPoints(), 3);
    EXPECT_EQ(reader.data->GetData()[0].im, -1.0f);
    EXPECT_FLOAT_EQ(reader.data->GetData()[1].re, 125.0f / 32767.0f);
    EXPECT_EQ(reader.data->GetData()[2].re, 0.0f);
    EXPECT_EQ(reader.data->dateTime.date.year, 2023);
}

TEST_F(WvFixture, RefusesBrokenFilesAndForgetsTheLastOffset)
{
    const std::string good = "{TYPE: SMU-WV,0}{CLOCK:1000}{WAVEFORM-9:#" + Int16Pairs({ 1, 2, 3, 4 }) + "}";
    Put(good);
    reader.GetFileInfo(&info);
    EXPECT_EQ(info.numSamples, 2);
    const struct {
        std::string bytes;
        const char* error;
    } cases[] = {
        { "{TYPE: SMU-WV,0}{CLOCK:1000}", "The WAVEFORM tag was not found in the R&S wv file." },
        { "{TYPE: SMU-WV,0}{WAVEFORM-9:#" + Int16Pairs({ 1, 2, 3, 4 }) + "}",
          "The parameter \"CLOCK\" was not found in the R&S wv file." },
        { "{CLOCK:0}{WAVEFORM-9:#" + Int16Pairs({ 1, 2, 3, 4 }) + "}",
          "The parameter \"CLOCK\" is not a valid sample rate in the R&S wv file." },
        { "{CLOCK:1000}{WAVEFORM-4000001:#" + Int16Pairs({ 1, 2 }) + "}",
          "The R&S wv file holds fewer samples than its WAVEFORM tag gives." },
        { "{CLOCK:1000}{SAMPLES:5}{WAVEFORM-9:#" + Int16Pairs({ 1, 2, 3, 4 }) + "}",
          "The SAMPLES tag does not match the length of the WAVEFORM tag in the R&S wv file." },
        { "{CLOCK:1000}{EMPTYTAG-99999999999:#}", "The tags of the R&S wv file are not well formed." },
        { "{CLOCK:1000", "The tags of the R&S wv file are not well formed." },
        { "garbage", "The tags of the R&S wv file are not well formed." },
        { "{" + std::string(300, 'A') + ":1}", "The tags of the R&S wv file are not well formed." },
        { "{CLOCK:1000}{WAVEFORM-9:" + Int16Pairs({ 1, 2, 3, 4 }) + "}", "The tags of the R&S wv file are not well formed." },
        { "", "Error reading from R&S wv file." },
    };
    for (const auto& c : cases) {
        Put(c.bytes);
        EXPECT_EQ(ErrorOf([&] { reader.GetFileInfo(&info); }), c.error) << c.bytes.substr(0, 40);
        EXPECT_EQ(ErrorOf([&] { reader.ReadData(); }),
                  "Programming error: ReadHeader() must be called before calling ReadData() for R&S wv files.");
    }
}

TEST(CKWriteRSWvFile, WritesTheVectorAndLeavesTheArrayAlone)
{
    CKTempDir dir;
    CKCArrayTD array;
    const CKComplex samples[] = { { 0.5f, 0.0f }, { 0.0f, -0.5f } };
    array.Set(samples, 2, 1e6, 0.0);
    CKWriteRSWvFile writer;
    writer.sampleRate = 1e6;
    writer.centerFreq = 0.0;
    writer.dateTime = CKDateTime { { 2, 1, 2024 }, { 3, 4, 5.9 } };
    writer.SetFileName(Wide(dir.File("v.wv")).c_str());
    writer.WriteHeader();
    writer.WriteData(&array);
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("v.wv")),
              "{TYPE: SMU-WV,0}{DATE:2024-01-02;03:04:05}{CLOCK:1000000.000000}{LEVEL OFFS:0.000000, 0.000000}"
              "{FREQUENCY:0.000000}{SAMPLES:2}{WAVEFORM-9:#"
                  + Int16Pairs({ 32767, 0, 0, -32767 }) + "}");
    EXPECT_EQ(array.GetData()[0].re, 0.5f); // the caller's samples are unchanged

    // Peak magnitude, not the largest part, is full scale; the RMS offset is the crest factor.
    const CKComplex mixed[] = { { 3.0f, 4.0f }, { 0.0f, 0.0f } };
    array.Set(mixed, 2, 1e6, 0.0);
    CKWriteRSWvFile second;
    second.sampleRate = 1e6;
    second.SetFileName(Wide(dir.File("m.wv")).c_str());
    second.WriteHeader();
    second.WriteData(&array);
    const std::string bytes = CKTempDir::ReadBytes(dir.File("m.wv"));
    EXPECT_NE(bytes.find("{LEVEL OFFS:3.010300, 0.000000}"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.substr(bytes.size() - 9, 8), Int16Pairs({ 19660, 26214, 0, 0 }));

    // The reader takes the writer's file back.
    CKReadRSWvFile reader;
    CKIQFileInfo info;
    reader.SetFileName(Wide(dir.File("m.wv")).c_str());
    reader.GetFileInfo(&info);
    reader.ReadData();
    EXPECT_NEAR(reader.data->GetData()[0].re, 0.6f, 1e-4);

    // Without WriteData no file appears; an all-zero block is written as zeros.
    CKWriteRSWvFile unfinished;
    unfinished.SetFileName(Wide(dir.File("u.wv")).c_str());
    unfinished.WriteHeader();
    CKCArrayTD zeros(2);
    zeros.SetSampleRate(1.0);
    CKWriteRSWvFile zero;
    zero.sampleRate = 1.0;
    zero.SetFileName(Wide(dir.File("z.wv")).c_str());
    zero.WriteHeader();
    zero.WriteData(&zeros);
    const std::string zeroBytes = CKTempDir::ReadBytes(dir.File("z.wv"));
    EXPECT_NE(zeroBytes.find("{LEVEL OFFS:0.0, 0.0}"), std::string::npos);
    EXPECT_EQ(zeroBytes.substr(zeroBytes.size() - 9, 8), std::string(8, '\0'));
}

} // namespace
