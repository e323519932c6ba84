#include "tests/e2e/CKEndToEndFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "core/gui/CWDialogBuilder.h"
#include "resources/CKMainMenu.h"

namespace {

using namespace std::chrono_literals;

// One value the user changes on a sheet: the page, the edit, the text typed
// (in the unit the sheet shows for the start-up value), and where the board
// shows it: an attribute write ("device out channel attr value"), or, when
// empty, the receive buffer's samples.
struct CKSheetChange {
    int page;
    int edit;
    const char* typed;
    std::string boardWrite;
};

struct CKFamilyCase {
    CKIIOFamily family;
    int model;
    const char* modelName;     // pane 0
    int rateCode;
    const char* xmtrDevice;
    const char* rcvrDevice;    // nullptr: a board without receivers
    bool real;                 // transmits the in-phase part only
    float backoffdB;           // the family's default
    int menuId;                // the Instrument menu's command of its sheet
    const char* caption;
    const char* commonTab;
    int xmtrPages, rcvrPages;
    int fileNameEdit;          // on the first transmitter's page
    CKSheetChange change;
};

std::ostream& operator<<(std::ostream& out, const CKFamilyCase& c) { return out << c.modelName; }

const CKFamilyCase kFamilies[] = {
    { CKIIOFamily::AD9361, 12, "FMCOMMS3", 1, "cf-ad9361-dds-core-lpc", "cf-ad9361-lpc", false, 2.0f,
        ID_INSTRUMENT_AD9361, "AD9361 (and PLUTO) Control", "Common", 2, 2, 1277,
        { 0, 1267, "2.4", "ad9361-phy out altvoltage1 frequency 2400000000" } },
    { CKIIOFamily::AD9371, 4, "AD9371", 100, "axi-ad9371-tx-hpc", "axi-ad9371-rx-hpc", false, 2.0f,
        ID_INSTRUMENT_AD9371, "AD9371 Control", "Common", 2, 2, 1334,
        { 0, 1320, "2.4", "ad9371-phy out altvoltage1 TX_LO_frequency 2400000000" } },
    { CKIIOFamily::ADRV9009, 5, "ADRV9009", 200, "axi-adrv9009-tx-hpc", "axi-adrv9009-rx-hpc", false, 5.0f,
        ID_INSTRUMENT_ADRV9009, "ADRV9009 Control", "All", 2, 2, 1115,
        { 0, 1168, "3.5", "adrv9009-phy out altvoltage0 frequency 3500000000" } },
    { CKIIOFamily::AD9081, 9, "AD9081", 400, "axi-ad9081-tx-hpc", "axi-ad9081-rx-hpc", false, 5.0f,
        ID_INSTRUMENT_AD9081, "AD9081 Control", "All", 4, 4, 1232,
        { 1, 1241, "125", "axi-ad9081-rx-hpc out voltage0_i main_nco_frequency 125000000" } },
    { CKIIOFamily::AD9082, 14, "AD9082", 401, "axi-ad9081-tx-hpc", "axi-ad9081-rx-hpc", false, 5.0f,
        ID_INSTRUMENT_AD9082, "AD9082 Control", "All", 2, 2, 1232,
        { 1, 1241, "250", "axi-ad9081-rx-hpc out voltage0_i main_nco_frequency 250000000" } },
    { CKIIOFamily::AD9172, 15, "AD9172", 800, "axi-ad9172-hpc", nullptr, false, 5.0f,
        ID_INSTRUMENT_AD9172, "AD9172 Control", "All", 1, 0, 1313,
        { 1, 1311, "75", "axi-ad9172-hpc out voltage6 frequency 75000000" } },
    { CKIIOFamily::FMCDAQ2, 10, "FMC-DAQ2", 500, "axi-ad9144-hpc", "axi-ad9680-hpc", true, 5.0f,
        ID_INSTRUMENT_FMCDAQ2, "FMCDAQ2 Control", "All", 2, 2, 1209,
        { 0, 1195, "2048", "" } },
};

std::string ReplaceValue(std::string settings, const std::string& key, const std::string& value)
{
    const size_t at = settings.find(key + " = ");
    const size_t end = settings.find("\r\n", at);
    return settings.replace(at, end - at, key + " = " + value);
}

class CKEndToEndFamilies : public CKEndToEndFixture, public testing::WithParamInterface<CKFamilyCase>
{
protected:
    const CKFamilyCase& Family() const { return GetParam(); }
    std::filesystem::path FamilyToneFile() const { return work.Path() / "family.iqbin"; }

