#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/CKErrorDlg.h"
#include "core/CKOutputFile.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKTinyFileSystem.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Lines = std::vector<std::wstring>;

CKError TwoTraceError()
{
    CKError e("First line\nSecond line", "Inner::Method");
    e.AddTrace("Outer::Method");
    return e;
}

TEST(CKErrorDlg, MessageLines)
{
    EXPECT_EQ(CKErrorDlg(CKError("one line")).GetLines(), Lines({ L"one line" }));
    EXPECT_EQ(CKErrorDlg(CKError("a\nb")).GetLines(), Lines({ L"a", L"b" }));
    EXPECT_EQ(CKErrorDlg(CKError("ends\n")).GetLines(), Lines({ L"ends", L"" }));
    EXPECT_EQ(CKErrorDlg(CKError()).GetLines(), Lines({ L"No error information" }));
}

TEST(CKErrorDlg, ShowDetailsListsTheCallStackOnce)
{
    CKErrorDlg dlg(TwoTraceError());
    const Lines expected = { L"First line", L"Second line", L" ", L"Call stack:", L"Inner::Method",
        L"Outer::Method", L"" };
    dlg.OnShowDetailsButton();
    EXPECT_EQ(dlg.GetLines(), expected);
    dlg.OnShowDetailsButton();
    EXPECT_EQ(dlg.GetLines(), expected);
}

TEST(CKErrorDlg, ShowDetailsWithoutCallStackShowsOnlyTheMessage)
{
    CKErrorDlg dlg(CKError("only"));
    dlg.OnShowDetailsButton();
    EXPECT_EQ(dlg.GetLines(), Lines({ L"only" }));
}

TEST(CKErrorDlg, LongLinesAreCut)
{
    const std::string longText(2000, 'x');
    CKErrorDlg dlg(CKError(longText.c_str()));
    ASSERT_EQ(dlg.GetLines().size(), 1u);
    EXPECT_EQ(dlg.GetLines()[0].size(), CKErrorDlg::kMaxLineLength);
}

// Switches the current folder for as long as it lives.
class InFolder
{
public:
    explicit InFolder(const std::filesystem::path& folder)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(previous); }

private:
    std::filesystem::path previous;
};

// Runs a body with the current folder switched to a temporary one.
class InTempFolder : public testing::Test
{
protected:
    CKTempDir dir;
    InFolder in { dir.Path() };
};

std::string DetailsName(int number)
{
    return "Error Details " + std::to_string(number) + ".txt";
}

Lines Written(int number)
{
    const std::string name = DetailsName(number);
    return { L"Error details written to the file:", std::wstring(name.begin(), name.end()) };
}

TEST_F(InTempFolder, WriteToFileNumbersFilesAcrossDialogs)
{
    const int first = CKErrorDlg::PeekErrorDetailsFileNumber();

    CKErrorDlg dlg(TwoTraceError());
    dlg.OnWriteToFileButton();
    dlg.OnWriteToFileButton();
    CKErrorDlg next(CKError("other"));
    next.OnWriteToFileButton();

    for (int n = first; n < first + 3; ++n)
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / DetailsName(n))) << DetailsName(n);
    EXPECT_EQ(next.GetLines(), Written(first + 2));
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), first + 3);
    // The number of a file removed since is not given out again.
    std::filesystem::remove(dir.Path() / DetailsName(first + 2));
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), first + 3);
}

// The working folder is kept from run to run: the files an earlier run wrote
// stay byte for byte, and the new one is numbered past the largest of them.
// Names that only look like the program's do not count.
TEST_F(InTempFolder, WriteToFileKeepsEarlierFilesAndNumbersPastThem)
{
    const int first = CKErrorDlg::PeekErrorDetailsFileNumber();
    const std::string far = std::to_string(first + 20);
    for (const int n : { first, first + 1, first + 6 })
        CKTempDir::WriteBytes(dir.Path() / DetailsName(n), "earlier run " + std::to_string(n));
    for (const std::string& lookalike : { "Error Details 0" + far + ".txt", "Error Details " + far + ".txt.bak",
             "Error Details " + far + " .txt", std::string("Error Details 99999999999.txt") })
        CKTempDir::WriteBytes(dir.Path() / lookalike, "");
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), first + 7);

    CKErrorDlg dlg(CKError("this run"));
    dlg.OnWriteToFileButton();

    EXPECT_EQ(dlg.GetLines(), Written(first + 7));
    const std::string written = CKTempDir::ReadBytes(dir.Path() / DetailsName(first + 7));
    EXPECT_NE(written.find("Error: this run\r\n"), std::string::npos);
    for (const int n : { first, first + 1, first + 6 })
        EXPECT_EQ(CKTempDir::ReadBytes(dir.Path() / DetailsName(n)), "earlier run " + std::to_string(n));
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), first + 8);
}

