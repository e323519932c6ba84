#include <QCheckBox>
#include <QDialog>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "plotting/gui/CWACPRDlg.h"
#include "plotting/gui/CWPiBDlg.h"
#include "plotting/gui/CWPlotPersSpecDlg.h"
#include "plotting/gui/CWPlotSADlg.h"
#include "plotting/gui/tests/CKSpectrumDlgActions.h"
#include "resources/CKDialogTemplates.h"
#include "tests/support/CKRecordingPresenter.h"

using namespace CKSpectrumDlgActions;

namespace {

// A whole-number field of a plot dialog: how to open the dialog, the check
// box that enables the field (0: none) and the accept button.
struct Field
{
    const char* what;
    std::function<QDialog*()> make;
    int field;
    int checkToTick;
    int acceptId;
    const wchar_t* named = L"";   // the line that names the field in a refusal
};

// A text typed in a field and the refusal it must get.
struct Typed
{
    const char* typed;
    std::wstring message;
};

// What one message box said when typed was accepted in the field (empty
// when none), after checking that a refusal kept the dialog open with the
// user's text.
std::wstring AcceptTyped(const Field& f, const char* typed)
{
    CKRecordingPresenter presenter;
    std::unique_ptr<QDialog> dialog(f.make());
    dialog->show();
    if (f.checkToTick != 0 && !Checked(*dialog, f.checkToTick))
        ClickCheck(*dialog, f.checkToTick);
    Type(*dialog, f.field, typed);
    Press(*dialog, f.acceptId);
    if (presenter.MessageBoxes().empty())
        return {};
    EXPECT_EQ(presenter.MessageBoxes().size(), 1u) << f.what << ": " << typed;
    EXPECT_TRUE(dialog->isVisible()) << f.what;
    EXPECT_NE(dialog->result(), QDialog::Accepted) << f.what;
    EXPECT_EQ(Text(*dialog, f.field), typed) << f.what;
    return presenter.MessageBoxes()[0].text;
}

// Every whole-number field of the plot dialogs but the spectrum's number of
// frequencies (below): digits beyond an int are refused with a message
// naming them and the field, never replaced by the value the dialog was opened with; the
// dialog stays open with the user's text.
TEST(PlotDialogs, WholeNumbersBeyondAnIntAreRefusedNotReplaced)
{
    const Field fields[] = {
        { "spectrum, number of averages", [] { return new CWPlotSADlg(nullptr, CWPlotSADlgRecord()); },
            IDC_SA_NUM_AVGS, 0, IDC_SA_ACCEPT, L"In \"Spectrum Analyzer\", field \"Number of averages\"." },
        { "ACPR, number of averages", [] { return new CWACPRDlg(nullptr, CWACPRDlgRecord()); }, IDC_ACPR_NUM_AVGS,
            IDC_ACPR_AVG_ON, IDC_ACPR_ACCEPT,
            L"In \"Adjacent Channel Power Ratio\", field \"Number of averages\"." },
        { "power in band, number of averages", [] { return new CWPiBDlg(nullptr, CWPiBDlgRecord()); },
            IDC_PIB_NUM_AVGS, IDC_PIB_AVG_ON, IDC_PIB_ACCEPT,
            L"In \"Power in A Band\", field \"Number of averages\"." },
        { "persistence, number of spectra", [] { return new CWPlotPersSpecDlg(nullptr, CWPlotPersSpecDlgRecord()); },
            IDC_PERS_NUM_SPECTRA, 0, IDC_PERS_ACCEPT,
            L"In \"Persistence Spectrum\", field \"Number of spectra per input\"." },
    };
    const Typed numbers[] = {
        { "10000000000", L"Number out of range: 10000000000 (at most 2147483647)." },
        { " 2147483648 avg", L"Number out of range: 2147483648 (at most 2147483647)." },
        { "-2147483649", L"Number out of range: -2147483649 (at least -2147483648)." },
    };
    for (const Field& f : fields) {
        for (const auto& n : numbers)
            EXPECT_EQ(AcceptTyped(f, n.typed), n.message + L"\n" + f.named) << f.what;
        // The largest int is taken.
        EXPECT_EQ(AcceptTyped(f, "2147483647").find(L"Number out of range"), std::wstring::npos) << f.what;
    }
}

// The spectrum's number of frequencies refuses digits beyond an int in its
// own words, as it refuses any count the computation cannot take.
TEST(PlotDialogs, NumberOfFrequenciesBeyondAnIntIsRefusedByItsOwnCheck)
{
    const Field numFreqs { "spectrum, number of frequencies",
        [] { return new CWPlotSADlg(nullptr, CWPlotSADlgRecord()); }, IDC_SA_NUM_FREQS, 0, IDC_SA_ACCEPT };
    const Typed numbers[] = {
        { "10000000000", L"Invalid number of frequencies: 10000000000 (at most 268435455)." },
        { " 2147483648 freqs", L"Invalid number of frequencies: 2147483648 (at most 268435455)." },
        { "-2147483649", L"Invalid number of frequencies." },
        { "99999999999999999999", L"Number out of range: 99999999999999999999 (at most 9223372036854775807)." },
    };
    for (const auto& n : numbers)
        EXPECT_EQ(AcceptTyped(numFreqs, n.typed), n.message) << n.typed;
}

} // namespace
