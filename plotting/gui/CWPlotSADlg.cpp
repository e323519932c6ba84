#include "plotting/gui/CWPlotSADlg.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/CKDlgInteger.h"
#include "core/CKError.h"
#include "core/gui/CWDialogBuilder.h"
#include "core/gui/CWUnitsButton.h"
#include "plotting/gui/CWSpectrumDlgControls.h"
#include "resources/CKDialogTemplates.h"

using Controls = CWSpectrumDlgControls;

CWPlotSADlg::CWPlotSADlg(QWidget* parent, const CWPlotSADlgRecord& record)
    : QDialog(parent)
    , record(record)
{
    CWDialogBuilder::Build(CKDialogTemplates::SpectrumDialog(), this);
    startUnits = CWUnitsButton::InPlaceOf(this, IDC_SA_START_UNITS, UNITS_MHZ);
    stopUnits = CWUnitsButton::InPlaceOf(this, IDC_SA_STOP_UNITS, UNITS_MHZ);
    rbwUnits = CWUnitsButton::InPlaceOf(this, IDC_SA_RBW_UNITS, UNITS_KHZ);

    const auto uncheck = [this](int id) { return [this, id] { Controls::SetChecked(this, id, false); }; };
    Controls::OnUserEdit(this, IDC_SA_START_FREQ, startUnits, uncheck(IDC_SA_AUTO_FREQ));
    Controls::OnUserEdit(this, IDC_SA_STOP_FREQ, stopUnits, uncheck(IDC_SA_AUTO_FREQ));
    Controls::OnUserEdit(this, IDC_SA_RBW, rbwUnits, uncheck(IDC_SA_AUTO_RBW));
    Controls::OnUserEdit(this, IDC_SA_NUM_AVGS, nullptr, uncheck(IDC_SA_AUTO_AVGS));
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_SA_ACCEPT), &QPushButton::clicked, this,
        &CWPlotSADlg::OnAccept);
    connect(CWDialogBuilder::Control<QPushButton>(this, IDC_SA_CANCEL), &QPushButton::clicked, this,
        &QDialog::reject);
    Fill();
}

void CWPlotSADlg::Fill()
{
    Controls::ShowFrequency(this, IDC_SA_START_FREQ, startUnits, record.startFreq);
    Controls::ShowFrequency(this, IDC_SA_STOP_FREQ, stopUnits, record.stopFreq);
    Controls::SetChecked(this, IDC_SA_AUTO_FREQ, record.autoFreqLimits);
    Controls::ShowCount(this, IDC_SA_NUM_FREQS, record.numFreqs);
    Controls::ShowFrequency(this, IDC_SA_RBW, rbwUnits, record.rbw);
    Controls::SetChecked(this, IDC_SA_AUTO_RBW, record.autoRBW);
    Controls::ShowCount(this, IDC_SA_NUM_AVGS, record.numAvgs);
    Controls::SetChecked(this, IDC_SA_AUTO_AVGS, record.autoNumAvgs);
}

namespace {

// The number that starts a field's text as typed (its sign and digits),
// for a refusal that names it.
std::string TypedNumber(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    const size_t end = text.find_first_not_of("0123456789", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace

// A count beyond an int, even beyond 64 bits, is refused in the spectrum's
// own words, as any count the computation cannot take, naming it as typed
// and the bound that applies with the other values read: above, the most
// frequencies the transform takes; below, the fewest.
void CWPlotSADlg::ReadNumFreqs(CWPlotSADlgRecord& accepted) const
{
    const std::string text = CWDialogBuilder::Control<QLineEdit>(this, IDC_SA_NUM_FREQS)->text().toStdString();
    std::optional<std::int64_t> count;
    try {
        count = CKDlgInteger::ReadWide(text);
    } catch (const CKError&) {
        const std::string typed = TypedNumber(text);
        throw CKError(accepted.NumFreqsRefusal(typed, typed[0] == '-').c_str());
    }
    if (!count)
        return;
    if (*count < std::numeric_limits<int>::min() || *count > std::numeric_limits<int>::max())
        throw CKError(accepted.NumFreqsRefusal(TypedNumber(text), *count < 0).c_str());
    accepted.numFreqs = static_cast<int>(*count);
}

void CWPlotSADlg::OnAccept()
{
    CWPlotSADlgRecord accepted = record;
    std::string refusal = Controls::Refusal([&] {
        accepted.autoFreqLimits = Controls::IsChecked(this, IDC_SA_AUTO_FREQ);
        Controls::ReadFrequency(this, IDC_SA_START_FREQ, startUnits, accepted.startFreq);
        Controls::ReadFrequency(this, IDC_SA_STOP_FREQ, stopUnits, accepted.stopFreq);
        accepted.autoRBW = Controls::IsChecked(this, IDC_SA_AUTO_RBW);
        Controls::ReadFrequency(this, IDC_SA_RBW, rbwUnits, accepted.rbw);
        // After the bandwidth, on which the most frequencies depend.
        ReadNumFreqs(accepted);
        accepted.autoNumAvgs = Controls::IsChecked(this, IDC_SA_AUTO_AVGS);
        Controls::ReadCount(this, IDC_SA_NUM_AVGS, accepted.numAvgs);
    });
    // What the spectrum computation would refuse never reaches the window:
    // the dialog says why and stays open with the user's text.
    if (refusal.empty())
        refusal = accepted.Refusal();
    if (Controls::Refuse(refusal))
        return;
    record = accepted;
    accept();
}
