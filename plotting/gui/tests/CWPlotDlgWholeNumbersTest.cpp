#include <QCheckBox>
#include <QDialog>
#include <QString>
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

// The spectrum's number of frequencies refuses every count it cannot take in
// its own words, naming the count as typed and the bound that applies to it,
// however far beyond an int or 64 bits it lies: below, the fewest; above,
// the most the transform takes for the block shown (10000 points at 1 MHz,
// automatic RBW: 912-point segments), or before a block for the shortest
// segment. The most named is taken, and one more refused.
TEST(PlotDialogs, NumberOfFrequenciesRefusalsNameTheCountAndItsBound)
{
    const auto withBlock = [](const CKBlockShape& block) {
        return [block] {
            CWPlotSADlgRecord record;
            record.block = block;
            return new CWPlotSADlg(nullptr, record);
        };
    };
    const struct {
        Field field;
        const char* most;
        const char* oneMore;
    } fields[] = {
        { { "no block yet", withBlock({}), IDC_SA_NUM_FREQS, 0, IDC_SA_ACCEPT }, "167772159", "167772160" },
        { { "a block shown", withBlock({ 1e6, 10000, 0.0, true }), IDC_SA_NUM_FREQS, 0, IDC_SA_ACCEPT },
            "167771249", "167771250" },
    };
    for (const auto& [f, most, oneMore] : fields) {
        // The spectrum's sentence, then the count as typed and its bound.
        const std::wstring refused = L"Invalid number of frequencies.\nNumber of frequencies: ";
        const std::wstring atMost = L" (at most " + QString(most).toStdWString() + L").";
        const Typed numbers[] = {
            { "10000000000", refused + L"10000000000" + atMost },
            { " 2147483648 freqs", refused + L"2147483648" + atMost },
            { "268435455", refused + L"268435455" + atMost },
            { "99999999999999999999", refused + L"99999999999999999999" + atMost },
            { "+99999999999999999999", refused + L"+99999999999999999999" + atMost },
            { "-2147483649", refused + L"-2147483649 (at least 2)." },
            { " -99999999999999999999", refused + L"-99999999999999999999 (at least 2)." },
            { "1", refused + L"1 (at least 2)." },
            { "2", L"" },
            { most, L"" },
            { oneMore, refused + QString(oneMore).toStdWString() + atMost },
        };
        for (const auto& n : numbers)
            EXPECT_EQ(AcceptTyped(f, n.typed), n.message) << f.what << ": " << n.typed;
    }
}

} // namespace
