/*
 * Tests the connection dialog's window on the offscreen platform, with its owner hosted on a
 * worker thread and a real instrument manager thread behind it. Each check crosses the same thread
 * boundaries as the program: the owner's blocking requests go to the manager, and the owner's
 * calls on the view are queued to the GUI thread. The fixture starts both threads, links the owner
 * to the view and joins both threads on teardown. Request seeds the manager's record, Settings
 * reads it back, and the controls are found by their template identifiers.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <chrono>

#include "core/CWUIThread.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWIPAddressCtrl.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "instrument/CWUIInstrMultiConnDlg.h"
#include "instrument/gui/CWUIInstrMultiConnView.h"
#include "resources/CKDialogTemplates.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// The dialog on the offscreen platform, its owner hosted on a plain worker
// thread and talking to a real instrument manager thread.
class MultiConnViewTest : public testing::Test {
protected:
    MultiConnViewTest()
    {
        EXPECT_TRUE(instrMgr.Start());
        EXPECT_TRUE(host.Start());
        owner.SetInstrMgrThread(&instrMgr);
        owner.SetView(view.MakeLink());
        mainWindow.resize(800, 600);
        mainWindow.show();
    }
    // Both threads must be joined before the owner and the view they reference are destroyed; the
    // host quits first because its tasks call into the manager.
    ~MultiConnViewTest() override
    {
        host.PutMessage(TQMSG_QUIT);
        instrMgr.PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(host.Join(10s));
        EXPECT_TRUE(instrMgr.Join(10s));
    }

    void Request(int model, int connectionType, const wchar_t* address)
    {
        // Zero transmitters and four receivers; both apply flags are set so the manager takes the
        // model, connection and address.
        CKInstrIIOPolydyneSettings settings(0, 4);
        settings.applyModel = settings.applyConnection = true;
        settings.model = model;
        settings.connectionType = connectionType;
        settings.SetIPAddress(address);
        instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
    }

    // What the user-interface manager does when the user opens the dialog.
    void Show()
    {
        // OnShowWindow runs on the host thread, as in the program, so its blocking get never holds
        // the GUI thread; qWaitFor keeps the GUI event loop running so the queued ShowForm can
        // run.
        ASSERT_TRUE(host.PostToUIInbox([this] { owner.OnShowWindow(); }));
        EXPECT_TRUE(QTest::qWaitFor([this] { return view.isVisible(); }, 10000));
    }

    CKInstrIIOPolydyneSettings Settings()
    {
        return instrMgr.GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR);
    }

    QComboBox* Models() { return CWDialogBuilder::Control<QComboBox>(&view, IDC_INSTR_MODEL); }
    QComboBox* Connections() { return CWDialogBuilder::Control<QComboBox>(&view, IDC_INSTR_CONNECTION_TYPE); }
    CWIPAddressCtrl* Address() { return CWDialogBuilder::Control<CWIPAddressCtrl>(&view, IDC_INSTR_IP_ADDRESS); }
    QPushButton* Button(int id) { return CWDialogBuilder::Control<QPushButton>(&view, id); }

    // These are declared before the threads and the view, so they are built first and destroyed
    // last; the presenter records each error that ShowErrors shows.
    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CWInstrIIOPolydyneMgrThread instrMgr {4, 4};
    CWUIThread host;
    CWUIInstrMultiConnDlg owner {4};
    QWidget mainWindow;
    CWUIInstrMultiConnView view {&owner, &host, &mainWindow};
};

TEST_F(MultiConnViewTest, StartsWithTheListsInTheirOrder)
{
    ASSERT_NE(Models(), nullptr);
    ASSERT_NE(Connections(), nullptr);
    ASSERT_NE(Address(), nullptr);
    EXPECT_EQ(view.windowTitle(), "Instrument Connection");
    const QStringList models {"FMCOMMS3", "ADRV9361", "ADALM-Pluto 2Rx 2Tx", "AD9371", "ADRV9009", "FMCDAQ2",
        "AD9081", "AD9082", "AD9172"};
    ASSERT_EQ(Models()->count(), models.size());
    for (int i = 0; i < models.size(); ++i)
        EXPECT_EQ(Models()->itemText(i), models[i]);
    ASSERT_EQ(Connections()->count(), 2);
    EXPECT_EQ(Connections()->itemText(1), "IIO over USB (Auto)");
    EXPECT_EQ(Models()->currentIndex(), 0);
    EXPECT_EQ(Connections()->currentIndex(), 0);
    EXPECT_EQ(Button(IDC_INSTR_APPLY)->text(), "Apply");
}

TEST_F(MultiConnViewTest, ShowsTheInstrumentRecord)
{
    // The AD9081 is reached over LAN only, whatever the record says.
    Request(9, CKInstrIIOPolydyneSettings::CONNECTION_USB, L"10.1.2");
    Show();
    EXPECT_EQ(Models()->currentText(), "AD9081");
    EXPECT_EQ(Connections()->currentText(), "IIO over LAN");
    // PackAddress reads "10.1.2" as three numbers and fills the missing fourth with 0, so the
    // fields show 10.1.2.0.
    EXPECT_EQ(Address()->GetFields(), (std::array<int, 4> {10, 1, 2, 0}));
    EXPECT_EQ(view.geometry().center(), mainWindow.geometry().center());

    // Closed, then opened on a Pluto set to USB without an address: the
    // address shown before stays.
    QTest::mouseClick(Button(IDC_INSTR_CLOSE), Qt::LeftButton);
    EXPECT_FALSE(view.isVisible());
    // The Pluto (code 16) with USB maps to list entry 1, and the null address leaves the form
    // without one.
    Request(16, CKInstrIIOPolydyneSettings::CONNECTION_USB, nullptr);
    Show();
    EXPECT_EQ(Models()->currentText(), "ADALM-Pluto 2Rx 2Tx");
    EXPECT_EQ(Connections()->currentText(), "IIO over USB (Auto)");
    EXPECT_EQ(Address()->GetFields(), (std::array<int, 4> {10, 1, 2, 0}));
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(MultiConnViewTest, ApplySendsModelConnectionAndAddress)
{
    // Receiver 1 is switched on with both apply flags off, so the check after Apply shows that a
    // model and connection change keeps the receivers' state.
    CKInstrIIOPolydyneSettings settings = Settings();
    settings.rcvrs[1].on = true;
    settings.applyModel = settings.applyConnection = false;
    instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
    Show();

    Models()->setCurrentIndex(5);
    Connections()->setCurrentIndex(1);
    Address()->SetAddress(0x7F00000C);
    QTest::mouseClick(Button(IDC_INSTR_APPLY), Qt::LeftButton);
    // The window waits for its owner without holding the GUI thread.
    EXPECT_FALSE(view.isEnabled());
    // The window hides only after the owner's SetParam has succeeded on the host thread, and it is
    // enabled again by then.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !view.isVisible(); }, 10000));
    EXPECT_TRUE(view.isEnabled());

    const CKInstrIIOPolydyneSettings after = Settings();
    EXPECT_EQ(after.model, 10);
    EXPECT_EQ(after.connectionType, CKInstrIIOPolydyneSettings::CONNECTION_USB);
    EXPECT_EQ(after.ipAddress, std::optional<std::wstring>(L"127.0.0.12"));
    EXPECT_TRUE(after.rcvrs[1].on);
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(MultiConnViewTest, FailedApplyLeavesTheDialogOpen)
{
    Show();
    // With the manager thread joined, the owner's SetParam fails, so exactly one error is shown,
    // with SetParam's trace followed by OnApplyButton's, and the view is enabled again instead of
    // hidden.
    instrMgr.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(instrMgr.Join(10s));

    QTest::mouseClick(Button(IDC_INSTR_APPLY), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return view.isEnabled(); }, 10000));
    EXPECT_TRUE(view.isVisible());
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWUIThread::SetParam\nCWUIInstrMultiConnDlg::OnApplyButton\n");

    // Escape closes it like the Close button.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}

} // namespace
