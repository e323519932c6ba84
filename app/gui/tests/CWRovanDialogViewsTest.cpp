#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include "app/CWRovanActivePlotsDlg.h"
#include "app/CWRovanProcFindDlg.h"
#include "app/gui/CWRovanActivePlotsView.h"
#include "app/gui/CWRovanProcFindView.h"
#include "app/gui/CWRovanSettingsFileChooser.h"
#include "app/gui/tests/CKAppFixture.h"
#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

namespace {

// The dialogs' windows with their owners on a recording thread's inbox (the
// user-interface manager's part) and recording stand-ins as the threads the
// owners ask.
class CWRovanDialogViewsTest : public testing::Test
{
protected:
    QFileDialog* OpenFileDialog()
    {
        QFileDialog* dialog = nullptr;
        // Scans the top-level widgets on each pass. If several file dialogs are visible, the last
        // one listed wins; the result stays nullptr if PumpUntil gives up.
        PumpUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* files = qobject_cast<QFileDialog*>(widget); files && files->isVisible())
                    dialog = files;
            return dialog != nullptr;
        });
        return dialog;
    }

    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    CKEventLog log;
    // Declared after log because threads and host keep a reference to it; members are destroyed in
    // reverse order, so both are stopped while log still exists.
    CKRecordingThreads threads { log };
    // The thread hosting the owners.
    std::unique_ptr<CKRecordingThread> host;
    QMainWindow mainWindow;

    CKRecordingThread& StartHost()
    {
        // A second call replaces the earlier host, whose destructor stops it first.
        host = std::make_unique<CKRecordingThread>("host", log);
        host->Start();
        return *host;
    }
};

TEST_F(CWRovanDialogViewsTest, FindASignalBrowseFillsTheNameAndApplyReachesTheOwnersThreads)
{
    CWRovanProcFindDlg owner(threads.registry);
    auto* view = new CWRovanProcFindView(&owner, &StartHost(), &mainWindow);
    owner.SetView(view->MakeLink());
    // The form starts with the checkbox off and the old path, so the test can see whether Cancel
    // and the file choice change anything.
    view->ShowForm({ false, L"/ref/old.iqbin" });
    auto* name = CWDialogBuilder::Control<QLineEdit>(view, IDC_FIND_FILE_NAME);
    auto* on = CWDialogBuilder::Control<QCheckBox>(view, IDC_FIND_ON);

    // Browse, then Cancel: nothing changes.
    CWDialogBuilder::Control<QPushButton>(view, IDC_FIND_BROWSE)->click();
    QFileDialog* files = OpenFileDialog();
    ASSERT_NE(files, nullptr);
    files->reject();
    EXPECT_EQ(name->text(), "/ref/old.iqbin");
    EXPECT_FALSE(on->isChecked());

    // Calls the view's handler directly, bypassing the file dialog, and checks that picking a file
    // also turns the checkbox on.
    view->OnFileChosen("/ref/new.iqbin");
    EXPECT_EQ(name->text(), "/ref/new.iqbin");
    EXPECT_TRUE(on->isChecked());

    CWDialogBuilder::Control<QPushButton>(view, IDC_FIND_APPLY)->click();
    // The view is disabled while Apply waits on the owner's threads; it hides, and is enabled
    // again, once they have answered.
    EXPECT_FALSE(view->isEnabled());
    ASSERT_TRUE(PumpUntil([&] { return !view->isVisible(); }));
    EXPECT_TRUE(view->isEnabled());
    // Each entry reads "<name> set <id>[<index>]=<value>", so the engine's request must be logged
    // before the data manager's.
    EXPECT_EQ(log.Events(), (std::vector<std::string> { "engine set 2[0]=1", "data set 1[0]=/ref/new.iqbin" }));
}

