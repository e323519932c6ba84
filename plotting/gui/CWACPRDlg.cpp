/*
 * Builds the ACPR dialog from its template and puts an MHz units button in place of each band's
 * units control. Typing into a field turns on the switches that field belongs to. Fill copies the
 * record into the controls through the table of pointers to members. OnAccept first reads the
 * averages, which can refuse. It then writes the switches, and only the bands that are on, back
 * into the copy that Result returns.
 */
#include "plotting/gui/CWACPRDlg.h"

#include <QPushButton>

#include <optional>

#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/gui/CWSpectrumDlgControls.h"
#include "resources/CKDialogTemplates.h"

using Controls = CWSpectrumDlgControls;

namespace {

// Indexes into the fields: the centre band and adjacent pair, the second
// pair, the extra band.
constexpr int kBands = 0;
// Fields 4 and 5 are the second adjacent pair, and fields 6 and 7 are the extra band. The order of
// the fields table must match these indexes.
constexpr int kAdjacent2 = 4;
constexpr int kExtra = 6;

} // namespace

CWACPRDlg::CWACPRDlg(QWidget* parent, const CWACPRDlgRecord& record)
    : QDialog(parent)
    , record(record)
    , fields {
        { IDC_ACPR_CENTER_OFFSET, IDC_ACPR_CENTER_OFFSET_UNITS, &CKACPRMeasBands::centerOffset },
        { IDC_ACPR_CENTER_BW, IDC_ACPR_CENTER_BW_UNITS, &CKACPRMeasBands::centerBW },
        { IDC_ACPR_ADJ_OFFSET, IDC_ACPR_ADJ_OFFSET_UNITS, &CKACPRMeasBands::adjOffset },
        { IDC_ACPR_ADJ_BW, IDC_ACPR_ADJ_BW_UNITS, &CKACPRMeasBands::adjBW },
        { IDC_ACPR_ADJ2_OFFSET, IDC_ACPR_ADJ2_OFFSET_UNITS, &CKACPRMeasBands::adj2Offset },
        { IDC_ACPR_ADJ2_BW, IDC_ACPR_ADJ2_BW_UNITS, &CKACPRMeasBands::adj2BW },
        { IDC_ACPR_EXTRA_OFFSET, IDC_ACPR_EXTRA_OFFSET_UNITS, &CKACPRMeasBands::extraOffset },
        { IDC_ACPR_EXTRA_BW, IDC_ACPR_EXTRA_BW_UNITS, &CKACPRMeasBands::extraBW },
    }
{
    CWDialogBuilder::Build(CKDialogTemplates::ACPRDialog(), this);
    const auto check = [this](std::initializer_list<int> ids) {
        // The ids are copied into a vector because the initializer_list's array would not outlive
        // the returned lambda.
        return [this, ids = std::vector<int>(ids)] {
            for (int id : ids)
                Controls::SetChecked(this, id, true);
        };
    };
    for (int i = 0; i < 8; i++) {
        Field& field = fields[i];
        field.button = CWUnitsButton::InPlaceOf(this, field.unitsId, UNITS_MHZ);
        // For example, field 5 (the second pair's bandwidth) checks IDC_ACPR_ON and
        // IDC_ACPR_ADJ2_ON, while field 1 checks only IDC_ACPR_ON.
        const auto action = i >= kExtra ? check({ IDC_ACPR_ON, IDC_ACPR_EXTRA_ON })
            : i >= kAdjacent2           ? check({ IDC_ACPR_ON, IDC_ACPR_ADJ2_ON })
                                        : check({ IDC_ACPR_ON });
        Controls::OnUserEdit(this, field.editId, field.button, action);
    }
    // The count has no units button. Typing it turns both averaging and the measurement on.
    Controls::OnUserEdit(this, IDC_ACPR_NUM_AVGS, nullptr, check({ IDC_ACPR_AVG_ON, IDC_ACPR_ON }));
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ACPR_ACCEPT), &QPushButton::clicked, this,
        &CWACPRDlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_ACPR_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
    Fill();
}

void CWACPRDlg::Fill()
{
    const CKACPRMeasBands& bands = record.bands;
    for (const Field& field : fields)
        Controls::ShowFrequency(this, field.editId, field.button, bands.*field.value);
    Controls::SetChecked(this, IDC_ACPR_ADJ2_ON, bands.adj2On);
    Controls::SetChecked(this, IDC_ACPR_EXTRA_ON, bands.extraOn);
    Controls::SetChecked(this, IDC_ACPR_RELATIVE, bands.relative);
    Controls::ShowCount(this, IDC_ACPR_NUM_AVGS, bands.numAvgs);
    Controls::SetChecked(this, IDC_ACPR_AVG_ON, bands.avgOn);
    Controls::SetChecked(this, IDC_ACPR_ON, record.acprOn);
}

void CWACPRDlg::ReadFields(int first, int count)
{
    // first plus count must stay within the eight fields.
    for (int i = first; i < first + count; i++)
        Controls::ReadFrequency(this, fields[i].editId, fields[i].button, record.bands.*fields[i].value);
}

void CWACPRDlg::OnAccept()
{
    // A number of averages beyond an int is refused before anything changes.
    std::optional<int> numAvgs;
    if (Controls::Refuse(
            Controls::Refusal([&] { numAvgs = Controls::ReadAverages(this, IDC_ACPR_AVG_ON, IDC_ACPR_NUM_AVGS); })))
        return;
    CKACPRMeasBands& bands = record.bands;
    record.acprOn = Controls::IsChecked(this, IDC_ACPR_ON);
    // The centre band and the first adjacent pair, fields 0 to 3, are always read.
    ReadFields(kBands, 4);
    // A pair or band that is off keeps its values.
    bands.adj2On = Controls::IsChecked(this, IDC_ACPR_ADJ2_ON);
    if (bands.adj2On)
        ReadFields(kAdjacent2, 2);
    bands.extraOn = Controls::IsChecked(this, IDC_ACPR_EXTRA_ON);
    if (bands.extraOn)
        ReadFields(kExtra, 2);
    bands.relative = Controls::IsChecked(this, IDC_ACPR_RELATIVE);
    // An empty numAvgs turns averaging off and stores a count of 1.
    bands.avgOn = numAvgs.has_value();
    bands.numAvgs = numAvgs.value_or(1);
    accept();
}
