/*
 * Edits the spectrogram settings held in a CWPlotSpgmDlgRecord. The constructor builds the
 * controls from the dialog template, puts unit buttons in place of the unit controls, fills the
 * combo boxes, links each value field to its automatic checkbox, then fills every control from the
 * record. OnAccept gathers the raw texts, unit multipliers, checkbox states and combo indexes into
 * a CWPlotSpgmDlgForm and passes it to the record's Accept. If that gives no message,
 * CWPlotSpgmSettings is asked what it would refuse. Any message goes to a message box and the
 * dialog stays open; otherwise the dialog is accepted.
 */
#include "plotting/gui/CWPlotSpgmDlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "core/CKCFormat.h"
#include "core/CKFormatUtils.h"
#include "core/CKMessageBox.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/CWPlotSpgmSettings.h"
#include "plotting/gui/CWImagePlotDlgControls.h"
#include "resources/CKDialogTemplates.h"

namespace {

using Controls = CWImagePlotDlgControls;

// RBW choices offered in the editable combo, as text in the units of the RBW unit button.
const char* const rbwPresets[] = { "0.01", "0.02", "0.04", "0.05", "0.08", "0.1", "0.2", "0.4", "0.5", "0.8", "1",
    "2", "4", "5", "8", "10", "20", "40", "50", "80", "100", "200", "400", "500", "800", "1000", "2000", "4000",
    "5000", "8000" };

QComboBox* Combo(const QDialog* dialog, int id)
{
    return CWDialogBuilder::Control<QComboBox>(dialog, id);
}

} // namespace

CWPlotSpgmDlg::CWPlotSpgmDlg(QWidget* parent, const CWPlotSpgmDlgRecord& record)
    : QDialog(parent)
    , record(record)
{
    // Build runs first so the lookups by id below find the controls it creates.
    CWDialogBuilder::Build(CKDialogTemplates::SpgmDialog(), this);
    // Time range starts in microseconds, frequencies in MHz and RBW in kHz.
    timeRangeUnits = CWUnitsButton::InPlaceOf(this, IDC_SPGM_TIME_RANGE_UNITS, UNITS_USEC);
    startUnits = CWUnitsButton::InPlaceOf(this, IDC_SPGM_START_FREQ_UNITS, UNITS_MHZ);
    stopUnits = CWUnitsButton::InPlaceOf(this, IDC_SPGM_STOP_FREQ_UNITS, UNITS_MHZ);
    rbwUnits = CWUnitsButton::InPlaceOf(this, IDC_SPGM_RBW_UNITS, UNITS_KHZ);

    QComboBox* rbw = Combo(this, IDC_SPGM_RBW);
    // Editable, so a value not in the presets can still be typed.
    rbw->setEditable(true);
    for (const char* preset : rbwPresets)
        rbw->addItem(QString::fromLatin1(preset));
    // The entry order is the index DSPWindowSelection returns and the form carries back.
    Combo(this, IDC_SPGM_DSP_WINDOW)
        ->addItems({ "Rectangular", "Gaussian -50 dB sidelobes", "Gaussian -70 dB sidelobes",
            "Gaussian -100 dB sidelobes" });
    // Index 1 is the grayscale map; Fill shows colorMapType 1 as Grayscale and any other value as
    // Rainbow.
    Combo(this, IDC_SPGM_COLORS)->addItems({ "Rainbow", "Grayscale" });

    // Start and stop share one automatic checkbox; editing either field, or changing its unit,
    // unchecks the automatic choice.
    Controls::UncheckWhenEdited(this, IDC_SPGM_TIME_RANGE, timeRangeUnits, IDC_SPGM_TIME_RANGE_AUTO);
    Controls::UncheckWhenEdited(this, IDC_SPGM_START_FREQ, startUnits, IDC_SPGM_FREQ_AUTO);
    Controls::UncheckWhenEdited(this, IDC_SPGM_STOP_FREQ, stopUnits, IDC_SPGM_FREQ_AUTO);
    Controls::UncheckWhenEdited(this, IDC_SPGM_RBW, rbwUnits, IDC_SPGM_RBW_AUTO);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_SPGM_ACCEPT), &QPushButton::clicked, this,
        &CWPlotSpgmDlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_SPGM_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
    Fill();
}

