/*
 * Tests the two axis-limits dialogs: the full one with both axes, and the vertical one with only
 * Y. Record builds one fixed record, whose Y layout is chosen by perDivision. The helpers find
 * controls by id through CWDialogBuilder and type with real keystrokes, so the dialog's reactions
 * to user edits run. The tests cover the text and layout shown, the manual scale that typing a
 * limit selects, how Accept reads each entry, and Cancel returning the record unchanged.
 */
#include "plotting/gui/CWPlot2DLimitsDlg.h"
#include "plotting/gui/CWPlot2DVertLimitsDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

namespace {

// X is automatic and Y manual, so the tests can tell the two radio pairs apart; perDivision picks
// the Y layout.
CWPlot2DLimitsRecord Record(bool perDivision)
{
    CWPlot2DLimitsRecord record;
    record.perDivision = perDivision;
    record.xMin = 0.5;
    record.xMax = 2;
    record.autoScaleX = true;
    record.xCaption = L"Time (msec)";
    record.yMin = -80;
    record.yMax = 20;
    record.yPerDivision = 10;
    record.autoScaleY = false;
    record.yCaption = L"Magnitude (dBm)";
    return record;
}

QLineEdit* Edit(QDialog& dialog, int id)
{
    return CWDialogBuilder::Control<QLineEdit>(&dialog, id);
}

QRadioButton* Radio(QDialog& dialog, int id)
{
    return CWDialogBuilder::Control<QRadioButton>(&dialog, id);
}

void Type(QDialog& dialog, int id, const QString& text)
{
    // Emptying the edit first makes the keystrokes replace the value rather than add to it.
    Edit(dialog, id)->clear();
    QTest::keyClicks(Edit(dialog, id), text);
}

void Click(QDialog& dialog, int id)
{
    QTest::mouseClick(CWDialogBuilder::Control<QPushButton>(&dialog, id), Qt::LeftButton);
}

TEST(CWPlot2DLimitsDlg, ShowsTheRecordInItsLayout)
{
    // Both layouts run. Per division shows the per-division edit and its label in place of the Y
    // minimum edit.
    for (bool perDivision : { false, true }) {
        CWPlot2DLimitsDlg dialog(nullptr, Record(perDivision));
        // Qt reports every widget of an unshown dialog as not visible, so the layout checks need
        // show().
        dialog.show();
        EXPECT_EQ(dialog.windowTitle(), "Axes Limits");
        // Limits are shown with six decimals: 0.5 reads 0.500000 and 20 reads 20.000000.
        EXPECT_EQ(Edit(dialog, IDC_LIMITS_X_MIN)->text(), "0.500000");
        EXPECT_EQ(Edit(dialog, IDC_LIMITS_Y_MAX)->text(), "20.000000");
        EXPECT_EQ(CWDialogBuilder::Control<QLabel>(&dialog, IDC_LIMITS_Y_CAPTION)->text(), "Magnitude (dBm)");
        EXPECT_EQ(CWDialogBuilder::Control<QLabel>(&dialog, IDC_LIMITS_X_CAPTION)->text(), "Time (msec)");
        EXPECT_TRUE(Radio(dialog, IDC_LIMITS_X_AUTO)->isChecked());
        EXPECT_TRUE(Radio(dialog, IDC_LIMITS_Y_MANUAL)->isChecked());  // the pairs are separate groups
        EXPECT_EQ(Edit(dialog, IDC_LIMITS_Y_PER_DIV)->isVisible(), perDivision);
        EXPECT_EQ(Edit(dialog, IDC_LIMITS_Y_MIN)->isVisible(), !perDivision);
        EXPECT_EQ(CWDialogBuilder::Control<QLabel>(&dialog, IDC_LIMITS_Y_PER_DIV_LABEL)->isVisible(), perDivision);
    }
}

TEST(CWPlot2DLimitsDlg, TypingALimitSelectsManualScaleOfItsAxis)
{
    const struct {
        bool vertical;  // the vertical-axis dialog
        int edit;
        // In the vertical dialog, typing the Y minimum leaves Y automatic, which is checked
        // through IDC_LIMITS_Y_AUTO.
        int manual;  // 0: nothing gets selected
    } cases[] = {
        { false, IDC_LIMITS_X_MIN, IDC_LIMITS_X_MANUAL },
        { false, IDC_LIMITS_X_MAX, IDC_LIMITS_X_MANUAL },
        { false, IDC_LIMITS_Y_MAX, IDC_LIMITS_Y_MANUAL },
        { false, IDC_LIMITS_Y_MIN, IDC_LIMITS_Y_MANUAL },
        { true, IDC_LIMITS_Y_MAX, IDC_LIMITS_Y_MANUAL },
        { true, IDC_LIMITS_Y_MIN, 0 },
    };
    for (const auto& c : cases) {
        CWPlot2DLimitsRecord record = Record(false);
        // Both axes start automatic, so every case has a manual button to switch to.
        record.autoScaleY = true;
        // Held as a QDialog so the same steps run on either dialog.
        std::unique_ptr<QDialog> dialog;
        if (c.vertical)
            dialog = std::make_unique<CWPlot2DVertLimitsDlg>(nullptr, record);
        else
            dialog = std::make_unique<CWPlot2DLimitsDlg>(nullptr, record);
        dialog->show();
        Type(*dialog, c.edit, "5");
        if (c.manual != 0)
            EXPECT_TRUE(Radio(*dialog, c.manual)->isChecked()) << c.edit;
        else
            EXPECT_TRUE(Radio(*dialog, IDC_LIMITS_Y_AUTO)->isChecked()) << c.edit;
    }
}

TEST(CWPlot2DLimitsDlg, AcceptReadsTheEntriesByTheRules)
{
    // Numbers are read by their leading part, so " 1.5abc" gives 1.5 and "4e0 Hz" gives 4. The X
    // pair is taken only as a whole: a maximum not above the minimum, or a minimum that is no
    // number, keeps both 0.5 and 2. Y values that are no numbers keep 20 and -80, while a Y
    // maximum below the minimum is taken as it is.
    const struct {
        const char* what;
        bool perDivision;
        QString xMin, xMax, yMax, yLow;  // yLow: the minimum or the per-division value by layout
        double wantXMin, wantXMax, wantYMax, wantYMin, wantPerDiv;
    } cases[] = {
        { "all read", false, "1", "3.5", "10", "-50", 1, 3.5, 10, -50, 10 },
        { "leading numbers", false, " 1.5abc", "4e0 Hz", "7x", "-3 dB", 1.5, 4, 7, -3, 10 },
        { "x max equal to min: ignored", false, "2", "2", "10", "-50", 0.5, 2, 10, -50, 10 },
        { "x max below min: ignored", false, "3", "1", "10", "-50", 0.5, 2, 10, -50, 10 },
        { "x min not a number: ignored", false, "abc", "5", "10", "-50", 0.5, 2, 10, -50, 10 },
        { "y not numbers: kept", false, "1", "3", "max", "", 1, 3, 20, -80, 10 },
        { "per division read", true, "1", "3", "0", "5", 1, 3, 0, -80, 5 },
        { "y max below y min: taken as it is", false, "1", "3", "-90", "-50", 1, 3, -90, -50, 10 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CWPlot2DLimitsDlg dialog(nullptr, Record(c.perDivision));
        dialog.show();
        Type(dialog, IDC_LIMITS_X_MIN, c.xMin);
        Type(dialog, IDC_LIMITS_X_MAX, c.xMax);
        Type(dialog, IDC_LIMITS_Y_MAX, c.yMax);
        // The fourth entry goes to whichever edit the layout shows. In the per-division case the Y
        // minimum is not typed and keeps -80.
        Type(dialog, c.perDivision ? IDC_LIMITS_Y_PER_DIV : IDC_LIMITS_Y_MIN, c.yLow);
        Click(dialog, IDC_LIMITS_ACCEPT);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const CWPlot2DLimitsRecord& r = dialog.Result();
        // Typing the X limits turns X manual, although the record had it automatic.
        EXPECT_FALSE(r.autoScaleX);
        EXPECT_FALSE(r.autoScaleY);
        EXPECT_DOUBLE_EQ(r.xMin, c.wantXMin);
        EXPECT_DOUBLE_EQ(r.xMax, c.wantXMax);
        EXPECT_DOUBLE_EQ(r.yMax, c.wantYMax);
        EXPECT_DOUBLE_EQ(r.yMin, c.wantYMin);
        EXPECT_DOUBLE_EQ(r.yPerDivision, c.wantPerDiv);
    }
}

TEST(CWPlot2DVertLimitsDlg, AcceptReadsTheVerticalAxisAndTheAutoChoice)
{
    CWPlot2DVertLimitsDlg dialog(nullptr, Record(true));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Y Axis Limits");
    // The vertical dialog has no X controls, so the lookup by id finds nothing.
    EXPECT_EQ(CWDialogBuilder::Control<QLineEdit>(&dialog, IDC_LIMITS_X_MIN), nullptr);
    Type(dialog, IDC_LIMITS_Y_MAX, "-10");
    Type(dialog, IDC_LIMITS_Y_PER_DIV, "2.5");
    // Choosing Auto after typing still leaves the typed values to be read: -10 and 2.5.
    QTest::mouseClick(Radio(dialog, IDC_LIMITS_Y_AUTO), Qt::LeftButton);
    Click(dialog, IDC_LIMITS_ACCEPT);
    EXPECT_TRUE(dialog.Result().autoScaleY);
    EXPECT_DOUBLE_EQ(dialog.Result().yMax, -10);
    EXPECT_DOUBLE_EQ(dialog.Result().yPerDivision, 2.5);
}

TEST(CWPlot2DLimitsDlg, CancelGivesNothingBack)
{
    CWPlot2DLimitsDlg dialog(nullptr, Record(false));
    dialog.show();
    Type(dialog, IDC_LIMITS_Y_MAX, "99");
    Click(dialog, IDC_LIMITS_CANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Cancel gives back the record as it was given, not the typed 99.
    EXPECT_EQ(dialog.Result(), Record(false));
}

} // namespace
