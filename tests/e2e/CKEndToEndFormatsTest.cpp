/*
 * Writes the fixture's tone in each of several file formats, byte by byte, then runs the whole
 * program with transmitter 0 playing that file and compares what the emulator's DDS buffer
 * received with the integers the fixture expects. Each CKFormatCase pairs a writer with the file
 * name the transmitter is given and any settings lines the slot needs. The writer runs first, then
 * StartWithTransmitFile swaps the tone's path in the main scenario for the new file and starts the
 * program, so the start-up recall finds the file already on disk. Two further cases check
 * refusals: an xdat capture, and a waveform with a non-finite sample, each stopping the run before
 * the board's buffer is opened.
 */
#include "tests/e2e/CKEndToEndFixture.h"

#include <cmath>
#include <functional>
#include <limits>

#include "core/CKCFormat.h"
#include "iqfiles/CKMultiDataMgr.h"

namespace {

using namespace std::chrono_literals;

// Every file below is written byte by byte as its format lays it out: the
// tone of the fixture (1000 samples at 2 Msps, amplitude 0.5), as floats,
// as text, or as 16-bit integers of a 30000-count peak.
constexpr double kRate = 2e6;
// Peak count of the 16-bit formats: the tone's amplitude 0.5 maps to 30000, so a count of 1 stands
// for 0.5 / 30000 = 1.666667e-05, the scale the headers below declare.
constexpr double kCounts = 30000.0;

using Writer = std::function<void(const std::filesystem::path& folder, const CKCArrayTD& tone)>;

// One format to test; settings is appended to the start-up file after the main scenario's lines.
struct CKFormatCase {
    const char* name;
    const char* fileName;     // the name the transmitter is given
    Writer write;
    std::string settings;     // what the slot needs besides the name
};

std::ostream& operator<<(std::ostream& out, const CKFormatCase& c) { return out << c.name; }

// Appends value's raw bytes in host order, e.g. an int32_t adds 4 bytes and a double adds 8.
template <class T>
void Append(std::string& bytes, T value)
{
    char raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.append(raw, sizeof(T));   // the machine is little-endian, as the formats are
}

// Scales to the 30000-count peak and rounds to nearest: 0.25 gives 15000 and -0.5 gives -30000, so
// values within the tone's amplitude stay inside int16.
int16_t Count(float value)
{
    return static_cast<int16_t>(std::lround(value / 0.5 * kCounts));
}

// int16 I, int16 Q, sample after sample.
std::string Int16Pairs(const CKCArrayTD& tone)
{
    std::string bytes;
    for (int i = 0; i < tone.GetNumPoints(); ++i) {
        Append(bytes, Count(tone.GetData()[i].re));
        Append(bytes, Count(tone.GetData()[i].im));
    }
    return bytes;
}

// One line per sample, made from the sample's time, I and Q.
using Line = std::string (*)(double t, double i, double q);

// Sample i's time is i / kRate, e.g. sample 3 is at 1.5e-06 s.
std::string Lines(const CKCArrayTD& tone, Line line)
{
    std::string text;
    for (int i = 0; i < tone.GetNumPoints(); ++i)
        text += line(i / kRate, tone.GetData()[i].re, tone.GetData()[i].im);
    return text;
}

// One count per line: I and Q alternating, or every I and then every Q.
std::string Counts(const CKCArrayTD& tone, bool interleaved)
{
    const int n = tone.GetNumPoints();
    std::string text;
    for (int j = 0; j < 2 * n; ++j) {
        const int i = interleaved ? j / 2 : j % n;
        const bool q = interleaved ? j % 2 == 1 : j >= n;
        text += std::to_string(Count(q ? tone.GetData()[i].im : tone.GetData()[i].re)) + "\r\n";
    }
    return text;
}

// Settings key choosing how file 0 of the data manager reads a text file.
std::string TxtType(int type)
{
    return "DataManager:File 0:Txt file type = " + std::to_string(type) + "\r\n";
}

// Only the formats with no time column and no rate header (plain I Q, and the two count layouts)
// are given the rate this way.
std::string TxtRate()
{
    return "DataManager:File 0:Txt file sample rate = 2000000\r\n";
}

void Write(const std::filesystem::path& file, const std::string& bytes)
{
    CKTempDir::WriteBytes(file, bytes);
}

// Nine significant digits bring a float back exactly, so these lines lose nothing; the time
// argument is ignored.
std::string IQ(double, double i, double q, const char* separator, const char* end)
{
    return CKCFormat::Format("%.9g%s%.9g%s", i, separator, q, end);
}

std::string TimeIQ(double t, double i, double q, const char* separator, const char* end)
{
    return CKCFormat::Format("%.10e%s%.9g%s%.9g%s", t, separator, i, separator, q, end);
}

std::string VsaIQ(double, double i, double q)
{
    // %e keeps six decimals, so this layout rounds the floats; the test allows one count of
    // difference for that.
    return CKCFormat::Format("%e,%e\n", i, q);
}

// Where a format has two files (header and data), both are written and the transmitter is given
// the name in fileName.
const CKFormatCase kFormats[] = {
    { "IQBinVersion1", "tone.iqbin",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            std::string bytes;
            Append<int32_t>(bytes, 1);
            Append<int32_t>(bytes, tone.GetNumPoints());
            Append<double>(bytes, kRate);
            Append<double>(bytes, 0.0);
            Append<double>(bytes, 915e6);
            for (int i = 0; i < tone.GetNumPoints(); ++i) {
                Append<float>(bytes, tone.GetData()[i].re);
                Append<float>(bytes, tone.GetData()[i].im);
            }
            Write(folder / "tone.iqbin", bytes);
        },
        "" },
    { "IQTxt", "tone.iqtxt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.iqtxt",
                "IQTxt v1\nNumSamples         1000\nSampleRate 2000000.000\nCenterFreq 915000000.000\n"
                    + Lines(tone, [](double, double i, double q) { return CKCFormat::Format("%.6e %.6e\n", i, q); }));
        },
        "" },
    { "AgilentBin", "tone.bin",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.bin.txt", "XDelta\t5e-07\nYScale\t1.666667e-05\nInputCenter\t915000000\n"
                                           "FreqValidMin\t914200000\nFreqValidMax\t915800000\nXStart\t0\n");
            Write(folder / "tone.bin", Int16Pairs(tone));
        },
        "" },
    { "AgilentVSATxt", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt", "XDelta\t5e-07\nInputCenter\t915000000\nXStart\t0\nY\n"
                    + Lines(tone, [](double t, double i, double q) { return IQ(t, i, q, "\t", "\n"); }));
        },
        TxtType(MULTIDATAMGR_FILE_AGILENT_VSA_TXT) },
    { "ADIVSATxt", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt", "InputZoom\tTRUE\nInputCenter\t915000000.0\nXDelta\t5.000000000E-07\n"
                                       "XDomain\t2\nXUnit\tSec\nFreqValidMax\t915800000.0\n"
                                       "FreqValidMin\t914200000.0\nXStart\t0.0\nY\n" + Lines(tone, VsaIQ));
        },
        TxtType(MULTIDATAMGR_FILE_ADI_VSA_TXT) },
    { "ADIVSATxtMicroseconds", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            // Same layout as ADIVSATxt but XDelta in microseconds: 0.5 us is 5e-07 s, one sample
            // at 2 Msps.
            Write(folder / "tone.txt", "InputZoom\tTRUE\nInputCenter\t915000000.0\nXDelta\t0.5\nXDomain\t2\n"
                                       "XUnit\tSec\nXStart\t0.0\nY\n" + Lines(tone, VsaIQ));
        },
        TxtType(MULTIDATAMGR_FILE_ADI_VSA_TXT_USEC) },
    { "TextIQ", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt",
                Lines(tone, [](double t, double i, double q) { return IQ(t, i, q, " ", "\n"); }));
        },
        TxtType(MULTIDATAMGR_FILE_GENERIC_TXT_IQ) + TxtRate() },
    { "TextTimeIQ", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt", "Time\tI\tQ\n"
                    + Lines(tone, [](double t, double i, double q) { return TimeIQ(t, i, q, "\t", "\n"); }));
        },
        TxtType(MULTIDATAMGR_FILE_GENERIC_TXT_TIQ) },
    { "CsvTimeIQ", "tone.csv",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.csv", "Time,I,Q\r\n"
                    + Lines(tone, [](double t, double i, double q) { return TimeIQ(t, i, q, ",", "\r\n"); }));
        },
        TxtType(MULTIDATAMGR_FILE_GENERIC_CSV_TIQ) },
    { "DpgInterleaved", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt", "; tone, I and Q alternate\r\n" + Counts(tone, true));
        },
        TxtType(MULTIDATAMGR_FILE_ADI_DPG_TXT_INTERLEAVED) + TxtRate() },
    { "DpgBlocks", "tone.txt",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.txt", "; tone, every I, then every Q\r\n" + Counts(tone, false));
        },
        TxtType(MULTIDATAMGR_FILE_ADI_DPG_TXT_BLOCKS) + TxtRate() },
    { "RSWvhWvd", "tone.wvh",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.wvh", "{TYPE:RAW16LE}{COMPONENTS:IQ}{RESOLUTION:16}{DATE:2026-12-14;09:30:00}"
                                       "{CLOCK:2000000.000000}{REFLEVEL:-10.00}{FREQUENCY:915000000.000000}");
            Write(folder / "tone.wvd", Int16Pairs(tone));
        },
        "" },
    { "RSWv", "tone.wv",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.wv", "{TYPE: SMU-WV,0}{DATE:2026-12-14;09:30:00}{CLOCK:2000000.000000}"
                                      "{LEVEL OFFS:0.0, 0.0}{FREQUENCY:915000000.000000}{SAMPLES:1000}"
                                      "{WAVEFORM-4001:#" + Int16Pairs(tone) + "}");
        },
        "" },
    { "SIQ", "tone.siqh",
        [](const std::filesystem::path& folder, const CKCArrayTD& tone) {
            Write(folder / "tone.siqh", "RSASIQHT:1\nNumberFormat:IQ-Int16\nDataScale:1.666667e-05\n"
                                        "SampleRate:2000000\nCenterFrequency:915000000\nAcqBandwidth:1600000\n"
                                        "TimeRefWallTime:2026-12-14T09:30:00.000\n");
            Write(folder / "tone.siqd", Int16Pairs(tone));
        },
        "" },
};

