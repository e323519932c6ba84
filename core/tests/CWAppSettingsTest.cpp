/*
 * Tests where CWAppDirectories puts the per-user folder and how CWAppSettings names and writes its
 * settings files there. ScopedEnv redirects HOME and XDG_CONFIG_HOME for each test. Each test
 * works inside a CKTempDir, and the error tests check both the message and the call-stack trace
 * that each layer adds.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

#include "core/CKAppSettings.h"
#include "core/CWAppDirectories.h"
#include "core/CWAppSettings.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKTempDir.h"

namespace {

// Sets an environment variable (or removes it, for null) for the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name(name)
    {
        // The old value is copied into a string before Set runs, since setenv may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name))
            previous = old;
        Set(value);
    }
    // Restores the old value, or unsets the variable when it had none, so later tests see the
    // environment as it was.
    ~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void Set(const char* value)
    {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

    // The name is stored as a pointer, not a copy, so the caller's string must outlive the
    // ScopedEnv; the string literals used here do.
    const char* name;
    std::optional<std::string> previous;
};

// Returns only the permission bits. A failed stat is reported as a test failure and yields 0 from
// the zeroed struct.
mode_t Permissions(const std::string& folder)
{
    struct stat info {};
    EXPECT_EQ(stat(folder.c_str(), &info), 0) << folder;
    return info.st_mode & 0777;
}

TEST(CWAppDirectories, UserDirectoryUnderTheConfigHome)
{
    CKTempDir dir;
    const std::string temp = dir.Path().string();
    const struct {
        std::optional<std::string> xdg;
        std::string expected;
    } cases[] = {
        { temp + "/xdg", temp + "/xdg/Velcor Systems/Velcor Halvery/" },
        // Only an absolute XDG_CONFIG_HOME counts; else ~/.config.
        { "relative/config", temp + "/.config/Velcor Systems/Velcor Halvery/" },
        { std::nullopt, temp + "/.config/Velcor Systems/Velcor Halvery/" },
    };
    // HOME is set once for all cases so that the ~/.config fallback lands inside the temp folder.
    ScopedEnv home("HOME", temp.c_str());
    for (const auto& c : cases) {
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        CWAppDirectories::Initialize();
        EXPECT_EQ(CWAppDirectories::GetUserDirectory(), c.expected);
        EXPECT_EQ(Permissions(c.expected), 0700u);
        // Because the expected path ends in '/', the first parent_path only drops the empty last
        // element, so this checks the folder one level above the user folder.
        EXPECT_EQ(Permissions(std::filesystem::path(c.expected).parent_path().parent_path().string()), 0700u);
    }
}

TEST(CWAppDirectories, ExistingFoldersAreKept)
{
    CKTempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    CWAppDirectories::Initialize();
    const std::string marker = CWAppDirectories::GetUserDirectory() + "marker";
    CKTempDir::WriteBytes(marker, "x");
    // A second Initialize must keep the existing folder and the files in it.
    CWAppDirectories::Initialize();
    EXPECT_EQ(CKTempDir::ReadBytes(marker), "x");
}

TEST(CWAppSettings, NamesTheEditionsFilesInTheUserDirectory)
{
    CKTempDir dir;
    ScopedEnv xdg("XDG_CONFIG_HOME", dir.Path().c_str());
    CWAppDirectories::Initialize();
    const std::string folder = CWAppDirectories::GetUserDirectory();

    // The settings file names depend on appType, which Initialize sets.
    CWAppSettings::Initialize();
    EXPECT_EQ(CWAppSettings::appType, 66);
    // ResetContents writes a fresh file holding just the header line, and SetValue rewrites it at
    // once with CRLF line ends.
    CWAppSettings::ResetContents();
    g_pAppSettings->SetValue(L"Key", 1);
    EXPECT_EQ(CKTempDir::ReadBytes(folder + "Velcor Halvery Settings.config"), "Settings File v1\r\nKey = 1\r\n");

    CWAppSettings::SetFileNameToStartupSettings();
    CWAppSettings::ResetContents();
    EXPECT_EQ(CKTempDir::ReadBytes(folder + "Velcor Halvery Startup Settings.config"), "Settings File v1\r\n");

    // SetFileName takes a full path, which may lie outside the user folder.
    CWAppSettings::SetFileName(dir.File("chosen name.config"));
    CWAppSettings::ResetContents();
    EXPECT_TRUE(std::filesystem::exists(dir.File("chosen name.config")));
}

TEST(CWAppSettings, ErrorsCarryTheirTraces)
{
    CKTempDir dir;
    // The parent folder does not exist, so opening fails. The message joins the text, the system
    // reason and the file path with newlines.
    CWAppSettings::SetFileName(dir.File("missing/settings.config"));
    CKError e = CatchError([] { CWAppSettings::ResetContents(); });
    EXPECT_EQ(e.GetMessageUTF8(),
        "Error opening settings file.\nNo such file or directory.\nFile: " + dir.File("missing/settings.config"));
    // Traces run innermost first, each layer adding its own name as the error passes through.
    EXPECT_EQ(e.GetCallStack(), "CKAppSettings::ResetContents\nCWAppSettings::ResetContents\n");

    const int saved = CWAppSettings::appType;
    CWAppSettings::appType = 0;
    e = CatchError([] { CWAppSettings::SetFileNameToStartupSettings(); });
    // appType is restored right after the failing call so that later tests see its real value.
    CWAppSettings::appType = saved;
    EXPECT_EQ(e.GetMessage(), L"Invalid app type.");
    EXPECT_EQ(e.GetCallStack(), "CWAppSettings::SetFileNameToStartupSettings\n");
}

} // namespace