TEST_F(CWRovanDialogViewsTest, ActiveWindowsShowsTheFormAndAppliesTheBoxes)
{
    // With 4 here, the combo box holds four entries, and entry 3 reads "4".
    CWRovanActivePlotsDlg owner(threads.registry, 4);
    auto* view = new CWRovanActivePlotsView(&owner, &StartHost(), &mainWindow);
    owner.SetView(view->MakeLink());
    auto* sets = CWDialogBuilder::Control<QComboBox>(view, IDC_ACTIVE_NUM_PLOTS);
    EXPECT_EQ(sets->count(), 4);
    EXPECT_EQ(sets->itemText(3), "4");
    EXPECT_TRUE(CWDialogBuilder::Control<QCheckBox>(view, IDC_ACTIVE_ARRANGE_AUTO)->isChecked());

    CKRovanActivePlotsForm form;
    // setsEntry 2 selects the third combo entry, as currentIndex 2 confirms below.
    form.setsEntry = 2;
    form.kinds[static_cast<int>(CWRovanPlotKind::Spectrum)] = true;
    view->ShowForm(form);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(sets->currentIndex(), 2);
    EXPECT_TRUE(CWDialogBuilder::Control<QCheckBox>(view, IDC_ACTIVE_SPECTRUM)->isChecked());
    EXPECT_FALSE(CWDialogBuilder::Control<QCheckBox>(view, IDC_ACTIVE_IQ)->isChecked());

    CWDialogBuilder::Control<QCheckBox>(view, IDC_ACTIVE_ARRANGE_AUTO)->setChecked(false);
    sets->setCurrentIndex(0);
    CWDialogBuilder::Control<QPushButton>(view, IDC_ACTIVE_APPLY)->click();
    ASSERT_TRUE(PumpUntil([&] { return !view->isVisible(); }));
    const std::vector<std::string> events = log.Events();
    // Only two entries are checked by position: the spectrum box goes to plot set 1 as 1 and to
    // set 2 as 0.
    ASSERT_EQ(events.size(), 20u);
    EXPECT_EQ(events[1], "spectrum1 set 4[0]=1");
    EXPECT_EQ(events[6], "spectrum2 set 4[0]=0");
}

// The file dialogs of Save Settings and Recall Settings: not native and
// without an owner window, so that they block no window of the program;
// each answers once, with the path or nothing.
TEST_F(CWRovanDialogViewsTest, SettingsFileDialogsAnswerWithThePathOrNothing)
{
    CKTempDir dir;
    CWRovanSettingsFileChooser chooser;
    std::vector<std::optional<std::string>> answers;
    // Every answer is appended, so the size checks below prove each dialog answers exactly once.
    const auto record = [&](std::optional<std::string> path) { answers.push_back(std::move(path)); };

    chooser.AskSaveFileName("Velcor Halvery Settings.config", record);
    QFileDialog* save = OpenFileDialog();
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->windowTitle(), "Save Settings");
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->parentWidget(), nullptr);
    EXPECT_TRUE(save->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(save->nameFilters(), QStringList({ "Settings Files (*.config)", "All Files (*.*)" }));
    EXPECT_EQ(save->findChild<QLineEdit*>("fileNameEdit")->text(), "Velcor Halvery Settings.config");
    // The test points the dialog at the temporary directory and types "bench", so the expected
    // answer is that directory's "bench" path, with no extension added.
    save->setDirectory(QString::fromStdString(dir.Path().string()));
    save->findChild<QLineEdit*>("fileNameEdit")->setText("bench");
    QMetaObject::invokeMethod(save, "accept");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], dir.File("bench"));

    chooser.AskRecallFileName("Velcor Halvery Settings.config", record);
    QFileDialog* recall = OpenFileDialog();
    ASSERT_NE(recall, nullptr);
    EXPECT_EQ(recall->fileMode(), QFileDialog::ExistingFile);
    // Cancelling the recall dialog must answer with std::nullopt rather than with an empty path.
    recall->reject();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1], std::nullopt);
}

} // namespace
