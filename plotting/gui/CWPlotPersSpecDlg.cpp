/*
 * Edits a copy of the persistence spectrum settings held in a CWPlotPersSpecDlgRecord. The
 * constructor builds the controls from the dialog template, puts unit buttons in place of the unit
 * controls, links each value field to its automatic checkbox, then fills every control from the
 * record. OnAccept collects the raw texts, unit multipliers, checkbox states and the combo index
 * into a CWPlotPersSpecDlgForm. It lets a copy of the record parse that form, then asks
 * CWPlotPersSpecSettings whether the result would be refused. The record changes, and the dialog
 * closes, only when both return no message.
 */
#include "plotting/gui/CWPlotPersSpecDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/CKCFormat.h"
#include "core/CKMessageBox.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/CWPlotPersSpecSettings.h"
#include "plotting/gui/CWImagePlotDlgControls.h"
#include "resources/CKDialogTemplates.h"

namespace {

using Controls = CWImagePlotDlgControls;

QLineEdit* Edit(const QDialog* dialog, int id)
{
    return CWDialogBuilder::Control<QLineEdit>(dialog, id);
}

} // namespace

CWPlotPersSpecDlg::CWPlotPersSpecDlg(QWidget* parent, const CWPlotPersSpecDlgRecord& record)
    : QDialog(parent)
    , record(record)
{
    // Build runs first: the lookups by id below find the controls it makes from the template.
    CWDialogBuilder::Build(CKDialogTemplates::PersSpecDialog(), this);
    // The frequency fields start in MHz and the RBW in kHz; Fill may then change the units for the
    // values shown.
    startUnits = CWUnitsButton::InPlaceOf(this, IDC_PERS_START_FREQ_UNITS, UNITS_MHZ);
    stopUnits = CWUnitsButton::InPlaceOf(this, IDC_PERS_STOP_FREQ_UNITS, UNITS_MHZ);
    rbwUnits = CWUnitsButton::InPlaceOf(this, IDC_PERS_RBW_UNITS, UNITS_KHZ);
    // The order of these entries is the index that PersistenceSelection returns and that the form
    // carries back as persistenceSelection.
    CWDialogBuilder::Control<QComboBox>(this, IDC_PERS_PERSISTENCE)
        ->addItems({ "Infinite", "Slow decay", "Medium decay", "Fast decay" });

    // Start and stop share one automatic checkbox, so editing either one unchecks the automatic
    // frequency range.
    Controls::UncheckWhenEdited(this, IDC_PERS_START_FREQ, startUnits, IDC_PERS_FREQ_AUTO);
    Controls::UncheckWhenEdited(this, IDC_PERS_STOP_FREQ, stopUnits, IDC_PERS_FREQ_AUTO);
    Controls::UncheckWhenEdited(this, IDC_PERS_RBW, rbwUnits, IDC_PERS_RBW_AUTO);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_PERS_ACCEPT), &QPushButton::clicked, this,
        &CWPlotPersSpecDlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_PERS_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
    Fill();
}

void CWPlotPersSpecDlg::Fill()
{
    Controls::ShowValue(this, IDC_PERS_START_FREQ, startUnits, record.startFreq, 3);
    Controls::ShowValue(this, IDC_PERS_STOP_FREQ, stopUnits, record.stopFreq, 3);
    Controls::ShowValue(this, IDC_PERS_RBW, rbwUnits, record.rbw, 3);
    Controls::SetChecked(this, IDC_PERS_FREQ_AUTO, record.autoFreq);
    Controls::SetChecked(this, IDC_PERS_RBW_AUTO, record.autoRBW);
    // Power limits are shown with two decimals.
    Edit(this, IDC_PERS_MIN_POWER)->setText(QString::fromStdString(CKCFormat::Format("%.2f", record.powerMin)));
    Edit(this, IDC_PERS_MAX_POWER)->setText(QString::fromStdString(CKCFormat::Format("%.2f", record.powerMax)));
    CWDialogBuilder::Control<QComboBox>(this, IDC_PERS_PERSISTENCE)
        ->setCurrentIndex(CWPlotPersSpecDlgRecord::PersistenceSelection(record.persistenceType));
    Edit(this, IDC_PERS_NUM_SPECTRA)->setText(QString::number(record.numSpectra));
    Controls::SetChecked(this, IDC_PERS_OVERLAY, record.overlay);
}

void CWPlotPersSpecDlg::OnAccept()
{
    // The form keeps the text as typed, with each unit multiplier, so the parsing and scaling
    // happen in the record's Accept.
    CWPlotPersSpecDlgForm form;
    form.freqAuto = Controls::IsChecked(this, IDC_PERS_FREQ_AUTO);
    form.startFreqText = Controls::Text(this, IDC_PERS_START_FREQ);
    form.startFreqFactor = startUnits->GetMultiplier();
    form.stopFreqText = Controls::Text(this, IDC_PERS_STOP_FREQ);
    form.stopFreqFactor = stopUnits->GetMultiplier();
    form.rbwAuto = Controls::IsChecked(this, IDC_PERS_RBW_AUTO);
    form.rbwText = Controls::Text(this, IDC_PERS_RBW);
    form.rbwFactor = rbwUnits->GetMultiplier();
    form.minPowerText = Controls::Text(this, IDC_PERS_MIN_POWER);
    form.maxPowerText = Controls::Text(this, IDC_PERS_MAX_POWER);
    form.persistenceSelection = CWDialogBuilder::Control<QComboBox>(this, IDC_PERS_PERSISTENCE)->currentIndex();
    form.numSpectraText = Controls::Text(this, IDC_PERS_NUM_SPECTRA);
    form.overlay = Controls::IsChecked(this, IDC_PERS_OVERLAY);
    // Working on a copy leaves the record as filled until every check passes, so a refusal changes
    // nothing.
    CWPlotPersSpecDlgRecord accepted = record;
    // A number of spectra beyond an int, then what the window's computation
    // would refuse, never reaches the window: the dialog says why and stays
    // open with the user's text.
    CKMessageBox box;
    // An empty message means the form was read without a refusal.
    box.text = accepted.Accept(form);
    if (box.text.empty())
        box.text = CWPlotPersSpecSettings::Refusal(accepted);
    if (!box.text.empty()) {
        box.Show();
        return;
    }
    // Result() returns this record only after the checks pass.
    record = accepted;
    accept();
}