// A file of another kind under the next name is left as it is and never
// opened (opening a FIFO for writing waits for a reader, for ever; a link
// would be written through): the details go under the number past it.
TEST_F(InTempFolder, WriteToFileLeavesFilesOfOtherKindsAlone)
{
    CKWatchdog watchdog(60);
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        std::filesystem::file_type kind;
    } cases[] = {
        { "folder", [](const std::string& name) { std::filesystem::create_directory(name); },
            std::filesystem::file_type::directory },
        { "link to no file yet", [](const std::string& name) { std::filesystem::create_symlink("elsewhere", name); },
            std::filesystem::file_type::symlink },
        { "FIFO", [](const std::string& name) { ASSERT_EQ(mkfifo(name.c_str(), 0600), 0); },
            std::filesystem::file_type::fifo },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int number = CKErrorDlg::PeekErrorDetailsFileNumber();
        c.make(DetailsName(number));
        CKErrorDlg dlg(CKError("x"));
        dlg.OnWriteToFileButton();
        EXPECT_EQ(dlg.GetLines(), Written(number + 1));
        EXPECT_EQ(std::filesystem::symlink_status(DetailsName(number)).type(), c.kind);
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere"));
    }
}

// A file that takes the name while the details are being written (another
// program's, or another dialog's) keeps it: the details go under the next
// number.
TEST_F(InTempFolder, WriteToFileNeverReplacesAFileThatTakesItsNameMeanwhile)
{
    const int number = CKErrorDlg::PeekErrorDetailsFileNumber();
    bool appeared = false;
    CKOutputFile::SetFaultHookForTests([&](std::string_view step, const std::string& target) {
        if (step == "sync" && target == DetailsName(number) && !appeared) {
            CKTempDir::WriteBytes(target, "meanwhile");
            appeared = true;
        }
        return false;
    });
    CKErrorDlg dlg(CKError("x"));
    dlg.OnWriteToFileButton();
    CKOutputFile::SetFaultHookForTests({});

    EXPECT_TRUE(appeared);
    EXPECT_EQ(dlg.GetLines(), Written(number + 1));
    EXPECT_EQ(CKTempDir::ReadBytes(dir.Path() / DetailsName(number)), "meanwhile");
    EXPECT_NE(CKTempDir::ReadBytes(dir.Path() / DetailsName(number + 1)).find("Error: x\r\n"), std::string::npos);
}

// A file that cannot be written in the current folder says why and leaves
// nothing behind there; the number still advances.
void ExpectWriteToFileFailsHere(const std::wstring& cause)
{
    const auto entries = [] {
        std::vector<std::filesystem::path> names;
        for (const auto& entry : std::filesystem::directory_iterator("."))
            names.push_back(entry.path());
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = entries();
    const int number = CKErrorDlg::PeekErrorDetailsFileNumber();
    CKErrorDlg dlg(CKError("x"));
    dlg.OnWriteToFileButton();
    const std::string name = DetailsName(number);
    EXPECT_EQ(dlg.GetLines(),
        Lines({ L"Error details could not be written to the file:", std::wstring(name.begin(), name.end()), cause }));
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), number + 1);
}

TEST(CKErrorDlg, WriteToFileOnAFullDiskSaysSo)
{
    CKTinyFileSystem disk(CKTinyFileSystem::Kind::Full);
    if (!disk.Mounted())
        GTEST_SKIP() << disk.Why();
    InFolder in(disk.Folder());
    ExpectWriteToFileFailsHere(L"No space left on device.");
}

TEST(CKErrorDlg, WriteToFileInARemovedFolderSaysSo)
{
    CKTempDir dir;
    const std::filesystem::path removed = dir.Path() / "removed";
    std::filesystem::create_directory(removed);
    InFolder in(removed);
    std::filesystem::remove(removed);
    ExpectWriteToFileFailsHere(L"No such file or directory.");
}

TEST(CKErrorDlg, ShowErrorGoesToThePresenterUnlessShownBefore)
{
    CKRecordingPresenter recorder;
    CKErrorDlg::ShowError(CKError("shown"));
    CKError again("shown");
    again.MarkShown();
    CKErrorDlg::ShowError(again.Clone());
    CKErrorDlg::ShowError(nullptr);
    const auto errors = recorder.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetMessage(), L"shown");
    EXPECT_FALSE(errors[1].HasMessage());
}

} // namespace
