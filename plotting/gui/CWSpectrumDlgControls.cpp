/*
 * Shared helpers for the spectrum dialogs, which find controls by id through CWDialogBuilder.
 * Frequencies are shown and read divided or multiplied by a unit button's multiplier, and counts
 * go through CKDlgInteger. Refusal runs a batch of reads and turns the first CKError into a
 * message; Refuse shows that message in a box. OnUserEdit and OnUserClick attach actions that fire
 * only on the user's own edits and clicks.
 */
#include "plotting/gui/CWSpectrumDlgControls.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include <optional>

#include "core/CKCFormat.h"
#include "core/CKDlgInteger.h"
#include "core/CKError.h"
#include "core/CKMessageBox.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"

namespace {

QLineEdit* Edit(const QDialog* dialog, int id)
{
    return CWDialogBuilder::Control<QLineEdit>(dialog, id);
}

QCheckBox* Check(const QDialog* dialog, int id)
{
    return CWDialogBuilder::Control<QCheckBox>(dialog, id);
}

} // namespace

void CWSpectrumDlgControls::ShowFrequency(QDialog* dialog, int editId, CWUnitsButton* button, double value)
{
    // The units are chosen first so the text uses the new multiplier: with a multiplier of 1e6,
    // 2.5e6 shows as "2.500".
    button->SetUnitsForValue(value);
    Edit(dialog, editId)->setText(QString::fromStdString(CKCFormat::Format("%.3f", value / button->GetMultiplier())));
}

void CWSpectrumDlgControls::ShowCount(QDialog* dialog, int editId, int value)
{
    Edit(dialog, editId)->setText(QString::number(value));
}

void CWSpectrumDlgControls::SetChecked(QDialog* dialog, int id, bool checked)
{
    Check(dialog, id)->setChecked(checked);
}

bool CWSpectrumDlgControls::IsChecked(const QDialog* dialog, int id)
{
    return Check(dialog, id)->isChecked();
}

bool CWSpectrumDlgControls::ReadFrequency(
    const QDialog* dialog, int editId, const CWUnitsButton* button, double& value)
{
    const QByteArray text = Edit(dialog, editId)->text().toUtf8();
    double number = 0;
    size_t consumed = 0;
    // Text that does not parse leaves value as it was and returns false.
    if (!CKCFormat::ParseDouble(text.constData(), number, consumed))
        return false;
    value = number * button->GetMultiplier();
    return true;
}

bool CWSpectrumDlgControls::ReadCount(const QDialog* dialog, int editId, int& value)
{
    const QLineEdit* edit = Edit(dialog, editId);
    std::optional<int> number;
    try {
        number = CKDlgInteger::Read(edit->text().toStdString());
    } catch (CKError& e) {
        // A line naming the dialog's title and the field's accessible name is added, and the same
        // exception is rethrown for Refusal to report.
        e.AddMessageLine(
            CKDlgInteger::FieldLine(dialog->windowTitle().toStdWString(), {}, edit->accessibleName().toStdWString()));
        throw;
    }
    if (!number)
        return false;
    value = *number;
    return true;
}

std::optional<int> CWSpectrumDlgControls::ReadAverages(const QDialog* dialog, int checkId, int countId)
{
    int count = 0;
    // Unchecked averaging, or a count that does not read, gives no value.
    if (!IsChecked(dialog, checkId) || !ReadCount(dialog, countId, count))
        return std::nullopt;
    // Any count of zero or below becomes 1, so -3 gives 1.
    return count > 0 ? count : 1;
}

std::string CWSpectrumDlgControls::Refusal(const std::function<void()>& read)
{
    try {
        // Reads stop at the first throw, but the values read before it are already stored.
        read();
    } catch (const CKError& e) {
        return e.GetMessageUTF8();
    }
    return {};
}

bool CWSpectrumDlgControls::Refuse(const std::string& refusal)
{
    // An empty string means nothing was refused: no box, and false.
    if (refusal.empty())
        return false;
    CKMessageBox box;
    box.text = refusal;
    box.Show();
    return true;
}

void CWSpectrumDlgControls::OnUserEdit(
    QDialog* dialog, int editId, CWUnitsButton* button, const std::function<void()>& action)
{
    // textEdited fires only on the user's typing, not on setText, so filling the dialog does not
    // trigger the action.
    QObject::connect(Edit(dialog, editId), &QLineEdit::textEdited, dialog, action);
    // Count fields pass no unit button.
    if (button != nullptr)
        QObject::connect(button, &QPushButton::clicked, dialog, action);
}

void CWSpectrumDlgControls::OnUserClick(QDialog* dialog, int checkId, const std::function<void()>& action)
{
    // clicked fires on a user click, not on setChecked.
    QObject::connect(Check(dialog, checkId), &QCheckBox::clicked, dialog, action);
}
