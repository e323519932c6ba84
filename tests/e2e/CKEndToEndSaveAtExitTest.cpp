// File > Save Startup Settings, then File > Exit while a member of the
// save is slow, with the program's own pauses (start-up, the shutdown's
// 100 ms between quits, the last second): the file holds the whole new
// save, every member's part of it.

#include "tests/e2e/CKEndToEndFixture.h"

#include <regex>
#include <set>

namespace {

using namespace std::chrono_literals;

class CKEndToEndSaveAtExit : public CKEndToEndFixture
{
protected:
    CKEndToEndSaveAtExit()
    {
        // Each scenario runs in a process of its own, which reads this once.
        setenv("VH_PAUSE_SCALE", "1", 1);
    }

    // Start, the save pressed a while after it, Exit a while after that.
    void StartSaveAndExit(std::chrono::milliseconds beforeSave, std::chrono::milliseconds beforeExit)
    {
        StartProgram();
        const std::string before = CKTempDir::ReadBytes(StartupFile());
        app->MainWindow()->DoToolbarStart();
        PumpFor(beforeSave);
        app->MainWindow()->DoMenuFileSaveStartupSettings();
        PumpFor(beforeExit);
        EXPECT_EQ(Exit(), 0);
        ExpectAWholeSave(before);
    }

    // Every member wrote its part: the main window, the board's address, and
    // the keys of every plot window of every kind and set.
    void ExpectAWholeSave(const std::string& before)
    {
        const std::string saved = CKTempDir::ReadBytes(StartupFile());
        EXPECT_NE(saved, before) << "the save was dropped";
        EXPECT_TRUE(saved.starts_with("Settings File v1\r\nMainWindow:Rect = ")) << saved.substr(0, 80);
        EXPECT_NE(saved.find("Instr:Polydyne:IP address = \"" + address + "\"\r\n"), std::string::npos);
        EXPECT_NE(saved.find("DataManager:"), std::string::npos);
        std::set<std::string> windows;
        const std::regex windowKey("\n(Plot(TD|PersSpec|Spectrum|Spgm|Find)[1-4]):Window rect = ");
        for (std::sregex_iterator it(saved.begin(), saved.end(), windowKey), end; it != end; ++it)
            windows.insert((*it)[1]);
        EXPECT_EQ(windows.size(), 20u) << testing::PrintToString(windows);
        EXPECT_TRUE(saved.ends_with("\r\n"));
        const std::set<std::string> left = FilesBesideTheStartupFile();
        EXPECT_EQ(left, std::set<std::string> { StartupFile().filename().string() });
    }

    std::set<std::string> FilesBesideTheStartupFile() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(UserFolder()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// A board that accepts the connection and never answers: the engine and the
// instrument manager are held by the connect (libiio gives up after 5 s),
// and the exit waits for them to save their parts.
TEST_F(CKEndToEndSaveAtExit, ABoardThatNeverAnswers)
{
    WriteStartupFile(MainScenarioSettings());
    emulator.Freeze(true);
    StartSaveAndExit(1s, 1s);
    emulator.Freeze(false);
}

// A receiver block interpolated a million times: the engine and the plots
// take seconds over each block, and the exit comes soon after the save.
TEST_F(CKEndToEndSaveAtExit, TheEngineAndThePlotsBusyWithAHugeBlock)
{
    WriteStartupFile(MainScenarioSettings(-5) +
        "Rcvr:0:SampleRateMgr:Interpolation on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Interpolation rate = 1000000\r\n"
        "PlotPersSpec1:Visible = 1\r\n"
        "PlotSpgm1:Visible = 1\r\n");
    StartSaveAndExit(1500ms, 65ms);
}

} // namespace