class CKEndToEndTransmitFile : public CKEndToEndFixture
{
protected:
    // The main scenario with transmitter 0 playing file (and the slot's
    // further settings).
    void StartWithTransmitFile(const std::string& file, const std::string& slotSettings)
    {
        std::string settings = MainScenarioSettings();
        // Replaces the first occurrence of the tone's path with the new file's; the main scenario
        // must contain ToneFile()'s string, since find's npos would make replace throw
        // std::out_of_range.
        settings.replace(settings.find(ToneFile().string()), ToneFile().string().size(), (work.Path() / file).string());
        WriteStartupFile(settings + slotSettings);
        StartProgram();
    }
};

class CKEndToEndFormats : public CKEndToEndTransmitFile, public testing::WithParamInterface<CKFormatCase>
{
};

// The tone in each readable format goes out to the board as the normalised
// integers of the tone, within a step of the board's integers: the rounding
// of the format's own numbers, then the driver's truncation.
TEST_P(CKEndToEndFormats, TransmitsTheFileAsWritten)
{
    const CKFormatCase& c = GetParam();
    // Written before the program starts, so the start-up recall and first Start see the file.
    c.write(work.Path(), Tone());
    StartWithTransmitFile(c.fileName, c.settings);

    // On failure the message shows the first recorded error, which usually names the reader's
    // complaint.
    ASSERT_TRUE(StartAndWaitForBlocks()) << (presenter.Errors().empty() ? "" : presenter.Errors()[0].GetMessageUTF8());
    const std::vector<int16_t> expected = ExpectedTransmit();
    const std::vector<int16_t> written = Int16s(emulator.Buffer("cf-ad9361-dds-core-lpc").written);
    ASSERT_EQ(written.size(), expected.size());
    // Largest absolute difference over all integers; each format's own rounding plus the driver's
    // truncation may move a value by at most one count.
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(written[i] - expected[i]));
    EXPECT_LE(worst, 1);
    // Stops and exits as a user would: no thread may be left running and no error may be recorded.
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

