#include "tests/e2e/CKEndToEndFixture.h"

namespace {

using namespace std::chrono_literals;

struct CKFamilyCase {
    CKIIOFamily family;
    int model;
    const char* modelName;
};

std::ostream& operator<<(std::ostream& out, const CKFamilyCase& c) { return out << c.modelName; }

class CKEndToEndFamilies : public CKEndToEndFixture, public testing::WithParamInterface<CKFamilyCase>
{
protected:
    // How many receive buffers the program has asked the board for.
    int Refills() const
    {
        const auto commands = emulator.Commands();
        return static_cast<int>(std::count_if(commands.begin(), commands.end(),
            [](const std::string& c) { return c.rfind("READBUF ", 0) == 0; }));
    }
    std::string BufferCommands() const
    {
        std::string all;
        for (const std::string& command : emulator.Commands())
            if (command.find("BUF") != std::string::npos || command.rfind("OPEN", 0) == 0)
                all += command + "; ";
        return all;
    }
};

// Each board family with receivers connects and runs: its model in pane 0,
// the connection in pane 1, and its blocks coming in.
TEST_P(CKEndToEndFamilies, ConnectsAndRuns)
{
    const CKFamilyCase& c = GetParam();
    emulator.SetBoard(CKIIOBoard::Make(c.family));
    std::string settings = MainScenarioSettings();
    settings.replace(settings.find("Model = 12"), 10, "Model = " + std::to_string(c.model));
    // Receive only: the tone's rate is one of the AD9361's.
    const std::string unwanted = "Instr:Polydyne:0:Xmtr on = 1\r\n";
    settings.erase(settings.find(unwanted), unwanted.size());
    WriteStartupFile(settings);
    StartProgram();

    app->MainWindow()->DoToolbarStart();
    EXPECT_TRUE(PumpUntil([&] {
        return Refills() >= 3 && Pane(0).toStdString() == c.modelName && Pane(1).toStdString() == "LAN:" + address;
    }, 20s)) << Pane(0).toStdString() << " | " << Pane(1).toStdString() << " | " << BufferCommands();
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

INSTANTIATE_TEST_SUITE_P(Boards, CKEndToEndFamilies,
    testing::Values(CKFamilyCase { CKIIOFamily::AD9361, 12, "FMCOMMS3" },
        CKFamilyCase { CKIIOFamily::AD9371, 4, "AD9371" },
        CKFamilyCase { CKIIOFamily::ADRV9009, 5, "ADRV9009" },
        CKFamilyCase { CKIIOFamily::AD9081, 9, "AD9081" },
        CKFamilyCase { CKIIOFamily::AD9082, 14, "AD9082" },
        CKFamilyCase { CKIIOFamily::FMCDAQ2, 10, "FMC-DAQ2" }),
    [](const testing::TestParamInfo<CKFamilyCase>& info) {
        std::string name = info.param.modelName;
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        return name;
    });

} // namespace
