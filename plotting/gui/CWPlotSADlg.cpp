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
#include "dsp/CKSegmentSpectrum.h"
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

// A count beyond an int is refused in the spectrum's own words, as any count
// the computation cannot take: above, as more than the transform takes;
// below, as too few.
void CWPlotSADlg::ReadNumFreqs(int& numFreqs) const
{
    const std::string text = CWDialogBuilder::Control<QLineEdit>(this, IDC_SA_NUM_FREQS)->text().toStdString();
    const std::optional<std::int64_t> count = CKDlgInteger::ReadWide(text);
    if (!count)
        return;
    if (*count > std::numeric_limits<int>::max())
        CKSegmentSpectrum::CheckMostFreqs(*count);
    if (*count < std::numeric_limits<int>::min())
        throw CKError("Invalid number of frequencies.");
    numFreqs = static_cast<int>(*count);
}

void CWPlotSADlg::OnAccept()
{
    CWPlotSADlgRecord accepted = record;
    std::string refusal = Controls::Refusal([&] {
        accepted.autoFreqLimits = Controls::IsChecked(this, IDC_SA_AUTO_FREQ);
        Controls::ReadFrequency(this, IDC_SA_START_FREQ, startUnits, accepted.startFreq);
        Controls::ReadFrequency(this, IDC_SA_STOP_FREQ, stopUnits, accepted.stopFreq);
        ReadNumFreqs(accepted.numFreqs);
        accepted.autoRBW = Controls::IsChecked(this, IDC_SA_AUTO_RBW);
        Controls::ReadFrequency(this, IDC_SA_RBW, rbwUnits, accepted.rbw);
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
