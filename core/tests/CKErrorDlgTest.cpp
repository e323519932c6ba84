#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/CKErrorDlg.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"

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

// Runs a body with the current folder switched to a temporary one.
class InTempFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
    }
    void TearDown() override { std::filesystem::current_path(previous); }

    CKTempDir dir;
    std::filesystem::path previous;
};

TEST_F(InTempFolder, WriteToFileNumbersFilesAcrossDialogs)
{
    const int first = CKErrorDlg::PeekErrorDetailsFileNumber();
    const auto name = [](int n) { return "Error Details " + std::to_string(n) + ".txt"; };

    CKErrorDlg dlg(TwoTraceError());
    dlg.OnWriteToFileButton();
    dlg.OnWriteToFileButton();
    CKErrorDlg next(CKError("other"));
    next.OnWriteToFileButton();

    for (int n = first; n < first + 3; ++n)
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / name(n))) << name(n);
    const std::string last = name(first + 2);
    const std::wstring lastName(last.begin(), last.end());
    EXPECT_EQ(next.GetLines(), Lines({ L"Error details written to the file:", lastName }));
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), first + 3);
}

TEST_F(InTempFolder, WriteToFileThatFailsSaysSo)
{
    // A folder in the way of the file name makes the open fail, even for root.
    const int number = CKErrorDlg::PeekErrorDetailsFileNumber();
    std::filesystem::create_directory(dir.Path() / ("Error Details " + std::to_string(number) + ".txt"));
    CKErrorDlg dlg(CKError("x"));
    dlg.OnWriteToFileButton();
    ASSERT_EQ(dlg.GetLines().size(), 3u);
    EXPECT_EQ(dlg.GetLines()[0], L"Error details could not be written to the file:");
    EXPECT_EQ(dlg.GetLines()[2], L"Is a directory");
    EXPECT_EQ(CKErrorDlg::PeekErrorDetailsFileNumber(), number + 1);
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
