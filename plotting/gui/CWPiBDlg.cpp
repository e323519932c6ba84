/*
 * Edits the Power in A Band settings of a copy of the record. The constructor builds the dialog
 * from its template, puts unit buttons in place of each band's two unit placeholders, wires edits
 * and clicks to check boxes, then fills the fields from the copy. Accept reads both bands and the
 * shared averaging back. It writes them into the copy only when the averages are not refused, and
 * Result() returns that copy.
 */
#include "plotting/gui/CWPiBDlg.h"

#include <QPushButton>

#include <optional>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/gui/CWSpectrumDlgControls.h"
#include "resources/CKDialogTemplates.h"

using Controls = CWSpectrumDlgControls;

CWPiBDlg::CWPiBDlg(QWidget* parent, const CWPiBDlgRecord& record)
    : QDialog(parent)
    , record(record)
    , bandControls {
        { IDC_PIB_BAND1_ON, IDC_PIB_BAND1_OFFSET, IDC_PIB_BAND1_OFFSET_UNITS, IDC_PIB_BAND1_BW,
            IDC_PIB_BAND1_BW_UNITS },
        { IDC_PIB_BAND2_ON, IDC_PIB_BAND2_OFFSET, IDC_PIB_BAND2_OFFSET_UNITS, IDC_PIB_BAND2_BW,
            IDC_PIB_BAND2_BW_UNITS },
    }
{
    CWDialogBuilder::Build(CKDialogTemplates::PIBDialog(), this);
    // check(first, second) makes a callback that checks first and, when second is not 0, checks
    // second too. A band's edit checks the switch and that band's "on"; a click on "on" checks
    // only the switch.
    const auto check = [this](int first, int second) {
        return [this, first, second] {
            Controls::SetChecked(this, first, true);
            if (second != 0)
                Controls::SetChecked(this, second, true);
        };
    };
    for (BandControls& band : bandControls) {
        // The unit buttons must exist before OnUserEdit and Fill, which both take them; each
        // starts in MHz.
        band.offsetUnits = CWUnitsButton::InPlaceOf(this, band.offsetUnitsId, UNITS_MHZ);
        band.bandwidthUnits = CWUnitsButton::InPlaceOf(this, band.bandwidthUnitsId, UNITS_MHZ);
        Controls::OnUserEdit(this, band.offsetId, band.offsetUnits, check(IDC_PIB_ON, band.onId));
        Controls::OnUserEdit(this, band.bandwidthId, band.bandwidthUnits, check(IDC_PIB_ON, band.onId));
        Controls::OnUserClick(this, band.onId, check(IDC_PIB_ON, 0));
    }
    // Typing the averages checks both averaging and the measurement switch.
    Controls::OnUserEdit(this, IDC_PIB_NUM_AVGS, nullptr, check(IDC_PIB_AVG_ON, IDC_PIB_ON));
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_PIB_ACCEPT), &QPushButton::clicked, this,
        &CWPiBDlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_PIB_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
    Fill();
}

void CWPiBDlg::Fill()
{
    // A list of any other size leaves the controls as the template built them.
    if (record.bands.GetSize() != 2)
        return;
    for (int i = 0; i < 2; i++) {
        const CKPiBMeasBand& band = *record.bands.GetItem(i);
        const BandControls& controls = bandControls[i];
        Controls::ShowFrequency(this, controls.offsetId, controls.offsetUnits, band.offset);
        Controls::ShowFrequency(this, controls.bandwidthId, controls.bandwidthUnits, band.bandwidth);
        Controls::SetChecked(this, controls.onId, band.on);
    }
    // Averaging is shared, so it is shown from the first band only.
    const CKPiBMeasBand& first = *record.bands.GetItem(0);
    Controls::ShowCount(this, IDC_PIB_NUM_AVGS, first.numAvgs);
    Controls::SetChecked(this, IDC_PIB_AVG_ON, first.avgOn);
    Controls::SetChecked(this, IDC_PIB_ON, record.pibOn);
}

CKPiBMeasBand CWPiBDlg::ReadBand(const BandControls& controls, const CKPiBMeasBand& filled) const
{
    // A band left off comes back with offset 0 and bandwidth 1e6.
    CKPiBMeasBand band;
    band.offset = 0.0;
    band.bandwidth = 1e6;
    if (Controls::IsChecked(this, controls.onId)) {
        band.on = true;
        // The shown values go in first, then ReadFrequency reads each field into them.
        band.offset = filled.offset;
        band.bandwidth = filled.bandwidth;
        Controls::ReadFrequency(this, controls.offsetId, controls.offsetUnits, band.offset);
        Controls::ReadFrequency(this, controls.bandwidthId, controls.bandwidthUnits, band.bandwidth);
    }
    return band;
}

void CWPiBDlg::OnAccept()
{
    const bool filled = record.bands.GetSize() == 2;
    CKPiBMeasBand bands[2];
    for (int i = 0; i < 2; i++)
        bands[i] = ReadBand(bandControls[i], filled ? *record.bands.GetItem(i) : CKPiBMeasBand());
    std::optional<int> numAvgs;
    // A refusal returns before anything is written, so the record stays unchanged and the dialog
    // stays open.
    if (Controls::Refuse(
            Controls::Refusal([&] { numAvgs = Controls::ReadAverages(this, IDC_PIB_AVG_ON, IDC_PIB_NUM_AVGS); })))
        return;
    for (CKPiBMeasBand& band : bands) {
        // No averages read means averaging off, with a count of 1, in both bands.
        band.avgOn = numAvgs.has_value();
        band.numAvgs = numAvgs.value_or(1);
    }
    record.pibOn = Controls::IsChecked(this, IDC_PIB_ON);
    // The list is sized to two before both items are set.
    if (record.bands.GetSize() != 2)
        record.bands.SetSize(2);
    record.bands.SetItem(0, &bands[0]);
    record.bands.SetItem(1, &bands[1]);
    accept();
}
