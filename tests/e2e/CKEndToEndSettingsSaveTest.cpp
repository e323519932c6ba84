// Settings saves of the whole program onto a disk that runs out of space
// part way: the settings file of the user's own folder (Save Startup
// Settings) and one the user names (Save Settings...).

#include "tests/e2e/CKEndToEndFixture.h"

#include <algorithm>

#include "app/CWRovanUIMgrDialogs.h"
#include "tests/support/CKTinyFileSystem.h"
#include "tests/support_qt/CKScriptedFileDialogs.h"

namespace {

using namespace std::chrono_literals;

class CKEndToEndSettingsSave : public CKEndToEndFixture
{
protected:
    // The errors recorded so far, one per line, for a failure's message.
    std::string Recorded() const
    {
        std::string text;
        for (const CKError& e : presenter.Errors())
            text += e.GetMessageUTF8() + "\n---\n";
        return text;
    }

    // Runs a save that starts with start and runs out of space: waits until
    // its chain has ended with its error, then a little longer for any
    // other member's error.
    void SaveOntoAFullDisk(const std::function<void()>& start, const std::string& error)
    {
        start();
        ASSERT_TRUE(PumpUntil([&] { return ErrorRecorded(error) && !app->MainWindow()->SettingsChainRunning(); }))
            << Recorded();
        PumpFor(500ms);
    }
};

// Every member of the chain saves after the disk has filled: one error,
// naming the file and the cause, for each save; each old file byte for byte
// as it was; nothing of the failed saves left beside them.
TEST_F(CKEndToEndSettingsSave, ASaveThatRunsOutOfSpaceKeepsTheOldFileAndShowsOneError)
{
    CKTinyFileSystem disk(CKTinyFileSystem::Kind::Empty);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    // The user's settings folder lies on the small disk.
    std::filesystem::create_directories(UserFolder().parent_path());
    std::filesystem::create_directory_symlink(disk.Folder(), UserFolder());
    WriteStartupFile(MainScenarioSettings());
    const std::string startup = CKTempDir::ReadBytes(StartupFile());
    const std::string named = disk.File("bench.config");
    const std::string bench = "Settings File v1\r\nMainWindow:Rect = 50 40 650 740\r\n";
    CKTempDir::WriteBytes(named, bench);
    StartProgram();
    disk.Fill(4096);

    const std::string cause = "Error writing to settings file.\nNo space left on device.\nFile: ";
    SaveOntoAFullDisk([&] { app->MainWindow()->DoMenuFileSaveStartupSettings(); }, cause + StartupFile().string());
    EXPECT_EQ(presenter.Errors().size(), 1u) << Recorded();
    EXPECT_EQ(CKTempDir::ReadBytes(StartupFile()), startup);

    chooser->next = disk.File("bench");
    SaveOntoAFullDisk([&] { app->MainWindow()->ShowDialog(UIMGR_DLG_SAVE_SETTINGS); }, cause + named);
    EXPECT_EQ(presenter.Errors().size(), 2u) << Recorded();
    EXPECT_EQ(CKTempDir::ReadBytes(named), bench);

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk.Folder()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { ".filler", "Velcor Halvery Startup Settings.config", "bench.config" }));
    EXPECT_EQ(Exit(), 0);
}

} // namespace
