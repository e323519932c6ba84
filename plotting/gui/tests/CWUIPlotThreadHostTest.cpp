/*
 * Checks that a time-domain plot thread hosted in an MDI subwindow shifts its saved window
 * rectangle by the host's client offset, both on recall and on save. The thread is driven by
 * queued messages. Their completion shows up in a recording main-window sink, and the test pumps
 * Qt events until each completion arrives.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QPointer>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "core/CKAppSettings.h"
#include "core/IMainWindowSink.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/gui/CWPlotHost.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

// Pumps events in slices of up to 5 ms until the condition holds. After 10 s it returns false, so
// the caller's ASSERT fails instead of the test hanging.
bool ProcessEventsUntil(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A plot thread in a view whose MDI area lies 30 pixels below the main
// window's client origin (under the main toolbar): the settings rectangle is
// in the main window's client coordinates on the way in and on the way out.
TEST(PlotThreadInView, TheSettingsRectangleIsInMainWindowClientCoordinates)
{
    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CKTempDir dir;
    CKAppSettings settings;
    settings.SetFileName(dir.File("plots.txt"));
    // Read as top, left, bottom, right, the numbers fit the expected geometry. Top 50 minus the
    // 30-pixel offset gives y 20, left gives x 40, 360-40 gives width 320, and 200-50 gives height
    // 150.
    CKTempDir::WriteBytes(dir.File("plots.txt"),
        "Settings File v1\r\nPlotTD1:Visible = 1\r\nPlotTD1:Window rect = 50 40 200 360\r\n");

    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QPointer<CWPlotHost> host = new CWPlotHost(QStringLiteral("Time Domain 1"));
    area.addSubWindow(host);
    // The host starts hidden; the recalled Visible = 1 is what must show it.
    host->hide();
    host->SetClientOffset(QPoint(0, 30));
    CWUIPlotIQThread thread(L"Time Domain 1", host->Channel());
    host->SetInbox(thread.Inbox());
    ASSERT_TRUE(thread.Start());
    thread.SetParam(PLOT_PARAM_SETTINGS_PREFIX, 0, std::wstring(L"PlotTD1:"));

    const auto doneCount = [&](int message) {
        int n = 0;
        for (const CWMainWindowMessage& m : sink.Messages())
            n += m.message == message;
        return n;
    };
    // The settings object travels as an integer message parameter. It must outlive the thread's
    // use of it, which the wait for the done message ensures.
    thread.PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    ASSERT_TRUE(ProcessEventsUntil([&] { return doneCount(WMU_RECALL_SETTINGS_DONE) == 1; }));
    ASSERT_TRUE(ProcessEventsUntil([&] { return host->isVisible() && host->geometry().topLeft() == QPoint(40, 20); }));
    EXPECT_EQ(host->geometry(), QRect(40, 20, 320, 150));

    // The user drags the window 10 pixels right; the save reports where it is.
    host->move(50, 20);
    settings.ResetContents();
    thread.PutMessage(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&settings));
    ASSERT_TRUE(ProcessEventsUntil([&] { return doneCount(WMU_SAVE_SETTINGS_DONE) == 1; }));
    const std::string text = CKTempDir::ReadBytes(dir.File("plots.txt"));
    // After the move to (50,20), adding the offset back gives top 50 and left 50, bottom
    // 20+30+150=200, and right 50+320=370.
    EXPECT_NE(text.find("PlotTD1:Window rect = 50 50 200 370\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("PlotTD1:Visible = 1\r\n"), std::string::npos) << text;

    // The thread is joined, and pending events are processed before the host is deleted. If the
    // host was already deleted, the QPointer is null and the delete does nothing.
    thread.PutMessage(TQMSG_QUIT);
    EXPECT_TRUE(thread.Join(std::chrono::seconds(10)));
    QCoreApplication::processEvents();
    delete host;
    EXPECT_TRUE(presenter.Errors().empty());
}

} // namespace
