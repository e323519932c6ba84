/*
 * Tests the tabbed settings sheet view that is built from a sheet owner's layout. It checks that
 * each instrument family's pages carry controls of the expected widget classes, that processing
 * pages tick a step's check box as the user types, and that a browse button loads the chosen
 * waveform file's read-outs. Controls are found by page index and numeric id through the dialog
 * builder. Input goes through QTest key and mouse events, so the view's own signal handlers run. A
 * fixture then hosts the real instrument and file manager threads against a board emulator and
 * checks that pressing OK carries the edited values to the emulated board.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <chrono>
#include <cstring>
#include <memory>

#include "app/CWRovanInstrSheet.h"
#include "app/CWRovanProcSheet.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/gui/CWRovanSheetView.h"
#include "app/tests/CKSheetStandIns.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "iqfiles/CWMultiDataMgrThread.h"
#include "tests/emulator/CKIIOEmulator.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// Finds a control by page index and numeric id through the dialog builder and casts it to Widget.
// The same id can appear on several pages, so the page index is what tells them apart; callers
// that may meet an absent control compare the result with nullptr first.
template <class Widget>
Widget* Control(const CWRovanSheetView& view, int page, int id)
{
    return CWDialogBuilder::Control<Widget>(view.Page(page), id);
}

// Takes the first QTabWidget among the view's children; the tests rely on its tab order matching
// the page indices used by Control.
QTabWidget* Tabs(const CWRovanSheetView& view)
{
    return view.findChild<QTabWidget*>();
}

// An id of 0 marks a control the family lacks and is skipped. A failed ASSERT_NE returns from this
// helper only, so later ids in the list go unchecked while the calling test carries on.
void ExpectControls(const CWRovanSheetView& view, int page, const char* kind, std::initializer_list<int> ids)
{
    for (int id : ids) {
        if (id == 0)
            continue;
        QWidget* control = Control<QWidget>(view, page, id);
        ASSERT_NE(control, nullptr) << "page " << page << " id " << id;
        // inherits compares class names as strings, so Qt classes and CWUnitsButton are checked
        // the same way; on a mismatch the message prints the control's real class.
        EXPECT_TRUE(control->inherits(kind)) << "page " << page << " id " << id << " is "
                                             << control->metaObject()->className();
    }
}

// Types into an edit as the user does, replacing its text.
void Type(QLineEdit* edit, const QString& text)
{
    // The whole text is selected first so the typed keys replace it; plain keyClicks would insert
    // at the cursor instead.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Builds one owner and view per family. The expected tab count is one common page plus the
// family's transmitter and receiver pages; for example, 2 Xmtr and 2 Rcvr pages give 1 + 2 + 2 = 5
// tabs.
TEST(CWRovanSheetView, EveryDeviceSheetHasTheControlsOfItsFamily)
{
    for (const CKInstrSheetFamily& family : CKInstrSheetFamily::All()) {
        SCOPED_TRACE(family.sheetClass);
        CWRovanInstrSheet owner(family, 4, 4);
        CWRovanSheetView view(owner.Layout(), &owner, nullptr, nullptr);
        EXPECT_EQ(view.windowTitle().toStdWString(), family.caption);
        const int numPages = 1 + family.numXmtrPages + family.numRcvrPages;
        ASSERT_EQ(Tabs(view)->count(), numPages);
        // Depending on the family, the first tab is named either "Common" or "All".
        EXPECT_TRUE(Tabs(view)->tabText(0) == "Common" || Tabs(view)->tabText(0) == "All");

        const CKInstrCommonIds& c = family.common;
        ExpectControls(view, 0, "QLineEdit",
            {c.xmtrFreq, c.numSamples, c.rcvrFreq, c.rateValue, c.rateUnits, c.spanValue, c.spanUnits, c.backoffdB});
        ExpectControls(view, 0, "CWUnitsButton", {c.xmtrFreqUnits, c.rcvrFreqUnits});
        ExpectControls(view, 0, "QCheckBox", {c.autoBackoff});
        QComboBox* config = Control<QComboBox>(view, 0, c.config);
        ASSERT_NE(config, nullptr);
        // The configuration combo lists exactly one entry per rate in the family, in the same
        // order, and starts on entry 0.
        ASSERT_EQ(config->count(), static_cast<int>(family.rates.size()));
        EXPECT_EQ(config->itemText(0).toStdWString(), family.rates[0].text);
        EXPECT_EQ(config->currentIndex(), 0);
        // The rate read-out is written by the view from the configuration choice, so it must be
        // read-only and centred rather than typed into.
        EXPECT_TRUE(Control<QLineEdit>(view, 0, c.rateValue)->isReadOnly());
        EXPECT_EQ(Control<QLineEdit>(view, 0, c.rateValue)->alignment(), Qt::AlignCenter);
        // Default texts are checked only where the family defines the control, since an id of 0
        // means absent.
        if (c.numSamples != 0) {
            EXPECT_EQ(Control<QLineEdit>(view, 0, c.numSamples)->text(), "10000");
        }
        if (c.rcvrFreq != 0) {
            EXPECT_EQ(Control<QLineEdit>(view, 0, c.rcvrFreq)->text(), "1");
            EXPECT_EQ(Control<CWUnitsButton>(view, 0, c.rcvrFreqUnits)->text(), "GHz");
        }

        const CKInstrXmtrIds& x = family.xmtr;
        for (int k = 0; k < family.numXmtrPages; ++k) {
            // Transmitter pages follow page 0. Tab numbers count from 1 but the DAC label counts
            // from 0, so k = 0 is page 1, tab "Xmtr 1", label "DAC 0".
            const int page = 1 + k;
            EXPECT_EQ(Tabs(view)->tabText(page), QString("Xmtr %1").arg(k + 1));
            ExpectControls(view, page, "QCheckBox", {x.on});
            ExpectControls(view, page, "QLineEdit", {x.attenuation, x.freq, x.fileName, x.timeValue, x.timeUnits,
                x.numPoints, x.rateValue, x.rateUnits});
            ExpectControls(view, page, "CWUnitsButton", {x.freqUnits});
            ExpectControls(view, page, "QPushButton", {x.browse});
            if (x.label != 0) {
                EXPECT_EQ(Control<QLabel>(view, page, x.label)->text(), QString("DAC %1").arg(k));
            }
        }
        const CKInstrRcvrIds& r = family.rcvr;
        for (int k = 0; k < family.numRcvrPages; ++k) {
            // Receiver pages follow every transmitter page; with 4 Xmtr pages, k = 0 is page 5,
            // tab "Rcvr 1", label "ADC 0".
            const int page = 1 + family.numXmtrPages + k;
            EXPECT_EQ(Tabs(view)->tabText(page), QString("Rcvr %1").arg(k + 1));
            ExpectControls(view, page, "QCheckBox", {r.on});
            ExpectControls(view, page, "QLineEdit", {r.gain, r.freq});
            ExpectControls(view, page, "CWUnitsButton", {r.freqUnits});
            if (r.label != 0) {
                EXPECT_EQ(Control<QLabel>(view, page, r.label)->text(), QString("ADC %1").arg(k));
            }
        }
    }
}

// Drives a receiver processing sheet with four pages and a transmitter processing sheet. Each edit
// is expected to tick its step's box and mark its page modified, except the pass-band combo, which
// ticks Filter without marking the page.
TEST(CWRovanSheetView, ProcessingPagesTickTheirStepAsTheUserTypes)
{
    CWRovanProcSheet owner(CWRovanProcSheet::Kind::Rcvr, 4);
    CWRovanSheetView view(owner.Layout(), &owner, nullptr, nullptr);
    EXPECT_EQ(view.windowTitle(), "Receiver Processing");
    ASSERT_EQ(Tabs(view)->count(), 4);
    EXPECT_EQ(Tabs(view)->tabText(3), "Rcvr 4");
    QComboBox* passband = Control<QComboBox>(view, 1, 1343);
    ASSERT_EQ(passband->count(), 8);
    EXPECT_EQ(passband->itemText(0), "+/- 5% of sample rate");
    EXPECT_EQ(passband->itemText(7), "+/- 40% of sample rate");
    // The pass-band combo starts with no selection, so the first Down key below moves from -1 to
    // entry 0.
    EXPECT_EQ(passband->currentIndex(), -1);
    EXPECT_EQ(Control<QLineEdit>(view, 1, 1059)->text(), "0.0");
    EXPECT_EQ(Control<CWUnitsButton>(view, 1, 1060)->text(), "MHz");
    EXPECT_FALSE(view.ApplyButton()->isEnabled());

    // A pass band ticks Filter and leaves the page unmodified.
    passband->setFocus();
    QTest::keyClick(passband, Qt::Key_Down);
    EXPECT_EQ(passband->currentIndex(), 0);
    EXPECT_TRUE(Control<QCheckBox>(view, 1, 1061)->isChecked());
    EXPECT_FALSE(view.ApplyButton()->isEnabled());
    EXPECT_FALSE(Control<QCheckBox>(view, 1, 1054)->isChecked());

    // Typing a rate ticks its step and enables Apply, which only clears the marks.
    QTest::keyClicks(Control<QLineEdit>(view, 1, 1055), "2");
    EXPECT_TRUE(Control<QCheckBox>(view, 1, 1054)->isChecked());
    EXPECT_TRUE(view.IsPageModified(1));
    EXPECT_TRUE(view.ApplyButton()->isEnabled());
    // Clicking Apply disables Apply again and clears page 1's modified mark.
    QTest::mouseClick(view.ApplyButton(), Qt::LeftButton);
    EXPECT_FALSE(view.ApplyButton()->isEnabled());
    EXPECT_FALSE(view.IsPageModified(1));
    // The units button's notification ticks the frequency shift.
    Control<CWUnitsButton>(view, 2, 1060)->click();
    EXPECT_TRUE(Control<QCheckBox>(view, 2, 1058)->isChecked());
    EXPECT_TRUE(view.IsPageModified(2));

    CWRovanProcSheet xmtrOwner(CWRovanProcSheet::Kind::Xmtr, 4);
    CWRovanSheetView xmtrView(xmtrOwner.Layout(), &xmtrOwner, nullptr, nullptr);
    EXPECT_EQ(Control<CWUnitsButton>(xmtrView, 0, 1253)->text(), "nsec");
    // Each pair is an edit id and the id of the check box that typing into that edit must tick.
    for (const auto& [edit, box] : {std::pair {1249, 1248}, {1251, 1250}, {1246, 1245}, {1252, 1254}, {1255, 1256},
             {1257, 1258}}) {
        QTest::keyClicks(Control<QLineEdit>(xmtrView, 0, edit), "5");
        EXPECT_TRUE(Control<QCheckBox>(xmtrView, 0, box)->isChecked()) << edit;
    }
    // keyClicks does not select first, so the typed 5 joins the edit's existing text and the
    // result reads 0.05, not 5.
    EXPECT_EQ(Control<QLineEdit>(xmtrView, 0, 1255)->text(), "0.05");
    EXPECT_TRUE(xmtrView.ApplyButton()->isEnabled());

    // Showing writes the values, then the boxes as the owner sent them, and
    // leaves Apply disabled; Escape hides the sheet.
    std::vector<CKDlgPageState> updates(4);
    updates[0].texts = {{1249, L"3"}, {1255, L"1.000"}};
    updates[0].checks = {{1248, false}, {1256, false}};
    xmtrView.ShowSheet(updates);
    EXPECT_TRUE(xmtrView.isVisible());
    EXPECT_EQ(Control<QLineEdit>(xmtrView, 0, 1249)->text(), "3");
    EXPECT_FALSE(Control<QCheckBox>(xmtrView, 0, 1248)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(xmtrView, 0, 1256)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(xmtrView, 0, 1258)->isChecked());
    // Apply is disabled after showing even though typing had enabled it, because showing loads the
    // owner's values as unmodified.
    EXPECT_FALSE(xmtrView.ApplyButton()->isEnabled());
    // Escape pressed in an edit hides the whole sheet.
    QTest::keyClick(Control<QLineEdit>(xmtrView, 0, 1249), Qt::Key_Escape);
    EXPECT_FALSE(xmtrView.isVisible());
}

// Replaces the file chooser with a lambda and browses twice: first a readable iqbin file, whose
// header fills the read-outs, then a name with an unknown extension, which must report one error.
TEST(CWRovanSheetView, BrowseShowsTheChosenFileUntilOk)
{
    CKRecordingPresenter presenter;
    CKTempDir folder;
    const std::string tone = (folder.Path() / "tone.iqbin").string();
    // Writes a minimal iqbin file: a 32-byte header with version 1 at offset 0, a sample count of
    // 1000 at offset 4 and a rate of 1e6 at offset 8, followed by 8 bytes per sample. 1000 samples
    // at 1e6 per second last 1 msec, which read-outs 1211 and 1212 show.
    CKTempDir::WriteBytes(tone, [] {
        std::string bytes(32 + 8 * 1000, '\0');
        const int32_t version = 1, n = 1000;
        const double rate = 1e6;
        std::memcpy(bytes.data(), &version, 4);
        std::memcpy(bytes.data() + 4, &n, 4);
        std::memcpy(bytes.data() + 8, &rate, 8);
        return bytes;
    }());
    CWRovanInstrSheet owner(CKInstrSheetFamily::Of(UIMGR_DLG_FMCDAQ2), 4, 4);
    CWRovanSheetView view(owner.Layout(), &owner, nullptr, nullptr);
    QString filter;
    QString next = QString::fromStdString(tone);
    // No native dialog opens. The lambda records the filter the view asks with and answers at once
    // with whatever next holds when Browse is clicked.
    view.SetFileChooser([&](QWidget*, const QString& f, std::function<void(const QString&)> chosen) {
        filter = f;
        chosen(next);
    });
    QTest::mouseClick(Control<QPushButton>(view, 2, 1210), Qt::LeftButton);
    EXPECT_EQ(filter, "All Files (*.iqbin *.iqtxt *.siqd *.wvd);;IQBin Files (*.iqbin);;IQTxt Files (*.iqtxt);;"
                      "Siqd Files (*.siqd);;RS wvd Files (*.wvd)");
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1209)->text(), next);
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1211)->text(), "1");
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1212)->text(), "msec");
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1213)->text(), "1000");
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1214)->text(), "1");
    EXPECT_TRUE(view.ApplyButton()->isEnabled());
    EXPECT_TRUE(presenter.Errors().empty());

    // An unknown extension: the error, the contents at 0, the name kept.
    next = "/data/tone.dat";
    // The name is kept in the edit, the length and count read-outs drop to 0, and the presenter
    // records exactly one error.
    QTest::mouseClick(Control<QPushButton>(view, 2, 1210), Qt::LeftButton);
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1209)->text(), next);
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1211)->text(), "0");
    EXPECT_EQ(Control<QLineEdit>(view, 2, 1213)->text(), "0");
    EXPECT_EQ(presenter.Errors().size(), 1u);
}

// The AD9361 sheet on the offscreen platform, its owner hosted on a plain
// worker thread, with the real instrument manager and multi-file data
// manager threads and a board emulator.
class LiveSheetTest : public testing::Test {
protected:
    // Starts the emulator first, so the settings' IP address points at a live board. The filter
    // files go into the temp folder before the baseband directory is set to that folder. The owner
    // is linked to both threads and to the view before any test shows the sheet.
    LiveSheetTest()
    {
        emulator.Start();
        // Each filter file begins with a line naming itself, so FilterFile can tell which of the
        // two the board was given.
        for (const char* name : {"AD9361_2Msps.ftr", "AD9361_LTE20_30p72Msps.ftr"})
            CKTempDir::WriteBytes(folder.Path() / name, std::string("# filter ") + name + "\nTX 3 GAIN 0 INT 4\n");
        EXPECT_TRUE(instrMgr.Start());
        EXPECT_TRUE(files.Start());
        instrMgr.SetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, CKUtf8::Decode(folder.Path().string()));
        CKInstrIIOPolydyneSettings settings(4, 4);
        settings.SetAllApplyFlags();
        settings.model = 12;
        settings.SetIPAddress(CKUtf8::Decode(emulator.HostPort()).c_str());
        settings.rcvrs[0].on = true;
        settings.rcvrNumSamples = 256;
        settings.xcvrRate = 1;
        settings.rcvrCenterFreq = 2.4e9;
        settings.xmtrCenterFreq = 2.4e9;
        instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
        owner.SetInstrMgrThread(&instrMgr);
        owner.SetMultiDataMgrThread(&files);
        owner.SetView(view.MakeLink());
        mainWindow.resize(800, 600);
        mainWindow.show();
    }
    // Quits the file manager and then the instrument manager, allowing each 10 s to join. Members
    // are destroyed afterwards in reverse order of declaration, so the view goes before the owner
    // and the threads.
    ~LiveSheetTest() override
    {
        for (CWUIThread* thread : {static_cast<CWUIThread*>(&files), static_cast<CWUIThread*>(&instrMgr)}) {
            thread->PutMessage(TQMSG_QUIT);
            EXPECT_TRUE(thread->Join(10s));
        }
    }

    // Runs one acquisition through a synchronous GetParam; the flag must come back true for the
    // board attributes to be current.
    void Acquire()
    {
        bool done = false;
        instrMgr.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done);
        ASSERT_TRUE(done);
    }

    std::string Attr(CKIIOAttrKind kind, const char* channel, const char* attr) const
    {
        return emulator.Attr("ad9361-phy", kind, channel, attr);
    }
    // The first line of the filter configuration the board was given.
    std::string FilterFile() const
    {
        // When the text holds no newline, find returns npos and substr keeps the whole text.
        const std::string text = Attr(CKIIOAttrKind::Device, "", "filter_fir_config");
        return text.substr(0, text.find('\n'));
    }

    // Declared first, so it is built before and destroyed after every other member, covering the
    // whole test with 60 s.
    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CKIIOEmulator emulator;
    CKTempDir folder;
    CWInstrIIOPolydyneMgrThread instrMgr {4, 4};
    CWMultiDataMgrThread files {std::make_unique<CKMultiDataMgr>()};
    CWRovanInstrSheet owner {CKInstrSheetFamily::Of(UIMGR_DLG_AD9361), 4, 4};
    CKSheetHost host;
    QWidget mainWindow;
    // Declared last, because it takes the owner's layout and pointers to the owner, the host and
    // the main window, which must already exist.
    CWRovanSheetView view {owner.Layout(), &owner, &host, &mainWindow};
};

TEST_F(LiveSheetTest, OkReachesTheBoard)
{
    Acquire();
    EXPECT_EQ(FilterFile(), "# filter AD9361_2Msps.ftr");
    EXPECT_EQ(Attr(CKIIOAttrKind::Output, "altvoltage0", "frequency"), "2400000000");

    // ShowDialog runs on the host's UI inbox, not on the test's thread, so the test waits up to 10
    // s for the view to appear.
    ASSERT_TRUE(host.PostToUIInbox([this] { owner.ShowDialog(); }));
    ASSERT_TRUE(QTest::qWaitFor([this] { return view.isVisible(); }, 10000));
    // The view is placed centred on the main window it was given.
    EXPECT_EQ(view.geometry().center(), mainWindow.geometry().center());
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1256)->text(), "256");
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1270)->text(), "2");
    EXPECT_FALSE(view.ApplyButton()->isEnabled());

    // "LTE 20: 30.72 Msps": the read-outs follow at once; nothing is sent yet.
    QComboBox* config = Control<QComboBox>(view, 0, 1269);
    config->setFocus();
    // Fourteen Down presses from entry 0 reach the entry named above. Each change rewrites the
    // read-outs and enables Apply, but sends nothing to the board.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(config, Qt::Key_Down);
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1270)->text(), "30.72");
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1271)->text(), "Msps");
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1272)->text(), "24.576");
    EXPECT_EQ(Control<QLineEdit>(view, 0, 1273)->text(), "MHz");
    EXPECT_TRUE(view.ApplyButton()->isEnabled());
    // Type is used so the typed values replace the defaults instead of joining them.
    Type(Control<QLineEdit>(view, 0, 1257), "1.5");
    Tabs(view)->setCurrentIndex(3);
    Type(Control<QLineEdit>(view, 3, 1266), "30");

    // OK disables the view while the owner sends the settings; the view hides and is enabled again
    // once the send completes.
    QTest::mouseClick(view.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(view.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !view.isVisible(); }, 10000));
    EXPECT_TRUE(view.isEnabled());

    // A second acquisition lets the board attributes reflect the sent settings: 30.72 Msps reads
    // 30720000 and the typed 1.5 reads 1500000000.
    Acquire();
    EXPECT_EQ(FilterFile(), "# filter AD9361_LTE20_30p72Msps.ftr");
    EXPECT_EQ(Attr(CKIIOAttrKind::Input, "voltage0", "sampling_frequency"), "30720000");
    EXPECT_EQ(Attr(CKIIOAttrKind::Output, "altvoltage0", "frequency"), "1500000000");
    EXPECT_EQ(Attr(CKIIOAttrKind::Input, "voltage0", "hardwaregain"), "30");
    EXPECT_TRUE(presenter.Errors().empty());
}

} // namespace