    // The main scenario's settings for this family's board: its model and
    // rate, the tone at the family's transmit rate on transmitter 0,
    // receiver 0 on where the board has one, the common frequencies at 1 GHz
    // and the first channels' at 100 MHz.
    std::string FamilySettings()
    {
        const double rate = CKInstrADI::GetXmtrSampleRate(Family().rateCode);
        familyTone.Set(Tone().GetData(), Tone().GetNumPoints(), rate, 0.0);
        CKIQBinFile writer;
        writer.SetFileName(CKUtf8::Decode(FamilyToneFile().string()).c_str());
        writer.WriteToFile(&familyTone);

        std::string settings = MainScenarioSettings();
        settings = ReplaceValue(settings, "Instr:Polydyne:Model", std::to_string(Family().model));
        settings = ReplaceValue(settings, "Instr:Polydyne:Xcvr rate", std::to_string(Family().rateCode));
        settings.replace(settings.find(ToneFile().string()), ToneFile().string().size(), FamilyToneFile().string());
        if (!Family().rcvrDevice)
            settings = ReplaceValue(settings, "Instr:Polydyne:0:Rcvr on", "0");
        return settings + "Instr:Polydyne:Xmtr center freq = 1000000000\r\n"
                          "Instr:Polydyne:Rcvr center freq = 1000000000\r\n"
                          "Instr:Polydyne:0:Xmtr center freq = 100000000\r\n"
                          "Instr:Polydyne:0:Rcvr center freq = 100000000\r\n";
    }

    // The integers the board must be sent for the tone: normalised to a
    // peak of one, the family's backoff below full scale, truncated.
    std::vector<int16_t> FamilyTransmit() const
    {
        float peak = 0.0f;
        for (int i = 0; i < familyTone.GetNumPoints(); ++i)
            peak = std::max({ peak, std::fabs(familyTone.GetData()[i].re), std::fabs(familyTone.GetData()[i].im) });
        const float amplitude = 32767.0f * std::pow(10.0f, -Family().backoffdB / 20.0f);
        std::vector<int16_t> values;
        for (int i = 0; i < familyTone.GetNumPoints(); ++i) {
            values.push_back(static_cast<int16_t>(familyTone.GetData()[i].re / peak * amplitude));
            if (!Family().real)
                values.push_back(static_cast<int16_t>(familyTone.GetData()[i].im / peak * amplitude));
        }
        return values;
    }

    int Refills() const { return static_cast<int>(emulator.CommandCount("READBUF")); }

    // The tone is on the board and, where it has receivers, blocks come in;
    // false at once when an error is recorded.
    bool StartAndWaitForTheBoard()
    {
        const size_t errors = presenter.Errors().size();
        const int refills = Refills();
        app->MainWindow()->Command(ID_TOOLBAR_START)->trigger();
        const auto running = [&] {
            return Pane(0).toStdString() == Family().modelName && Pane(1).toStdString() == "LAN:" + address
                && !emulator.Buffer(Family().xmtrDevice).written.empty()
                && (!Family().rcvrDevice || Refills() >= refills + 3);
        };
        PumpUntil([&] { return running() || presenter.Errors().size() > errors; }, 20s);
        return running();
    }

    std::string Messages() const
    {
        std::string all;
        for (const CKError& e : presenter.Errors())
            all += e.GetMessageUTF8() + "\n" + e.GetCallStack() + "\n";
        return all;
    }