// Xdat captures are read in blocks only: as a transmit file the run stops
// with the reader's refusal, naming the file and its transmitter, before
// anything goes to the board.
TEST_F(CKEndToEndTransmitFile, AnXdatFileStopsTheRun)
{
    Write(work.Path() / "tone.xhdr", "<?xml version=\"1.0\"?>\n<data_file sample_rate=\"2000000\" "
                                     "scale_factor=\"2.543e-10\" center_frequency=\"915 MHz\" samples=\"1000\" "
                                     "data_encoding=\"int16\"/>\n");
    // Data beside its header; the transmitter is given the header's name.
    Write(work.Path() / "tone.xdat", Int16Pairs(Tone()));
    StartWithTransmitFile("tone.xhdr", "");

    app->MainWindow()->DoToolbarStart();
    // The refusal arrives as a recorded error; 20 s leaves room for the whole start-up chain.
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    // The slot is transmitter 0 in the settings but the message counts from 1.
    EXPECT_TRUE(ErrorRecorded("Programming error: full reads of xdat files are not supported.\nTransmitter 1 file: "
                              + (work.Path() / "tone.xhdr").string()))
        << presenter.Errors().at(0).GetMessageUTF8();
    // No open of the DDS buffer means nothing was sent to the board.
    EXPECT_EQ(emulator.Buffer("cf-ad9361-dds-core-lpc").opens, 0);
    EXPECT_EQ(Exit(), 0);
}

