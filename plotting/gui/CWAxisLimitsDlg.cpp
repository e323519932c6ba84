/*
 * Holds what the axis-limits dialogs share. The constructor builds the template and shows either
 * the minimum or the per-division edit of the vertical axis. It fills both axes' edits and radio
 * pairs from the record copy and links typing to the Manual radio. OnAccept reads the horizontal
 * axis first, when the dialog has one, and then the vertical axis, into the copy that Result
 * returns.
 */
#include "plotting/gui/CWAxisLimitsDlg.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/CKCFormat.h"
#include "core/gui/CWDialogBuilder.h"
#include "resources/CKDialogTemplates.h"

namespace {

// The leading number of a text as C's "%lf" reads it.
bool ReadNumber(const QLineEdit* edit, double& value)
{
    // consumed is not checked, so text after the leading number is ignored. A failed read leaves
    // value untouched.
    const QByteArray text = edit->text().toUtf8();
    size_t consumed = 0;
    double read = 0;
    if (!CKCFormat::ParseDouble(text.constData(), read, consumed))
        return false;
    value = read;
    return true;
}

} // namespace

CWAxisLimitsDlg::CWAxisLimitsDlg(QWidget* parent, const CKDialogTemplate& dialogTemplate,
    const CWPlot2DLimitsRecord& record, bool horizontalAxis, bool minimumSelectsManual)
    : QDialog(parent)
    , record(record)
    , horizontalAxis(horizontalAxis)
{
    CWDialogBuilder::Build(dialogTemplate, this);

    const bool perDivision = record.perDivision;
    for (int id : { IDC_LIMITS_Y_PER_DIV_LABEL, IDC_LIMITS_Y_PER_DIV })
        CWDialogBuilder::Control<QWidget>(this, id)->setVisible(perDivision);
    for (int id : { IDC_LIMITS_Y_MIN_LABEL, IDC_LIMITS_Y_MIN })
        CWDialogBuilder::Control<QWidget>(this, id)->setVisible(!perDivision);

    CWDialogBuilder::Control<QLabel>(this, IDC_LIMITS_Y_CAPTION)->setText(QString::fromStdWString(record.yCaption));
    Fill(IDC_LIMITS_Y_MAX, record.yMax);
    Fill(IDC_LIMITS_Y_MIN, record.yMin);
    Fill(IDC_LIMITS_Y_PER_DIV, record.yPerDivision);
    PairRadios(IDC_LIMITS_Y_AUTO, IDC_LIMITS_Y_MANUAL, record.autoScaleY);
    SelectManualWhenTyped(IDC_LIMITS_Y_MAX, IDC_LIMITS_Y_MANUAL);
    SelectManualWhenTyped(IDC_LIMITS_Y_PER_DIV, IDC_LIMITS_Y_MANUAL);
    // When minimumSelectsManual is false, typing a minimum leaves the Y radio pair as it is.
    if (minimumSelectsManual)
        SelectManualWhenTyped(IDC_LIMITS_Y_MIN, IDC_LIMITS_Y_MANUAL);

    // The X controls are looked up only when horizontalAxis is set.
    if (horizontalAxis) {
        CWDialogBuilder::Control<QLabel>(this, IDC_LIMITS_X_CAPTION)
            ->setText(QString::fromStdWString(record.xCaption));
        Fill(IDC_LIMITS_X_MIN, record.xMin);
        Fill(IDC_LIMITS_X_MAX, record.xMax);
        PairRadios(IDC_LIMITS_X_AUTO, IDC_LIMITS_X_MANUAL, record.autoScaleX);
        SelectManualWhenTyped(IDC_LIMITS_X_MIN, IDC_LIMITS_X_MANUAL);
        SelectManualWhenTyped(IDC_LIMITS_X_MAX, IDC_LIMITS_X_MANUAL);
    }

    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_LIMITS_ACCEPT), &QPushButton::clicked, this,
        &CWAxisLimitsDlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_LIMITS_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
}

QLineEdit* CWAxisLimitsDlg::Edit(int id) const
{
    return CWDialogBuilder::Control<QLineEdit>(this, id);
}

QRadioButton* CWAxisLimitsDlg::Radio(int id) const
{
    return CWDialogBuilder::Control<QRadioButton>(this, id);
}

void CWAxisLimitsDlg::Fill(int id, double value)
{
    // Values show with six decimals, so 0.1234567 shows as 0.123457 and reads back rounded.
    Edit(id)->setText(QString::fromStdString(CKCFormat::Format("%.6f", value)));
}

void CWAxisLimitsDlg::PairRadios(int autoId, int manualId, bool automatic)
{
    // Each axis's pair is a group of its own: the dialog holds two pairs.
    auto* group = new QButtonGroup(this);
    group->addButton(Radio(autoId));
    group->addButton(Radio(manualId));
    Radio(automatic ? autoId : manualId)->setChecked(true);
}

void CWAxisLimitsDlg::SelectManualWhenTyped(int editId, int manualId)
{
    // textEdited fires only for user edits, so the setText calls in Fill do not select Manual.
    connect(Edit(editId), &QLineEdit::textEdited, this, [this, manualId] { Radio(manualId)->setChecked(true); });
}

void CWAxisLimitsDlg::ReadVerticalAxis()
{
    record.autoScaleY = Radio(IDC_LIMITS_Y_AUTO)->isChecked();
    ReadNumber(Edit(IDC_LIMITS_Y_MAX), record.yMax);
    // Only the visible edit of minimum and per-division is read. The hidden one keeps its record
    // value.
    if (record.perDivision)
        ReadNumber(Edit(IDC_LIMITS_Y_PER_DIV), record.yPerDivision);
    else
        ReadNumber(Edit(IDC_LIMITS_Y_MIN), record.yMin);
}

void CWAxisLimitsDlg::ReadHorizontalAxis()
{
    record.autoScaleX = Radio(IDC_LIMITS_X_AUTO)->isChecked();
    // The pair is taken only when both read and the maximum exceeds the minimum.
    double min = 0;
    double max = 0;
    // For example, min 10 and max 5 both read, but the old pair is kept. If min fails to read, max
    // is not read at all.
    if (ReadNumber(Edit(IDC_LIMITS_X_MIN), min) && ReadNumber(Edit(IDC_LIMITS_X_MAX), max) && max > min) {
        record.xMin = min;
        record.xMax = max;
    }
}

void CWAxisLimitsDlg::OnAccept()
{
    // With no horizontal axis, the record's X limits and autoScaleX pass through unchanged.
    if (horizontalAxis)
        ReadHorizontalAxis();
    ReadVerticalAxis();
    accept();
}