    CKCArrayTD familyTone;
};

// Each family's sheet, opened from the menu, shows that family's pages; one
// value changed there and OK reach the board at the next Start, which
// connects, transmits the tone as the family scales it and receives.
TEST_P(CKEndToEndFamilies, SheetChangeReachesTheBoardThatRuns)
{
    const CKFamilyCase& c = Family();
    emulator.SetBoard(CKIIOBoard::Make(c.family));
    WriteStartupFile(FamilySettings());
    StartProgram();

    CWRovanSheetView* sheet = OpenSheet(c.menuId, c.caption);
    ASSERT_NE(sheet, nullptr) << Messages();
    auto* tabs = sheet->findChild<QTabWidget*>();
    std::vector<std::string> expectedTabs { c.commonTab };
    for (int k = 1; k <= c.xmtrPages; ++k)
        expectedTabs.push_back("Xmtr " + std::to_string(k));
    for (int k = 1; k <= c.rcvrPages; ++k)
        expectedTabs.push_back("Rcvr " + std::to_string(k));
    std::vector<std::string> shownTabs;
    for (int i = 0; i < tabs->count(); ++i)
        shownTabs.push_back(tabs->tabText(i).toStdString());
    EXPECT_EQ(shownTabs, expectedTabs);
    // Shown from the managers' settings: the file transmitter 0 plays.
    auto* fileName = CWDialogBuilder::Control<QLineEdit>(sheet->Page(1), c.fileNameEdit);
    ASSERT_NE(fileName, nullptr);
    EXPECT_EQ(fileName->text().toStdString(), FamilyToneFile().string());

    auto* edit = CWDialogBuilder::Control<QLineEdit>(sheet->Page(c.change.page), c.change.edit);
    ASSERT_NE(edit, nullptr);
    tabs->setCurrentIndex(c.change.page);
    edit->selectAll();
    QTest::keyClicks(edit, c.change.typed);
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !sheet->isVisible(); })) << Messages();
    ExpectNoErrors();

    ASSERT_TRUE(StartAndWaitForTheBoard()) << Messages();
    if (c.change.boardWrite.empty()) {
        EXPECT_EQ(emulator.Buffer(c.rcvrDevice).samples, std::stoull(c.change.typed));
    } else {
        const std::vector<std::string> writes = emulator.WriteTexts();
        EXPECT_NE(std::find(writes.begin(), writes.end(), c.change.boardWrite), writes.end())
            << testing::PrintToString(writes);
    }

    const CKIIOBufferInfo sent = emulator.Buffer(c.xmtrDevice);
    EXPECT_TRUE(sent.cyclic);
    const std::vector<int16_t> expected = FamilyTransmit();
    const std::vector<int16_t> written = Int16s(sent.written);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_LE(std::abs(written[i] - expected[i]), 1) << i;

    app->MainWindow()->Command(ID_TOOLBAR_STOP)->trigger();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Boards, CKEndToEndFamilies, testing::ValuesIn(kFamilies),
    [](const testing::TestParamInfo<CKFamilyCase>& info) {
        std::string name = info.param.modelName;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

using CKEndToEndReceivers = CKEndToEndFixture;

// Receivers 3 and 4 switched on for a board that serves two: the run stops
// with a refusal naming the first of them, before any receive buffer is
// made. As the refusal advises, OK on the board's sheet switches them off,
// and the next Start runs.
TEST_F(CKEndToEndReceivers, ReceiversTheBoardLacksAreRefusedUntilSwitchedOff)
{
    WriteStartupFile(MainScenarioSettings() + "Instr:Polydyne:2:Rcvr on = 1\r\nInstr:Polydyne:3:Rcvr on = 1\r\n");
    StartProgram();
    app->MainWindow()->Command(ID_TOOLBAR_START)->trigger();
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
        "Receiver 3 is on, but the FMCOMMS3 has no receiver 3.\nSwitch it off on the instrument's control sheet.");
    EXPECT_EQ(emulator.Buffer("cf-ad9361-lpc").opens, 0);
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));

    CWRovanSheetView* sheet = OpenSheet(ID_INSTRUMENT_AD9361, "AD9361 (and PLUTO) Control");
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !sheet->isVisible(); }));
    EXPECT_TRUE(StartAndWaitForBlocks());
    app->MainWindow()->Command(ID_TOOLBAR_STOP)->trigger();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(presenter.Errors().size(), 1u);
}

} // namespace
