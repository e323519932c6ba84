/*
 * Tests the ACPR dialog through what a user does to it, by control id: how a default record's
 * bands are shown in the units that suit them, which switches get checked by typing into a field
 * or clicking its units button, and what Accept and Cancel leave in the record. Each case builds a
 * fresh dialog from its own record, so no edit carries into the next case. The Accept and Cancel
 * tests show the dialog before pressing a button. Records are compared through Settings, so a
 * single failure prints every edited field of both sides.
 */
#include "plotting/gui/CWACPRDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>

#include "plotting/gui/tests/CKSpectrumDlgActions.h"
#include "resources/CKDialogTemplates.h"

using namespace CKSpectrumDlgActions;

namespace {

// The settings a dialog edits, comparable and printable.
auto Settings(const CWACPRDlgRecord& r)
{
    // Holds acprOn and every band field the dialog edits, in a fixed order; the tests below never
    // compare a field that is left out of this tuple.
    const CKACPRMeasBands& b = r.bands;
    return std::make_tuple(r.acprOn, b.centerOffset, b.centerBW, b.relative, b.adjOffset, b.adjBW, b.adj2On,
        b.adj2Offset, b.adj2BW, b.extraOn, b.extraOffset, b.extraBW, b.avgOn, b.numAvgs);
}

// The edit shows value / factor with three decimals, in the unit the button picks. So a default of
// 1.2e6 Hz reads 1.200 with MHz, 1e5 Hz reads 100.000 with kHz, and an offset of 0 stays 0.000 in
// Hz.
TEST(CWACPRDlg, ShowsTheDefaultBandsInTheUnitsThatSuitThem)
{
    // The dialog is never shown here, so its fields and boxes are already filled when the
    // constructor returns.
    CWACPRDlg dialog(nullptr, CWACPRDlgRecord());
    EXPECT_EQ(dialog.windowTitle(), "Adjacent Channel Power Ratio");
    const struct {
        int edit;
        int units;
        const char* text;
        const char* unit;
    } fields[] = {
        { IDC_ACPR_CENTER_OFFSET, IDC_ACPR_CENTER_OFFSET_UNITS, "0.000", "Hz" },
        { IDC_ACPR_CENTER_BW, IDC_ACPR_CENTER_BW_UNITS, "1.000", "MHz" },
        { IDC_ACPR_ADJ_OFFSET, IDC_ACPR_ADJ_OFFSET_UNITS, "1.200", "MHz" },
        { IDC_ACPR_ADJ_BW, IDC_ACPR_ADJ_BW_UNITS, "1.000", "MHz" },
        { IDC_ACPR_ADJ2_OFFSET, IDC_ACPR_ADJ2_OFFSET_UNITS, "2.400", "MHz" },
        { IDC_ACPR_ADJ2_BW, IDC_ACPR_ADJ2_BW_UNITS, "1.000", "MHz" },
        { IDC_ACPR_EXTRA_OFFSET, IDC_ACPR_EXTRA_OFFSET_UNITS, "2.000", "MHz" },
        { IDC_ACPR_EXTRA_BW, IDC_ACPR_EXTRA_BW_UNITS, "100.000", "kHz" },
    };
    for (const auto& f : fields) {
        // Streaming the control id puts the field's id in any failure message.
        EXPECT_EQ(Text(dialog, f.edit), f.text) << f.edit;
        EXPECT_EQ(Units(dialog, f.units), f.unit) << f.units;
    }
    EXPECT_TRUE(Checked(dialog, IDC_ACPR_RELATIVE));
    EXPECT_FALSE(Checked(dialog, IDC_ACPR_AVG_ON));
    EXPECT_EQ(Text(dialog, IDC_ACPR_NUM_AVGS), "1");
    // With a default record only Relative starts checked; the measurement switch, the second pair,
    // the extra band and averaging all start off.
    EXPECT_FALSE(Checked(dialog, IDC_ACPR_ON) || Checked(dialog, IDC_ACPR_ADJ2_ON) || Checked(dialog, IDC_ACPR_EXTRA_ON));
}

TEST(CWACPRDlg, EditingAValueChecksWhatItBelongsTo)
{
    // Each set lists the boxes an edit must leave checked. That is always the measurement switch,
    // plus the box of the field's own group. Fields of the centre band and the first pair check
    // only the switch.
    const std::set<int> on { IDC_ACPR_ON };
    const std::set<int> adj2 { IDC_ACPR_ON, IDC_ACPR_ADJ2_ON };
    const std::set<int> extra { IDC_ACPR_ON, IDC_ACPR_EXTRA_ON };
    const std::set<int> avg { IDC_ACPR_ON, IDC_ACPR_AVG_ON };
    const struct {
        int id;
        bool isUnits;
        std::set<int> checked;
    } cases[] = {
        { IDC_ACPR_CENTER_OFFSET, false, on }, { IDC_ACPR_CENTER_OFFSET_UNITS, true, on },
        { IDC_ACPR_CENTER_BW, false, on }, { IDC_ACPR_CENTER_BW_UNITS, true, on },
        { IDC_ACPR_ADJ_OFFSET, false, on }, { IDC_ACPR_ADJ_OFFSET_UNITS, true, on },
        { IDC_ACPR_ADJ_BW, false, on }, { IDC_ACPR_ADJ_BW_UNITS, true, on },
        { IDC_ACPR_ADJ2_OFFSET, false, adj2 }, { IDC_ACPR_ADJ2_OFFSET_UNITS, true, adj2 },
        { IDC_ACPR_ADJ2_BW, false, adj2 }, { IDC_ACPR_ADJ2_BW_UNITS, true, adj2 },
        { IDC_ACPR_EXTRA_OFFSET, false, extra }, { IDC_ACPR_EXTRA_OFFSET_UNITS, true, extra },
        { IDC_ACPR_EXTRA_BW, false, extra }, { IDC_ACPR_EXTRA_BW_UNITS, true, extra },
        { IDC_ACPR_NUM_AVGS, false, avg },
    };
    for (const auto& c : cases) {
        CWACPRDlg dialog(nullptr, CWACPRDlgRecord());
        // ClickUnits keeps the unit, so the units cases test only the reaction to the click.
        // Typing "2" goes through the keyboard as a user's edit.
        c.isUnits ? ClickUnits(dialog, c.id) : Type(dialog, c.id, "2");
        // All four boxes are checked both ways, so a box switched on wrongly fails just as one
        // left off does.
        for (int box : { IDC_ACPR_ON, IDC_ACPR_ADJ2_ON, IDC_ACPR_EXTRA_ON, IDC_ACPR_AVG_ON })
            EXPECT_EQ(Checked(dialog, box), c.checked.count(box) == 1) << c.id << " box " << box;
    }
}

TEST(CWACPRDlg, AcceptRules)
{
    // Each case edits a dialog made from a default record and sets in want only the fields that
    // should differ. Typing the count checks averaging. So "many" reads as no whole number and
    // leaves averaging off with the default 1, while "0" gives averaging on with 1. Frequencies
    // are read in the unit shown: 250 in Hz, 3 in MHz as 3e6, 7 in kHz as 7e3. Unchecked groups
    // and text that is no number keep their values. Clicking Relative leaves acprOn off.
    const struct {
        const char* what;
        std::function<void(CWACPRDlg&)> edit;
        std::function<void(CWACPRDlgRecord&)> want;
    } cases[] = {
        { "averaging on with 0 averages: on with 1",
            [](auto& d) { ClickCheck(d, IDC_ACPR_AVG_ON); Type(d, IDC_ACPR_NUM_AVGS, "0"); },
            [](auto& r) { r.acprOn = true; r.bands.avgOn = true; r.bands.numAvgs = 1; } },
        { "averaging on with no whole number: off with 1",
            [](auto& d) { Type(d, IDC_ACPR_NUM_AVGS, "many"); },
            [](auto& r) { r.acprOn = true; } },
        { "averaging on with 8", [](auto& d) { Type(d, IDC_ACPR_NUM_AVGS, "8"); },
            [](auto& r) { r.acprOn = true; r.bands.avgOn = true; r.bands.numAvgs = 8; } },
        { "averaging off keeps 1 whatever is typed",
            [](auto& d) { Type(d, IDC_ACPR_NUM_AVGS, "8"); ClickCheck(d, IDC_ACPR_AVG_ON); },
            [](auto& r) { r.acprOn = true; } },
        { "centre band in its units; no number keeps the value",
            [](auto& d) { Type(d, IDC_ACPR_CENTER_OFFSET, "250"); Type(d, IDC_ACPR_CENTER_BW, "x"); },
            [](auto& r) { r.acprOn = true; r.bands.centerOffset = 250; } },
        { "second pair read while its box is checked",
            [](auto& d) { Type(d, IDC_ACPR_ADJ2_OFFSET, "3"); },
            [](auto& r) { r.acprOn = true; r.bands.adj2On = true; r.bands.adj2Offset = 3e6; } },
        { "second pair unchecked keeps its values",
            [](auto& d) { Type(d, IDC_ACPR_ADJ2_OFFSET, "3"); ClickCheck(d, IDC_ACPR_ADJ2_ON); },
            [](auto& r) { r.acprOn = true; } },
        { "extra band unchecked keeps its values",
            [](auto& d) { Type(d, IDC_ACPR_EXTRA_BW, "7"); ClickCheck(d, IDC_ACPR_EXTRA_ON); },
            [](auto& r) { r.acprOn = true; } },
        { "extra band in kHz", [](auto& d) { Type(d, IDC_ACPR_EXTRA_BW, "7"); },
            [](auto& r) { r.acprOn = true; r.bands.extraOn = true; r.bands.extraBW = 7e3; } },
        { "relative unchecked", [](auto& d) { ClickCheck(d, IDC_ACPR_RELATIVE); },
            [](auto& r) { r.bands.relative = false; } },
    };
    for (const auto& c : cases) {
        CWACPRDlg dialog(nullptr, CWACPRDlgRecord());
        dialog.show();
        // The edits run through the user-edit reactions, which is why most wanted records have
        // acprOn set.
        c.edit(dialog);
        Press(dialog, IDC_ACPR_ACCEPT);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        // want starts as a default record, so a case sets only what it expects to change.
        CWACPRDlgRecord want;
        c.want(want);
        EXPECT_EQ(Settings(dialog.Result()), Settings(want)) << c.what;
    }
}

TEST(CWACPRDlg, CancelChangesNothing)
{
    // Both a typed value and the switch change before Cancel. Result must still equal the record
    // the dialog was given, acprOn and the 5e6 offset included.
    CWACPRDlgRecord record;
    record.acprOn = true;
    record.bands.adjOffset = 5e6;
    CWACPRDlg dialog(nullptr, record);
    dialog.show();
    Type(dialog, IDC_ACPR_ADJ_OFFSET, "9");
    ClickCheck(dialog, IDC_ACPR_ON);
    Press(dialog, IDC_ACPR_CANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Settings(dialog.Result()), Settings(record));
}

} // namespace
