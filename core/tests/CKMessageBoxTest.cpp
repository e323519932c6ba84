/*
 * Checks that CKMessageBox::Show hands its type and its text, widened to wide characters, to the
 * recording presenter, and shows nothing when the text is empty.
 */
#include <gtest/gtest.h>

#include "core/CKMessageBox.h"
#include "tests/support/CKRecordingPresenter.h"

namespace {

TEST(CKMessageBox, ShowHandsTypeAndWideTextToThePresenter)
{
    CKRecordingPresenter presenter;
    CKMessageBox box;
    // The UTF-8 pair must arrive as one wide character, and a box left at its default type reports
    // 0.
    box.text = "Span must be at least 1 \xC2\xB5s.";
    box.Show();
    box.type = CKMessageBox::kError;
    box.text = "Bad \xE9";   // not UTF-8: read as Latin-1
    box.Show();

    const auto shown = presenter.MessageBoxes();
    ASSERT_EQ(shown.size(), 2u);
    // kInformation-less default is 0; kError reaches the presenter as 2.
    EXPECT_EQ(shown[0].type, 0);
    EXPECT_EQ(shown[0].text, L"Span must be at least 1 \u00B5s.");
    EXPECT_EQ(shown[1].type, 2);
    EXPECT_EQ(shown[1].text, L"Bad \u00E9");
}

TEST(CKMessageBox, EmptyTextShowsNothing)
{
    CKRecordingPresenter presenter;
    CKMessageBox box;
    box.type = CKMessageBox::kWarning;
    box.Show();
    EXPECT_TRUE(presenter.MessageBoxes().empty());
}

} // namespace
