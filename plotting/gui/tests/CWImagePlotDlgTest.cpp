/*
 * Tests the spectrogram and persistence-spectrum dialogs: how each shows its record, how typing
 * clears the matching Auto box, and how Accept refuses values. A refusal is reported in a message
 * box while the dialog stays open with the typed text. Control finds a widget by id and records a
 * failure when none is found. Each refusal test creates a CKRecordingPresenter before its dialog
 * and counts the message boxes it collected to see whether Accept refused. The Accept tests show
 * the dialog, then type and click.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/gui/CWPlotPersSpecDlg.h"
#include "plotting/gui/CWPlotSpgmDlg.h"
#include "resources/CKDialogTemplates.h"
#include "tests/support/CKRecordingPresenter.h"

namespace {

template <class Widget>
Widget* Control(const QDialog& dialog, int id)
{
    // EXPECT_NE records a failure naming the id but lets the test go on with what was found.
    Widget* widget = CWDialogBuilder::Control<Widget>(&dialog, id);
    EXPECT_NE(widget, nullptr) << id;
    return widget;
}

void Type(QDialog& dialog, int id, const QString& text)
{
    QLineEdit* edit = Control<QLineEdit>(dialog, id);
    // Selecting all first makes the keystrokes replace the edit's text.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void ClickAccept(QDialog& dialog, int id)
{
    QTest::mouseClick(Control<QPushButton>(dialog, id), Qt::LeftButton);
}

} // namespace

TEST(CWPlotSpgmDlgTest, ShowsTheRecord)
{
    CWPlotSpgmDlgRecord record;
    record.autoTimeRange = false;
    record.timeRange = 2e-3;
    record.startFreq = -1.5e6;
    record.rbw = 2500;
    record.powerMin = -90.5f;
    record.colorMapType = 1;
    // Each dspWindow number must be shown as the window named beside it in the combo box.
    const std::pair<int, QString> windows[] = { { 1, "Rectangular" }, { 6, "Gaussian -50 dB sidelobes" },
        { 8, "Gaussian -100 dB sidelobes" }, { 3, "Gaussian -70 dB sidelobes" } };
    for (const auto& [shape, text] : windows) {
        record.dspWindow = shape;
        CWPlotSpgmDlg dialog(nullptr, record);
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_SPGM_DSP_WINDOW)->currentText(), text);
        // 2e-3 s shows as 2 with msec. -1.5e6 and 2500 read -1.5 and 2.5 in the units of their
        // fields, and colour map 1 shows as Grayscale.
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SPGM_TIME_RANGE)->text(), "2");
        EXPECT_EQ(Control<CWUnitsButton>(dialog, IDC_SPGM_TIME_RANGE_UNITS)->text(), "msec");
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SPGM_START_FREQ)->text(), "-1.5");
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_SPGM_RBW)->currentText(), "2.5");
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_SPGM_RBW)->count(), 30);
        EXPECT_EQ(Control<QLineEdit>(dialog, IDC_SPGM_MIN_POWER)->text(), "-90.5");
        // autoTimeRange false unchecks its box, while RBW Auto stays checked from the default
        // record.
        EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_SPGM_TIME_RANGE_AUTO)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_SPGM_RBW_AUTO)->isChecked());
        EXPECT_EQ(Control<QComboBox>(dialog, IDC_SPGM_COLORS)->currentText(), "Grayscale");
    }
}

TEST(CWPlotSpgmDlgTest, TypingClearsAuto)
{
    CWPlotSpgmDlg dialog(nullptr, CWPlotSpgmDlgRecord());
    QComboBox* rbw = Control<QComboBox>(dialog, IDC_SPGM_RBW);
    // The RBW combo box is editable; typing into its line edit counts as a user edit and clears
    // RBW Auto, even with the dialog unshown.
    QTest::keyClicks(rbw->lineEdit(), "5");
    EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_SPGM_RBW_AUTO)->isChecked());
    Type(dialog, IDC_SPGM_STOP_FREQ, "3");
    EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_SPGM_FREQ_AUTO)->isChecked());
    // Typing a frequency clears only the frequency Auto; the time range Auto stays until its own
    // field is typed.
    EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_SPGM_TIME_RANGE_AUTO)->isChecked());
    Type(dialog, IDC_SPGM_TIME_RANGE, "3");
    EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_SPGM_TIME_RANGE_AUTO)->isChecked());
}

// A refused value is reported and the dialog stays open; corrected, it is
// accepted with its units.
TEST(CWPlotSpgmDlgTest, AcceptRefusesAndThenAccepts)
{
    CKRecordingPresenter presenter;
    CWPlotSpgmDlgRecord record;
    record.startFreq = 1e6;
    record.stopFreq = 3e6;
    CWPlotSpgmDlg dialog(nullptr, record);
    dialog.show();
    Type(dialog, IDC_SPGM_TIME_RANGE, "abc"); // unreadable, but Auto again below
    // Re-checked from code after the typing cleared it, so the unreadable time range is not what
    // gets refused.
    Control<QCheckBox>(dialog, IDC_SPGM_TIME_RANGE_AUTO)->setChecked(true);
    // 0.5 is below the start of 1 in the field's unit, which is the refusal checked next.
    Type(dialog, IDC_SPGM_STOP_FREQ, "0.5");
    ClickAccept(dialog, IDC_SPGM_ACCEPT);
    ASSERT_EQ(presenter.MessageBoxes().size(), 1u);
    EXPECT_EQ(presenter.MessageBoxes()[0].text,
        L"Stop frequency is less than start frequency.\nPlease re-enter the values, or press Cancel.");
    // A refused Accept leaves the dialog open for another try.
    EXPECT_TRUE(dialog.isVisible());

    // A stop equal to the start is accepted, since only a stop below it is refused; both come back
    // as 1e6.
    Type(dialog, IDC_SPGM_STOP_FREQ, "1");
    ClickAccept(dialog, IDC_SPGM_ACCEPT);
    EXPECT_EQ(presenter.MessageBoxes().size(), 1u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Result().autoTimeRange);
    EXPECT_EQ(dialog.Result().startFreq, 1e6);
    EXPECT_EQ(dialog.Result().stopFreq, 1e6);
}

// After its own checks, Accept refuses what the window's computation would
// refuse for the block shown: an RBW whose window is under 2 samples.
TEST(CWPlotSpgmDlgTest, AcceptRefusesWhatTheComputationWouldRefuse)
{
    CKRecordingPresenter presenter;
    CWPlotSpgmDlgRecord record;
    record.block = { 1e6, 10000, 0.0, true };
    record.rows = 100;
    CWPlotSpgmDlg dialog(nullptr, record);
    dialog.show();
    // Unchecking RBW Auto from code makes the typed RBW the one that Accept reads.
    Control<QCheckBox>(dialog, IDC_SPGM_RBW_AUTO)->setChecked(false);
    Control<QComboBox>(dialog, IDC_SPGM_RBW)->setEditText("2000");  // kHz: twice the rate
    ClickAccept(dialog, IDC_SPGM_ACCEPT);
    ASSERT_EQ(presenter.MessageBoxes().size(), 1u);
    EXPECT_EQ(presenter.MessageBoxes()[0].text, L"RBW too large. Please select a smaller value.");
    EXPECT_TRUE(dialog.isVisible());
    // The refused text stays in the combo box for the user to correct.
    EXPECT_EQ(Control<QComboBox>(dialog, IDC_SPGM_RBW)->currentText(), "2000");

    // Before the first block nothing is known to refuse it.
    CWPlotSpgmDlgRecord noBlock;
    // A default record has no block, so the same 2000 kHz is accepted.
    CWPlotSpgmDlg first(nullptr, noBlock);
    first.show();
    Control<QCheckBox>(first, IDC_SPGM_RBW_AUTO)->setChecked(false);
    Control<QComboBox>(first, IDC_SPGM_RBW)->setEditText("2000");
    ClickAccept(first, IDC_SPGM_ACCEPT);
    EXPECT_EQ(first.result(), QDialog::Accepted);

    // The dialog left open by the refusal accepts a corrected 10 kHz, stored as 1e4 Hz, with no
    // second message.
    Control<QComboBox>(dialog, IDC_SPGM_RBW)->setEditText("10");
    ClickAccept(dialog, IDC_SPGM_ACCEPT);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().rbw, 10e3);
    EXPECT_EQ(presenter.MessageBoxes().size(), 1u);
}

// Limits the window keeps (increasing) but that leave no band of the block
// shown are refused; numbers that are not finite keep their values.
TEST(CWPlotPersSpecDlgTest, AcceptRefusesWhatTheComputationWouldRefuse)
{
    CKRecordingPresenter presenter;
    CWPlotPersSpecDlgRecord record;
    record.autoFreq = false;
    record.startFreq = -2e5;
    record.stopFreq = 2e5;
    record.block = { 1e6, 10000, 0.0, true };
    record.columns = 300;
    CWPlotPersSpecDlg dialog(nullptr, record);
    dialog.show();
    // Typed in kHz, so 2000 and 3000 read as 2e6 and 3e6 Hz.
    Type(dialog, IDC_PERS_START_FREQ, "2000");  // kHz, above the 500 kHz edge
    Type(dialog, IDC_PERS_STOP_FREQ, "3000");
    ClickAccept(dialog, IDC_PERS_ACCEPT);
    ASSERT_EQ(presenter.MessageBoxes().size(), 1u);
    EXPECT_EQ(presenter.MessageBoxes()[0].text, L"Invalid frequency limits.");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_PERS_START_FREQ)->text(), "2000");

    // Crossed limits are corrected by the window, not refused.
    Type(dialog, IDC_PERS_START_FREQ, "300");
    // "%lf" reads "-inf" as a number, so this reaches the finite check rather than the no-number
    // one. The start of 3e5, above the kept stop of 2e5, is then the crossed pair.
    Type(dialog, IDC_PERS_STOP_FREQ, "-inf");
    ClickAccept(dialog, IDC_PERS_ACCEPT);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().startFreq, 300e3);
    EXPECT_EQ(dialog.Result().stopFreq, 2e5);  // not finite: kept
    EXPECT_EQ(presenter.MessageBoxes().size(), 1u);
}

TEST(CWPlotPersSpecDlgTest, ShowsAndReadsTheRecord)
{
    CWPlotPersSpecDlgRecord record;
    record.autoFreq = false;
    record.startFreq = -2e6;
    record.stopFreq = 2e6;
    record.rbw = 2500;
    record.powerMin = -120;
    record.powerMax = -10;
    record.persistenceType = 2;
    record.numSpectra = 16;
    // The fields are checked before show(), since the constructor fills them.
    CWPlotPersSpecDlg dialog(nullptr, record);
    // Frequencies show three decimals in their unit: -2e6 as -2.000 and 2500 as 2.500. Power shows
    // two decimals, -120 as -120.00.
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_PERS_START_FREQ)->text(), "-2.000");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_PERS_RBW)->text(), "2.500");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_PERS_MIN_POWER)->text(), "-120.00");
    EXPECT_EQ(Control<QComboBox>(dialog, IDC_PERS_PERSISTENCE)->currentText(), "Medium decay");
    EXPECT_EQ(Control<QLineEdit>(dialog, IDC_PERS_NUM_SPECTRA)->text(), "16");
    EXPECT_TRUE(Control<QCheckBox>(dialog, IDC_PERS_RBW_AUTO)->isChecked());

    dialog.show();
    Type(dialog, IDC_PERS_RBW, "10");
    EXPECT_FALSE(Control<QCheckBox>(dialog, IDC_PERS_RBW_AUTO)->isChecked());
    // "many" does not read as a number, so numSpectra keeps 16.
    Type(dialog, IDC_PERS_NUM_SPECTRA, "many");
    // Index 3 comes back as persistenceType 3.
    Control<QComboBox>(dialog, IDC_PERS_PERSISTENCE)->setCurrentIndex(3);
    ClickAccept(dialog, IDC_PERS_ACCEPT);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().rbw, 10e3);
    EXPECT_FALSE(dialog.Result().autoRBW);
    EXPECT_EQ(dialog.Result().numSpectra, 16); // unreadable: kept
    EXPECT_EQ(dialog.Result().persistenceType, 3);
}