// A waveform with an infinite or undefined sample would go out as silence,
// scaled by its peak: the run stops with the refusal, naming the sample and
// the file, before anything goes to the board.
class CKEndToEndNonFiniteWaveform : public CKEndToEndTransmitFile
{
protected:
    // Takes the tone, replaces sample 7 with sample, and writes it with the program's own
    // CKIQBinFile writer, so only the non-finite value differs from a valid file.
    void ExpectRefused(CKComplex sample, const std::string& line)
    {
        CKCArrayTD waveform;
        waveform.Set(&Tone());
        waveform.GetData()[7] = sample;
        const std::filesystem::path file = work.Path() / "wave.iqbin";
        CKIQBinFile writer;
        // The path is handed over as decoded UTF-8 so non-ASCII temporary folders still work.
        writer.SetFileName(CKUtf8::Decode(file.string()).c_str());
        writer.WriteToFile(&waveform);
        StartWithTransmitFile("wave.iqbin", "");

        app->MainWindow()->DoToolbarStart();
        ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
        EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
        EXPECT_TRUE(ErrorRecorded("The file holds a sample that is not a finite number.\n" + line
                                  + "\nTransmitter 1 file: " + file.string()))
            << presenter.Errors().at(0).GetMessageUTF8();
        EXPECT_EQ(emulator.Buffer("cf-ad9361-dds-core-lpc").opens, 0);
        EXPECT_EQ(Exit(), 0);
    }
};

TEST_F(CKEndToEndNonFiniteWaveform, AnInfiniteSampleStopsTheRun)
{
    // The message prints infinity as inf.
    ExpectRefused({ std::numeric_limits<float>::infinity(), 0.25f }, "Sample 7 (counted from 0): I = inf, Q = 0.25.");
}

TEST_F(CKEndToEndNonFiniteWaveform, AnUndefinedSampleStopsTheRun)
{
    // The message prints the quiet NaN as nan.
    ExpectRefused({ 0.25f, std::numeric_limits<float>::quiet_NaN() }, "Sample 7 (counted from 0): I = 0.25, Q = nan.");
}

// Test names come from each case's name, which gtest needs to be unique and made of letters,
// digits or underscores; every name in kFormats is.
INSTANTIATE_TEST_SUITE_P(Formats, CKEndToEndFormats, testing::ValuesIn(kFormats),
    [](const testing::TestParamInfo<CKFormatCase>& info) { return std::string(info.param.name); });

} // namespace
