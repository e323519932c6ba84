/*
 * Tests the error dialog and the presenter that routes error reports to it. The dialog builds its
 * window from a resource template and lists the message lines; its buttons add the call stack to
 * the list or replace the list with the name of a written details file. Once installed through
 * CKErrorDlg::SetPresenter, the presenter queues reports from worker threads and shows them one at
 * a time as application-modal dialogs, counting a repeated error as folded instead of showing it
 * again. A call on the GUI thread waits until its dialog closes, and in test mode reports are
 * recorded instead of shown.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CKErrorDlg.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWErrorDialog.h"
#include "core/gui/CWErrorPresenter.h"
#include "resources/CKDialogTemplates.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

// Reads the text of each row of the error list, top to bottom, so a test can compare the whole
// contents in one check.
QStringList ListLines(const QWidget* dialog)
{
    const auto* list = CWDialogBuilder::Control<QListWidget>(dialog, IDC_ERROR_LIST);
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Sends a real left-button click to the push button with the given control id, so the button's
// clicked handling runs as it would for a user.
void Click(const QWidget* dialog, int id)
{
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(dialog, id), Qt::LeftButton);
}

// The two-line message becomes two list rows; the stack holds the place the error was raised, then
// the outer caller added after it.
CKError TwoTraceError()
{
    CKError e("Cannot open the board.\nCheck the address.", "CKInner::Open");
    e.AddTrace("CKOuter::Connect");
    return e;
}

TEST(CWErrorDialog, BuiltFromItsTemplate)
{
    CWErrorDialog dialog(TwoTraceError());
    EXPECT_EQ(dialog.windowTitle(), "An Error Occurred");
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(CWDialogBuilder::Control<QPushButton>(&dialog, IDC_ERROR_OK)->isDefault());
    EXPECT_EQ(CWDialogBuilder::Control<QPushButton>(&dialog, IDC_ERROR_SHOW_DETAILS)->text(), "Show Details");
    EXPECT_EQ(CWDialogBuilder::Control<QPushButton>(&dialog, IDC_ERROR_WRITE_TO_FILE)->text(), "Write to File");
    EXPECT_EQ(ListLines(&dialog), QStringList({ "Cannot open the board.", "Check the address." }));
}

TEST(CWErrorDialog, ButtonsUpdateTheList)
{
    // The details file is written to the current directory, so the test works in a temporary
    // folder and restores the old directory at the end; the number is peeked first because the
    // file's name carries it.
    CKTempDir dir;
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.Path());
    const int number = CKErrorDlg::PeekErrorDetailsFileNumber();

    CWErrorDialog dialog(TwoTraceError());
    Click(&dialog, IDC_ERROR_SHOW_DETAILS);
    // Show Details keeps the message rows and appends a spacer row, a "Call stack:" heading, the
    // stack entries innermost first and an empty row.
    EXPECT_EQ(ListLines(&dialog),
        QStringList({ "Cannot open the board.", "Check the address.", " ", "Call stack:", "CKInner::Open",
            "CKOuter::Connect", "" }));
    // Writing to file replaces the whole list with a notice and the file name, e.g. "Error Details
    // 3.txt" when the peeked number was 3.
    Click(&dialog, IDC_ERROR_WRITE_TO_FILE);
    const QString name = QString("Error Details %1.txt").arg(number);
    EXPECT_EQ(ListLines(&dialog), QStringList({ "Error details written to the file:", name }));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / name.toStdString()));
    // Restored so later tests run in the directory they started in.
    std::filesystem::current_path(previous);
}

// Whether every list line can be read to its end: its cell is wide enough
// for the whole text within the style's text margins (else the line is drawn
// cut short with an ellipsis), and with the list scrolled to the far right
// the end of the widest line lies inside the visible part of the list.
void ExpectEveryLineReadable(QListWidget* list)
{
    const QFontMetrics metrics(list->font());
    // The style's focus-frame margin plus one pixel is taken as the text margin on each side of a
    // cell, so a line fits only if the cell is its width plus twice that margin.
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // Scrolling fully right shifts every cell left by the same offset, so the check below asks
    // whether the end of each line can be brought into view.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    for (int row = 0; row < list->count(); ++row) {
        const QString text = list->item(row)->text();
        const QRect cell = list->visualItemRect(list->item(row));
        const int textWidth = metrics.horizontalAdvance(text);
        // elidedText gives back the text unchanged only when it fits the width; otherwise it ends
        // in an ellipsis and this comparison fails.
        EXPECT_EQ(metrics.elidedText(text, Qt::ElideRight, cell.width() - 2 * margin).toStdString(),
            text.toStdString());
        // For example, a cell starting at -300 after the scroll, a margin of 2 and a 700-pixel
        // line end at 402, which must not pass the viewport width.
        EXPECT_LE(cell.left() + margin + textWidth, list->viewport()->width()) << text.toStdString();
    }
}

// The lines that say what failed are the longest: a waveform's path in a
// deep folder, the advice after a rate change. Shown, and shown again with
// the call stack, each reads to its end; a short line keeps the list's
// 800-pixel extent.
TEST(CWErrorDialog, EveryLineReadsToItsEnd)
{
    const std::vector<CKError> errors {
        CKError("Error opening input file.\nTransmitter 1 file: /home/user/measurements-2026-12-15/bench 4/"
                "transmit waveforms for the receiver sensitivity sweep/Test waveform for the long run at "
                "2.4 GHz, 20 MHz wide, 64-QAM with pilots.iqbin",
            "CKIQBinFile::ReadHeader"),
        CKError("The sample rate of the transmit waveform does not match that of the instrument.\n"
                "Make sure the sample rate configuration for the instrument, matches the input file.\n"
                "Is it possible that some transmitter waveform processing is inadvertently selected?\n"
                "The board's sample rate changed from 2 Msps to 30.72 Msps: the waveform of transmitter 1 must "
                "be processed for the new rate (Interpolate or Decimate on the \"Transmitter Processing\" sheet).",
            "CKInstrIIOPolydyne::IIOTransmit"),
    };
    for (const CKError& error : errors) {
        // Each dialog is shown and exposed so the list has its real size and scroll range before
        // it is measured.
        CWErrorDialog dialog(error);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* list = CWDialogBuilder::Control<QListWidget>(&dialog, IDC_ERROR_LIST);
        ExpectEveryLineReadable(list);
        // The check runs again after Show Details, since the call-stack rows change the rows and
        // can change the scroll range.
        Click(&dialog, IDC_ERROR_SHOW_DETAILS);
        ExpectEveryLineReadable(list);
    }

    CWErrorDialog dialog(TwoTraceError());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto* list = CWDialogBuilder::Control<QListWidget>(&dialog, IDC_ERROR_LIST);
    // With only short lines, the scroll range plus the visible width still equals the list's fixed
    // extent.
    EXPECT_EQ(list->horizontalScrollBar()->maximum() + list->viewport()->width(), CWErrorDialog::kListExtent);
}

TEST(CWErrorDialog, EmptyError)
{
    // A default-constructed error carries no message, and the dialog shows a placeholder line
    // instead of an empty list.
    CWErrorDialog dialog { CKError() };
    EXPECT_EQ(ListLines(&dialog), QStringList({ "No error information" }));
}

TEST(CWDialogBuilder, DialogUnitsFollowTheFont)
{
    const QSize base(6, 13);
    // X and width scale by 6/4, y and height by 13/8, rounded: 6 becomes 9 and 10, 300 becomes
    // 450, 114 becomes 185.
    EXPECT_EQ(CWDialogBuilder::ToPixels(base, 6, 6, 300, 114), QRect(9, 10, 450, 185));
    EXPECT_EQ(CWDialogBuilder::MapFont(L"Consolas", 8).family(), "DejaVu Sans Mono");
    EXPECT_EQ(CWDialogBuilder::MapFont(L"MS Shell Dlg", 8).pixelSize(), 11);
}

// Installs a presenter for one test and removes it afterwards.
class PresenterTest : public testing::Test
{
protected:
    void SetUp() override { CKErrorDlg::SetPresenter(presenter); }
    void TearDown() override
    {
        CKErrorDlg::SetPresenter(nullptr);
        // Closes any dialog a test left open so a modal window cannot carry over into the next
        // test.
        while (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    }

    CKWatchdog watchdog;
    // A fresh presenter per test, so nothing queued or recorded by one test is seen by another.
    std::shared_ptr<CWErrorPresenter> presenter = std::make_shared<CWErrorPresenter>();
};

TEST_F(PresenterTest, WorkerReportsReturnAtOnceAndShowInOrderFolded)
{
    std::thread worker([] {
        CKErrorDlg::ShowError(CKError("first"));
        CKErrorDlg::ShowError(CKError("second"));
        CKErrorDlg::ShowError(CKError("first"));
    });
    // The worker's ShowError calls only queue the reports; the dialogs appear once the GUI thread
    // processes events.
    worker.join(); // returns although nothing has been shown yet

    QStringList shown;
    // Each pass waits for the next error dialog, reads it and presses OK; two passes suffice
    // because the third report repeats the first.
    for (int i = 0; i < 2; ++i) {
        QTRY_VERIFY(qobject_cast<CWErrorDialog*>(QApplication::activeModalWidget()) != nullptr);
        QWidget* dialog = QApplication::activeModalWidget();
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        shown << ListLines(dialog);
        Click(dialog, IDC_ERROR_OK);
        QTRY_VERIFY(QApplication::activeModalWidget() != dialog);
    }
    // One more event pass after both closes shows that no third dialog follows.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(shown, QStringList({ "first", "second" }));
    EXPECT_EQ(presenter->FoldedCount(), 1);
}

// A worker that keeps reporting (a different error every 20 ms) cannot lock
// the user out: after a close the main window is free for the pause, then
// the next report shows.
TEST_F(PresenterTest, AfterACloseTheMainWindowIsFreeForAPause)
{
    std::atomic<bool> stop { false };
    std::thread worker([&stop] {
        for (int i = 0; !stop; ++i) {
            // Each message differs, so no report is folded into an earlier one and each one can
            // show.
            CKErrorDlg::ShowError(CKError(("error " + std::to_string(i)).c_str()));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    QTRY_VERIFY(qobject_cast<CWErrorDialog*>(QApplication::activeModalWidget()) != nullptr);
    Click(QApplication::activeModalWidget(), IDC_ERROR_OK);
    const auto closed = std::chrono::steady_clock::now();
    bool blocked = false;
    // For one second after OK the test polls every 20 ms and notes any modal widget, while reports
    // keep arriving at the same rate.
    while (std::chrono::steady_clock::now() - closed < std::chrono::seconds(1)) {
        QTest::qWait(20);
        blocked = blocked || QApplication::activeModalWidget() != nullptr;
    }
    EXPECT_FALSE(blocked);
    QTRY_VERIFY(qobject_cast<CWErrorDialog*>(QApplication::activeModalWidget()) != nullptr);
    stop = true;
    worker.join();
}

TEST_F(PresenterTest, OnTheGuiThreadTheCallIsModal)
{
    QStringList seen;
    // The timer fires inside the event loop that ShowError runs while its dialog is open, so the
    // test can read and close the dialog.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        seen = ListLines(dialog);
        Click(dialog, IDC_ERROR_OK);
    });
    CKErrorDlg::ShowError(CKError("modal"));
    // seen is filled before ShowError returns, which shows that the call waited for its dialog.
    EXPECT_EQ(seen, QStringList({ "modal" }));
}

TEST_F(PresenterTest, TestModeRecordsFromEveryThread)
{
    // In test mode nothing is shown; reports from both threads, message boxes included, are
    // recorded in the order they arrive.
    presenter->SetTestMode(true);
    CKErrorDlg::ShowError(CKError("gui"));
    std::thread worker([] {
        CKErrorDlg::ShowError(CKError("worker"));
        CKErrorDlg::GetPresenter()->ShowMessageBox(1, L"box");
    });
    worker.join();
    // Waits until the worker's reports have reached the record.
    QTRY_COMPARE(presenter->Recorded().size(), size_t(3));
    const auto recorded = presenter->Recorded();
    EXPECT_EQ(recorded[0].error.GetMessage(), L"gui");
    EXPECT_EQ(recorded[1].error.GetMessage(), L"worker");
    EXPECT_EQ(recorded[2].kind, CWErrorPresenter::Report::Kind::MessageBox);
    EXPECT_EQ(recorded[2].text, L"box");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(CWErrorPresenter, MessageBoxCaptions)
{
    const struct {
        int type;
        const char* caption;
    } cases[] = { { 0, "Information" }, { 1, "Warning" }, { 2, "Error" }, { 7, "Information" } };
    for (const auto& c : cases) {
        std::unique_ptr<QDialog> box(CWErrorPresenter::MakeMessageBox(c.type, L"text"));
        EXPECT_EQ(box->windowTitle(), c.caption) << c.type;
        EXPECT_TRUE(box->windowFlags() & Qt::WindowStaysOnTopHint);
    }
}

} // namespace
