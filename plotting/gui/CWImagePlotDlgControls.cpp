/*
 * Looks up controls by id in a built dialog. FieldEdit treats a combo box's line edit and a plain
 * edit alike, so callers need not know which a field is. ShowValue scales a value to the unit its
 * button picks before formatting it.
 */
#include "plotting/gui/CWImagePlotDlgControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>

#include "core/CKCFormat.h"
#include "core/CKFormatUtils.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"

namespace {

QLineEdit* FieldEdit(const QDialog* dialog, int id)
{
    // A combo box is tried first. A non-editable combo's lineEdit is null.
    if (auto* combo = CWDialogBuilder::Control<QComboBox>(dialog, id))
        return combo->lineEdit();
    return CWDialogBuilder::Control<QLineEdit>(dialog, id);
}

} // namespace

void CWImagePlotDlgControls::ShowValue(QDialog* dialog, int fieldId, CWUnitsButton* button, double value, int decimals)
{
    button->SetUnitsForValue(value);
    // If the button picks a factor of 1e6, 2500000 shows as 2.5. When decimals is negative, the
    // places come from GetNumDecimals.
    const double shown = value / button->GetMultiplier();
    const int places = decimals >= 0 ? decimals : CKFormatUtils::GetNumDecimals(shown);
    FieldEdit(dialog, fieldId)->setText(QString::fromStdString(CKCFormat::Format("%.*f", places, shown)));
}

std::string CWImagePlotDlgControls::Text(const QDialog* dialog, int id)
{
    return FieldEdit(dialog, id)->text().toStdString();
}

bool CWImagePlotDlgControls::IsChecked(const QDialog* dialog, int id)
{
    return CWDialogBuilder::Control<QCheckBox>(dialog, id)->isChecked();
}

void CWImagePlotDlgControls::SetChecked(QDialog* dialog, int id, bool checked)
{
    CWDialogBuilder::Control<QCheckBox>(dialog, id)->setChecked(checked);
}

void CWImagePlotDlgControls::UncheckWhenEdited(QDialog* dialog, int fieldId, CWUnitsButton* button, int checkId)
{
    QCheckBox* check = CWDialogBuilder::Control<QCheckBox>(dialog, checkId);
    const auto uncheck = [check] { check->setChecked(false); };
    // The connections use check as their context, so they end when the box is destroyed.
    QObject::connect(FieldEdit(dialog, fieldId), &QLineEdit::textEdited, check, uncheck);
    if (auto* combo = CWDialogBuilder::Control<QComboBox>(dialog, fieldId))
        QObject::connect(combo, &QComboBox::activated, check, uncheck);
    QObject::connect(button, &CWUnitsButton::unitsChanged, check, uncheck);
}
