/*
 * Drives the spectrum analyzer settings dialog through simulated typing, unit clicks, checkbox
 * clicks and button presses. The tests check how a record is displayed, how an edit clears the
 * matching automatic checkbox, how Accept parses the fields back into the record that Result
 * returns, and how Accept refuses bad combinations. A refusal raises exactly one message box and
 * leaves the dialog open. Every case builds a fresh dialog from the same baseline record, so no
 * case sees another's edits.
 */
#include "plotting/gui/CWPlotSADlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "plotting/gui/tests/CKSpectrumDlgActions.h"
#include "resources/CKDialogTemplates.h"
#include "tests/support/CKRecordingPresenter.h"

using namespace CKSpectrumDlgActions;

namespace {

// The window's settings after a block at 1 MHz with everything automatic.
CWPlotSADlgRecord Record()
{
    // The automatic flags keep their defaults, which the first test expects to show as checked.
    CWPlotSADlgRecord record;
    record.startFreq = -500e3;
    record.stopFreq = 500e3;
    record.numFreqs = 501;
    record.rbw = 2500;
    record.numAvgs = 100;
    return record;
}

// A block of 10000 samples at the rate, or none before the first (0).
CKBlockShape Shown(double sampleRate)
{
    // A sample rate of zero or below gives a default-constructed shape, which the refusal cases
    // use to mean that no block has been shown yet.
    return sampleRate > 0.0 ? CKBlockShape { sampleRate, 10000, 0.0, true } : CKBlockShape {};
}

TEST(CWPlotSADlg, ShowsTheSettingsInTheUnitsThatSuitThem)
{
    CWPlotSADlg dialog(nullptr, Record());
    EXPECT_EQ(dialog.windowTitle(), "Spectrum Analyzer");
    // Frequencies are stored in Hz and shown in the unit that suits them, with three decimals:
    // -500e3 Hz becomes "-500.000" with kHz, and the RBW of 2500 Hz becomes "2.500" kHz.
    EXPECT_EQ(Text(dialog, IDC_SA_START_FREQ), "-500.000");
    EXPECT_EQ(Units(dialog, IDC_SA_START_UNITS), "kHz");
    EXPECT_EQ(Text(dialog, IDC_SA_STOP_FREQ), "500.000");
    EXPECT_EQ(Text(dialog, IDC_SA_RBW), "2.500");
    EXPECT_EQ(Units(dialog, IDC_SA_RBW_UNITS), "kHz");
    EXPECT_EQ(Text(dialog, IDC_SA_NUM_FREQS), "501");
    EXPECT_EQ(Text(dialog, IDC_SA_NUM_AVGS), "100");
    EXPECT_TRUE(Checked(dialog, IDC_SA_AUTO_FREQ) && Checked(dialog, IDC_SA_AUTO_RBW) && Checked(dialog, IDC_SA_AUTO_AVGS));
}

TEST(CWPlotSADlg, EditingAValueUnchecksItsAutomaticChoice)
{
    // Each row is one user action and the state the three automatic boxes should have afterwards.
    const struct {
        const char* what;
        std::function<void(CWPlotSADlg&)> edit;
        bool autoFreq, autoRBW, autoAvgs;
    } cases[] = {
        { "start typed", [](auto& d) { Type(d, IDC_SA_START_FREQ, "1"); }, false, true, true },
        { "stop typed", [](auto& d) { Type(d, IDC_SA_STOP_FREQ, "1"); }, false, true, true },
        { "start unit clicked", [](auto& d) { ClickUnits(d, IDC_SA_START_UNITS); }, false, true, true },
        { "stop unit clicked", [](auto& d) { ClickUnits(d, IDC_SA_STOP_UNITS); }, false, true, true },
        { "RBW typed", [](auto& d) { Type(d, IDC_SA_RBW, "1"); }, true, false, true },
        { "RBW unit clicked", [](auto& d) { ClickUnits(d, IDC_SA_RBW_UNITS); }, true, false, true },
        { "averages typed", [](auto& d) { Type(d, IDC_SA_NUM_AVGS, "3"); }, true, true, false },
        { "number of frequencies typed", [](auto& d) { Type(d, IDC_SA_NUM_FREQS, "3"); }, true, true, true },
    };
    // Each row gets its own dialog. The last row shows that the number of frequencies has no
    // automatic box of its own, so typing it leaves all three boxes checked.
    for (const auto& c : cases) {
        CWPlotSADlg dialog(nullptr, Record());
        c.edit(dialog);
        EXPECT_EQ(Checked(dialog, IDC_SA_AUTO_FREQ), c.autoFreq) << c.what;
        EXPECT_EQ(Checked(dialog, IDC_SA_AUTO_RBW), c.autoRBW) << c.what;
        EXPECT_EQ(Checked(dialog, IDC_SA_AUTO_AVGS), c.autoAvgs) << c.what;
    }
}

TEST(CWPlotSADlg, AcceptReadsTheLeadingNumbersTimesTheirUnits)
{
    // Each want lambda edits a copy of the baseline record, so a row lists only the fields that
    // should differ after Accept.
    const struct {
        const char* what;
        std::function<void(CWPlotSADlg&)> edit;
        std::function<void(CWPlotSADlgRecord&)> want;
    } cases[] = {
        { "nothing touched", [](auto&) {}, [](auto&) {} },
        { "start in its kHz", [](auto& d) { Type(d, IDC_SA_START_FREQ, "-2.5"); },
            [](auto& r) { r.startFreq = -2500; r.autoFreqLimits = false; } },
        { "stop that is no number keeps its value", [](auto& d) { Type(d, IDC_SA_STOP_FREQ, "abc"); },
            [](auto& r) { r.autoFreqLimits = false; } },
        { "trailing text ignored", [](auto& d) { Type(d, IDC_SA_NUM_FREQS, "12abc"); },
            [](auto& r) { r.numFreqs = 12; } },
        { "leading blanks skipped", [](auto& d) { Type(d, IDC_SA_NUM_AVGS, " 30"); },
            [](auto& r) { r.numAvgs = 30; r.autoNumAvgs = false; } },
        { "RBW in kHz", [](auto& d) { Type(d, IDC_SA_RBW, "10"); },
            [](auto& r) { r.rbw = 10e3; r.autoRBW = false; } },
        { "boxes unchecked by hand", [](auto& d) { ClickCheck(d, IDC_SA_AUTO_FREQ); ClickCheck(d, IDC_SA_AUTO_AVGS); },
            [](auto& r) { r.autoFreqLimits = false; r.autoNumAvgs = false; } },
    };
    for (const auto& c : cases) {
        CWPlotSADlg dialog(nullptr, Record());
        dialog.show();
        c.edit(dialog);
        Press(dialog, IDC_SA_ACCEPT);
        // result() is QDialog's accept code, while Result() is the dialog's settings record. Both
        // are checked, so an accepted dialog must also return the parsed record.
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        CWPlotSADlgRecord want = Record();
        c.want(want);
        EXPECT_EQ(dialog.Result(), want) << c.what;
    }
}

// Accept refuses what the spectrum computation would refuse, with its
// message; the dialog stays open with the user's text and gives nothing back.
TEST(CWPlotSADlg, AcceptRefusesWhatTheComputationWouldRefuse)
{
    // An empty message means the case must be accepted with no box shown. "above the band" is
    // refused with a 1 MHz block, since 2000 to 3000 kHz lies wholly outside ±500 kHz. With no
    // block there is no band to test against, so the same limits pass. Limits that merely reach
    // past the band, from -2000 to 3000, also pass.
    const struct {
        const char* what;
        double sampleRate;  // of the block shown; 0 before the first
        const char* start;
        const char* stop;
        const char* rbw;
        const char* numFreqs;
        std::string message;
    } cases[] = {
        { "crossed limits", 1e6, "500", "-500", "2.5", "501", "Invalid frequency limits." },
        { "crossed limits, no block yet", 0.0, "500", "-500", "2.5", "501", "Invalid frequency limits." },
        { "equal limits", 1e6, "100", "100", "2.5", "501", "Invalid frequency limits." },
        { "limits above the band", 1e6, "2000", "3000", "2.5", "501", "Invalid frequency limits." },
        { "above the band, no block yet", 0.0, "2000", "3000", "2.5", "501", "" },
        { "limits reaching past the band", 1e6, "-2000", "3000", "2.5", "501", "" },
        { "RBW 0", 1e6, "-500", "500", "0", "501", "Invalid resolution bandwidth." },
        { "RBW negative", 1e6, "-500", "500", "-1", "501", "Invalid resolution bandwidth." },
        { "one frequency", 1e6, "-500", "500", "2.5", "1",
            "Invalid number of frequencies.\nNumber of frequencies: 1 (at least 2)." },
        { "2^30 frequencies", 1e6, "-500", "500", "2.5", "1073741824",
            "Invalid number of frequencies.\nNumber of frequencies: 1073741824 (at most 167771249)." },
        { "2^31 - 1 frequencies", 0.0, "-500", "500", "2.5", "2147483647",
            "Invalid number of frequencies.\nNumber of frequencies: 2147483647 (at most 167772159)." },
        // The bound named: the most the transform takes from the segments of
        // this RBW (912 points), or before a block from the shortest (2).
        { "as many frequencies as a grid takes", 1e6, "-500", "500", "2.5", "268435455",
            "Invalid number of frequencies.\nNumber of frequencies: 268435455 (at most 167771249)." },
        { "the most frequencies", 1e6, "-500", "500", "2.5", "167771249", "" },
        { "one more", 1e6, "-500", "500", "2.5", "167771250",
            "Invalid number of frequencies.\nNumber of frequencies: 167771250 (at most 167771249)." },
        { "the most frequencies, no block yet", 0.0, "-500", "500", "2.5", "167772159", "" },
        { "one more, no block yet", 0.0, "-500", "500", "2.5", "167772160",
            "Invalid number of frequencies.\nNumber of frequencies: 167772160 (at most 167772159)." },
    };
    for (const auto& c : cases) {
        // The presenter collects every message box the dialog raises, so the test can count them
        // and read their text.
        CKRecordingPresenter presenter;
        CWPlotSADlgRecord record = Record();
        record.block = Shown(c.sampleRate);
        CWPlotSADlg dialog(nullptr, record);
        dialog.show();
        Type(dialog, IDC_SA_START_FREQ, c.start);
        Type(dialog, IDC_SA_STOP_FREQ, c.stop);
        Type(dialog, IDC_SA_RBW, c.rbw);
        Type(dialog, IDC_SA_NUM_FREQS, c.numFreqs);
        Press(dialog, IDC_SA_ACCEPT);
        // The limits and RBW fields are typed in kHz, so "500" and "-500" are crossed limits of
        // 500e3 and -500e3 Hz.
        if (c.message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
            EXPECT_TRUE(presenter.MessageBoxes().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(presenter.MessageBoxes().size(), 1u) << c.what;
        // The expected text is widened character by character, which matches only because the
        // messages are plain ASCII.
        EXPECT_EQ(presenter.MessageBoxes()[0].text, std::wstring(c.message.begin(), c.message.end())) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_EQ(Text(dialog, IDC_SA_START_FREQ), c.start) << c.what;
        EXPECT_EQ(Text(dialog, IDC_SA_STOP_FREQ), c.stop) << c.what;
        // A refused Accept must leave Result equal to the record the dialog was built with,
        // including its block.
        EXPECT_EQ(dialog.Result(), record) << c.what;
    }
    // Mended, the same dialog accepts.
    CKRecordingPresenter presenter;
    // The first Accept is refused and the dialog stays visible. After correction, the second
    // Accept succeeds with 100 kHz and 400 kHz stored as 100e3 and 400e3 Hz. Only the one message
    // box is ever raised.
    CWPlotSADlgRecord record = Record();
    record.block = Shown(1e6);
    CWPlotSADlg dialog(nullptr, record);
    dialog.show();
    Type(dialog, IDC_SA_START_FREQ, "500");
    Type(dialog, IDC_SA_STOP_FREQ, "-500");
    Press(dialog, IDC_SA_ACCEPT);
    EXPECT_TRUE(dialog.isVisible());
    Type(dialog, IDC_SA_START_FREQ, "100");
    Type(dialog, IDC_SA_STOP_FREQ, "400");
    Press(dialog, IDC_SA_ACCEPT);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Result().startFreq, 100e3);
    EXPECT_EQ(dialog.Result().stopFreq, 400e3);
    EXPECT_EQ(presenter.MessageBoxes().size(), 1u);
}

// Typing unchecks the automatic box on screen, but Cancel returns Rejected with the record
// untouched.
TEST(CWPlotSADlg, CancelChangesNothing)
{
    CWPlotSADlg dialog(nullptr, Record());
    dialog.show();
    Type(dialog, IDC_SA_START_FREQ, "7");
    EXPECT_FALSE(Checked(dialog, IDC_SA_AUTO_FREQ));
    Press(dialog, IDC_SA_CANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.Result(), Record());
    // The next opening shows the box as the settings have it.
    CWPlotSADlg again(nullptr, Record());
    // A new dialog built from the same record shows the box checked again, so the unchecking lived
    // only in the cancelled dialog.
    EXPECT_TRUE(Checked(again, IDC_SA_AUTO_FREQ));
}

} // namespace