void CWPlotSpgmDlg::Fill()
{
    Controls::ShowValue(this, IDC_SPGM_TIME_RANGE, timeRangeUnits, record.timeRange, -1);
    Controls::SetChecked(this, IDC_SPGM_TIME_RANGE_AUTO, record.autoTimeRange);
    Controls::ShowValue(this, IDC_SPGM_START_FREQ, startUnits, record.startFreq, -1);
    Controls::ShowValue(this, IDC_SPGM_STOP_FREQ, stopUnits, record.stopFreq, -1);
    Controls::SetChecked(this, IDC_SPGM_FREQ_AUTO, record.autoFreq);
    Controls::ShowValue(this, IDC_SPGM_RBW, rbwUnits, record.rbw, -1);
    Controls::SetChecked(this, IDC_SPGM_RBW_AUTO, record.autoRBW);
    Combo(this, IDC_SPGM_DSP_WINDOW)->setCurrentIndex(CWPlotSpgmDlgRecord::DSPWindowSelection(record.dspWindow));
    // Each power limit gets the number of decimals GetNumDecimals chooses for its own value;
    // "%.*f" takes that count as an int argument before the value, which is passed as a double.
    for (auto [id, value] : { std::pair { IDC_SPGM_MIN_POWER, record.powerMin }, { IDC_SPGM_MAX_POWER, record.powerMax } })
        CWDialogBuilder::Control<QLineEdit>(this, id)->setText(QString::fromStdString(
            CKCFormat::Format("%.*f", CKFormatUtils::GetNumDecimals(value), static_cast<double>(value))));
    Combo(this, IDC_SPGM_COLORS)->setCurrentIndex(record.colorMapType == 1 ? 1 : 0);
}

void CWPlotSpgmDlg::OnAccept()
{
    // The form keeps the text as typed, with each unit multiplier, so parsing and scaling happen
    // in the record's Accept.
    CWPlotSpgmDlgForm form;
    form.timeRangeAuto = Controls::IsChecked(this, IDC_SPGM_TIME_RANGE_AUTO);
    form.timeRangeText = Controls::Text(this, IDC_SPGM_TIME_RANGE);
    form.timeRangeFactor = timeRangeUnits->GetMultiplier();
    form.freqAuto = Controls::IsChecked(this, IDC_SPGM_FREQ_AUTO);
    form.startFreqText = Controls::Text(this, IDC_SPGM_START_FREQ);
    form.startFreqFactor = startUnits->GetMultiplier();
    form.stopFreqText = Controls::Text(this, IDC_SPGM_STOP_FREQ);
    form.stopFreqFactor = stopUnits->GetMultiplier();
    form.rbwAuto = Controls::IsChecked(this, IDC_SPGM_RBW_AUTO);
    form.rbwText = Controls::Text(this, IDC_SPGM_RBW);
    form.rbwFactor = rbwUnits->GetMultiplier();
    form.dspWindowSelection = Combo(this, IDC_SPGM_DSP_WINDOW)->currentIndex();
    form.minPowerText = Controls::Text(this, IDC_SPGM_MIN_POWER);
    form.maxPowerText = Controls::Text(this, IDC_SPGM_MAX_POWER);
    form.colorsSelection = Combo(this, IDC_SPGM_COLORS)->currentIndex();
    // An empty string from Accept means every field was read without a refusal.
    std::string refusal = record.Accept(form);
    // Then what the window's computation would refuse of the values read.
    if (refusal.empty())
        refusal = CWPlotSpgmSettings::Refusal(record);
    // Only with no refusal from either check does the dialog close as accepted.
    if (refusal.empty()) {
        accept();
        return;
    }
    // The first refusal found is shown and the dialog stays open with the user's text.
    CKMessageBox box;
    box.text = refusal;
    box.Show();
}
