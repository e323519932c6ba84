// Before any Qt header: the multi-file data manager has a member named like
// Qt's "slots" keyword.
#include "iqfiles/CKMultiDataMgr.h"

#include "tests/e2e/CKEndToEndFixture.h"

#include <functional>

#include "core/CKCFormat.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/CKWriteRSWvFile.h"

namespace {

using namespace std::chrono_literals;

using Writer = std::function<void(const std::wstring& name, const CKCArrayTD& tone)>;

struct CKFormatCase {
    const char* name;
    const char* fileName;
    Writer write;
    std::string settings;  // what the file's type needs besides its name
    int tolerance;         // in steps of the board's integers: the format's own rounding
};

std::ostream& operator<<(std::ostream& out, const CKFormatCase& c) { return out << c.name; }

std::string TxtType(int type)
{
    return "DataManager:File 0:Txt file type = " + std::to_string(type) + "\r\n";
}

// A generic text file of one "I,Q" line per sample.
void WriteGenericTxt(const std::wstring& name, const CKCArrayTD& tone)
{
    std::string text;
    for (int i = 0; i < tone.GetNumPoints(); ++i)
        text += CKCFormat::Format("%.9g,%.9g\r\n", tone.GetData()[i].re, tone.GetData()[i].im);
    CKTempDir::WriteBytes(CKUtf8::Encode(name), text);
}

const CKFormatCase kFormats[] = {
    { "IQBin", "tone.iqbin",
        [](const std::wstring& name, const CKCArrayTD& tone) {
            CKIQBinFile file;
            file.SetFileName(name.c_str());
            file.WriteToFile(&tone);
        },
        "", 1 },
    { "IQTxt", "tone.iqtxt",
        [](const std::wstring& name, const CKCArrayTD& tone) {
            CKIQTxtFile file;
            file.SetFileName(name.c_str());
            file.WriteToFile(&tone);
        },
        "", 1 },
    { "ADIVSATxt", "tone.txt",
        [](const std::wstring& name, const CKCArrayTD& tone) {
            CKADIVSATxtFile file;
            file.SetFileName(name.c_str());
            file.WriteToFile(&tone);
        },
        TxtType(MULTIDATAMGR_FILE_ADI_VSA_TXT), 1 },
    { "RSWv", "tone.wv",
        [](const std::wstring& name, const CKCArrayTD& tone) {
            CKWriteRSWvFile file;
            file.SetFileName(name.c_str());
            file.sampleRate = tone.GetSampleRate();
            file.WriteHeader();
            file.WriteData(&tone);
        },
        "", 2 },
    { "GenericTxtIQ", "tone.txt", WriteGenericTxt,
        TxtType(MULTIDATAMGR_FILE_GENERIC_TXT_IQ) + "DataManager:File 0:Txt file sample rate = "
            + std::to_string(CKInstrADI::GetXmtrSampleRate(1)) + "\r\n",
        1 },
};

class CKEndToEndFormats : public CKEndToEndFixture, public testing::WithParamInterface<CKFormatCase>
{
};

// The tone in each readable format goes out to the board as the same
// normalised integers.
TEST_P(CKEndToEndFormats, TransmitsTheFileAsWritten)
{
    const CKFormatCase& c = GetParam();
    const std::filesystem::path file = work.Path() / c.fileName;
    c.write(CKUtf8::Decode(file.string()), Tone());
    std::string settings = MainScenarioSettings();
    settings.replace(settings.find(ToneFile().string()), ToneFile().string().size(), file.string());
    WriteStartupFile(settings + c.settings);
    StartProgram();

    ASSERT_TRUE(StartAndWaitForBlocks()) << (presenter.Errors().empty() ? "" : presenter.Errors()[0].GetMessageUTF8());
    const std::vector<int16_t> expected = ExpectedTransmit();
    const std::vector<int16_t> written = Int16s(emulator.Buffer("cf-ad9361-dds-core-lpc").written);
    ASSERT_EQ(written.size(), expected.size());
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i)
        worst = std::max(worst, std::abs(written[i] - expected[i]));
    EXPECT_LE(worst, c.tolerance);
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Formats, CKEndToEndFormats, testing::ValuesIn(kFormats),
    [](const testing::TestParamInfo<CKFormatCase>& info) { return std::string(info.param.name); });

} // namespace
