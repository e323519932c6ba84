/*
 * Runs the program's own threads against the board emulator on a loopback address. The start-up
 * settings choose a LAN connection to it, Start must open its receive buffer and read from it, and
 * Stop must close that buffer with no errors reported. The fixture works in a temporary folder
 * holding the filter file and restores the previous folder once the application is gone.
 */
#include "app/gui/tests/CKAppFixture.h"

#include <QAction>

#include <algorithm>
#include <filesystem>

#include "core/gui/CWTextStatusBar.h"
#include "tests/emulator/CKIIOEmulator.h"

namespace {

// The whole program against the board emulator: every thread its own class
// (the plot threads behaving as hidden windows), started from its start-up
// settings, run from the toolbar and stopped.
class CWRovanAppRunTest : public CKAppFixture
{
protected:
    CWRovanAppRunTest()
        : previousFolder(std::filesystem::current_path())
    {
        // The AD9361 filter configuration is read from ./Baseband.
        std::filesystem::create_directories(workFolder.Path() / "Baseband");
        CKTempDir::WriteBytes(workFolder.Path() / "Baseband" / "AD9361_2Msps.ftr",
            "TX 3 GAIN 0 INT 1\nRX 3 GAIN -6 DEC 1\n0,0\n");
        std::filesystem::current_path(workFolder.Path());
        factory = CWRovanThreadFactory::Program();
        factory.makeSettingsFileView = [this] { return chooser; };
    }
    ~CWRovanAppRunTest() override
    {
        // The application is destroyed while the work folder is still current.
        app.reset();
        std::filesystem::current_path(previousFolder);
    }

    CKTempDir workFolder;
    std::filesystem::path previousFolder;
    CKIIOEmulator board;
};

TEST_F(CWRovanAppRunTest, StartConnectsTheBoardAndStopLetsItGo)
{
    board.Start("127.0.0.94", 30431);
    WriteStartupFile("Instr:Polydyne:Model = 12\r\nInstr:Polydyne:Connection type = 1\r\n"
                     "Instr:Polydyne:IP address = \"127.0.0.94\"\r\nInstr:Polydyne:Xcvr rate = 1\r\n"
                     "Instr:Polydyne:Rcvr num samples = 4096\r\nInstr:Polydyne:0:Rcvr on = 1\r\n");
    Launch();
    ASSERT_TRUE(PumpUntil([&] { return Window().AllThreadsReady() && !Window().SettingsChainRunning(); }));

    Window().Command(32778)->trigger();  // Start
    CWTextStatusBar* status = Window().StatusBar();
    // Pane 1 names the connection once the board is connected, and pane 0 the board.
    ASSERT_TRUE(PumpUntil([&] { return status->GetPaneText(1) == "LAN:127.0.0.94"; }));
    EXPECT_EQ(status->GetPaneText(0), "FMCOMMS3");
    ASSERT_TRUE(board.WaitBufferOpens("cf-ad9361-lpc", 1, 10000));
    const auto commands = board.Commands();
    // READBUF commands show that samples were read.
    EXPECT_GT(std::count_if(commands.begin(), commands.end(),
                  [](const std::string& c) { return c.rfind("READBUF", 0) == 0; }),
        0);

    Window().Command(32779)->trigger();  // Stop
    // A cleared pane holds a single space.
    ASSERT_TRUE(PumpUntil([&] { return status->GetPaneText(1) == " "; }));
    EXPECT_TRUE(board.WaitBufferClosed("cf-ad9361-lpc", 10000));
    EXPECT_TRUE(presenter.Errors().empty()) << presenter.Errors()[0].GetMessageUTF8();

    Window().close();
    ASSERT_TRUE(PumpUntil([&] { return Window().ShutDownOver(); }));
    EXPECT_EQ(app->ExitThreads(std::chrono::seconds(5)), 0);
}

} // namespace
