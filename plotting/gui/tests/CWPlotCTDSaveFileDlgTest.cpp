/*
 * Tests the save dialog for the time-domain IQ plot: the file-type list rewrites the shown name's
 * extension, OnTypeChange swaps only the last extension for each filter index, and Save IQ Data on
 * a live view's context menu writes a file that reads back. The last test sets up a plot thread
 * that owns a CWPlotCTDWndw behind a CWPlotHost in an MDI area. It feeds that window one block,
 * drives the menu on the GUI thread and answers the file dialog with a script. It then tears the
 * thread down before reading the file.
 */
#include "plotting/CWPlotCTDSaveFileDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "core/CWThreadQueue.h"
#include "core/gui/CWQtFileDialogProvider.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadRSWvFile.h"
#include "plotting/CWPlotCTDWndw.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/gui/CWPlotHost.h"
#include "plotting/testsupport/CKPlotTestThread.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"
#include "tests/support_qt/CKScriptedFileDialogs.h"

namespace {

bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Gives up after 10 s, so a condition that never comes true fails the assertion instead of
        // hanging.
        if (timer.elapsed() > 10000)
            return false;
        // Each pass spends at most 5 ms on events before the condition is checked again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QString ShownName(QFileDialog* dialog)
{
    // With no selected file, value(0) returns an empty string, so the name is empty.
    return QFileInfo(dialog->selectedFiles().value(0)).fileName();
}

TEST(CWPlotCTDSaveFileDlg, PickingAFileTypeInTheDialogSwapsTheExtension)
{
    CKTempDir folder;
    CWFileDialogRequest request = CWPlotCTDSaveFileDlg::Request();
    // Points the dialog at an empty temporary folder so the listing and selection start from
    // nothing.
    request.directory = folder.Path().wstring();
    QFileDialog* dialog = CWQtFileDialogProvider::MakeDialog(nullptr, request);
    // The combo is found by object name, so the dialog must be widget-based; otherwise the
    // assertion stops the test.
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(ShownName(dialog), "IQ data.iqbin");

    // Down the list as a user would: .iqbin, .iqtxt, .wvd, .wv ("R&S wv File").
    const char* const expected[] = { "IQ data.iqbin", "IQ data.iqtxt", "IQ data.wvd", "IQ data.wv" };
    // Each Down press moves one filter down, so the extension of the shown name follows the list
    // order.
    for (const char* name : expected) {
        QTest::keyClick(types, Qt::Key_Down);
        EXPECT_EQ(ShownName(dialog), name);
    }
    EXPECT_TRUE(types->currentText().startsWith("R&S wv File"));
    // Back up the list; all supported files at the top leave the name.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(types->currentIndex(), 0);
    EXPECT_EQ(ShownName(dialog), "IQ data.iqbin");
    // A name without an extension gets the extension of the current type when the list comes back
    // to the top: here "capture 7" becomes "capture 7.iqbin".
    dialog->selectFile("capture 7");
    QTest::keyClick(types, Qt::Key_Down);
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(ShownName(dialog), "capture 7.iqbin");
    delete dialog;
}

TEST(CWPlotCTDSaveFileDlg, TypeChangeReplacesOnlyTheLastExtension)
{
    const struct {
        int filter;
        const wchar_t* name;
        const wchar_t* shown;
    } cases[] = {
        { 5, L"IQ data.iqbin", L"IQ data.txt" },
        { 3, L"run.2.capture.iqtxt", L"run.2.capture.wvd" },
        { 1, L"no extension", L"no extension.iqbin" },
        { 2, L"/data/run.1/cap", L"/data/run.1/cap.iqtxt" },
        { 0, L"IQ data.wv", L"IQ data.wv" },
        { 4, L"", L"" },
    };
    // The filter index is printed so that a failure names its case.
    for (const auto& c : cases)
        EXPECT_EQ(CWPlotCTDSaveFileDlg::OnTypeChange(c.filter, c.name), c.shown) << c.filter;
}

// A real view in an MDI area with a time-domain window on a plot thread.
TEST(CWPlotCTDWndwView, SaveIQDataFromTheContextMenuWritesTheShownBlock)
{
    CKWatchdog watchdog;
    // Registers this thread as the GUI thread before any view or plot thread exists.
    CWThreadQueue::SetGUIThread(std::this_thread::get_id());
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    // QPointer turns null if the owner's disposal deletes the host, so the delete at the end does
    // nothing then.
    QPointer<CWPlotHost> host = new CWPlotHost(QStringLiteral("Time Domain 1"));
    area.addSubWindow(host);
    // The factory runs on the plot thread and builds the owner around the view that the host's
    // channel gives it.
    auto thread = std::make_unique<CKPlotTestThread>(
        [](std::shared_ptr<IPlotView> view) {
            auto owner = std::make_unique<CWPlotCTDWndw>();
            owner->SetIQNames(true);
            owner->Create(std::move(view), { 10, 10, 510, 410 });
            return owner;
        },
        host->Channel());
    host->SetInbox(thread->Inbox());
    ASSERT_TRUE(thread->Start());

    std::vector<CKComplex> samples(500);
    for (int k = 0; k < 500; ++k)
        samples[k] = { static_cast<float>(std::cos(k * 0.05)), static_cast<float>(std::sin(k * 0.05)) };
    CKCArrayTD block;
    block.Set(samples.data(), 500, 2e6, 0.0);
    block.SetCenterFreq(1e9);
    // The promise is held by shared_ptr so that the posted job keeps it alive; block is taken by
    // reference, which the wait below keeps valid.
    auto shown = std::make_shared<std::promise<void>>();
    thread->Post([&block, shown](CWPlotWindow& owner) {
        auto& window = static_cast<CWPlotCTDWndw&>(owner);
        window.SetVisible(true);
        window.SetData(&block);
        window.DrawPlot();
        shown->set_value();
    });
    shown->get_future().wait();
    // Waits until the canvas has a frame with a menu table, so the context menu has items to show.
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->isVisible() && !host->Canvas()->Frame().ui.menu.empty(); }));

    CKTempDir folder;
    CKScriptedFileDialogs dialogs;
    // Filter 4 is ".wv", the fourth step down the list in the first test, so the file keeps that
    // extension.
    dialogs.Answer((folder.Path() / "capture.wv").wstring(), 4);
    const QPoint centre = host->Canvas()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, centre, host->Canvas()->mapToGlobal(centre));
    QApplication::sendEvent(host->Canvas(), &event);
    auto* menu = host->Canvas()->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        texts << action->text();
    // A doubled ampersand in an action's text is a literal "&".
    EXPECT_TRUE(texts.contains("I && Q vs Time"));  // shown as "I & Q vs Time"
    for (QAction* action : menu->actions()) {
        if (action->text() == "Save IQ Data...")
            action->trigger();
    }
    menu->close();
    const std::string file = folder.File("capture.wv");
    // The owner writes the file on its own thread, so the test polls for it.
    ASSERT_TRUE(ProcessEventsUntil([&] { return std::filesystem::exists(file); }));
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    // The request keeps the dialog's default name, which still carries the first type's extension.
    EXPECT_EQ(dialogs.Requests()[0].defaultName, L"IQ data.iqbin");

    // Destroying the test thread disposes of the owner; processing events afterwards lets any
    // deletion it posted run.
    thread.reset();
    QCoreApplication::processEvents();
    delete host;  // null once the owner's disposal deleted it
    CKReadRSWvFile reader;
    CKIQFileInfo info;
    reader.SetFileName((folder.Path() / "capture.wv").wstring().c_str());
    reader.GetFileInfo(&info);
    reader.ReadData();
    ASSERT_EQ(reader.data->GetNumPoints(), 500);
    EXPECT_EQ(info.sampleRate, 2e6);
    EXPECT_EQ(info.centerFreq, 1e9);
    EXPECT_NEAR(reader.data->GetData()[123].re, samples[123].re, 1e-4);
    EXPECT_NEAR(reader.data->GetData()[123].im, samples[123].im, 1e-4);
}

} // namespace
