/*
 * Tests the power-in-band dialog, which edits two bands and one averaging count shared by both.
 * Settings flattens a record into pibOn and a list of Band tuples, so whole lists compare and
 * print at once. TwoBands builds the record the window holds after an earlier Accept. The tests
 * cover how two bands and an empty list are shown, which boxes a user edit checks, what Accept
 * stores for each band, and Cancel leaving the record as given.
 */
#include "plotting/gui/CWPiBDlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <tuple>
#include <vector>

#include "plotting/gui/tests/CKSpectrumDlgActions.h"
#include "resources/CKDialogTemplates.h"

using namespace CKSpectrumDlgActions;

namespace {

using Band = std::tuple<bool, double, double, bool, int>; // on, offset, bandwidth, avgOn, numAvgs

// The switch and the bands of a record, comparable and printable.
std::tuple<bool, std::vector<Band>> Settings(const CWPiBDlgRecord& record)
{
    CKPiBMeasBandList bands = record.bands;
    std::vector<Band> list;
    // Every band in the list is read through GetSize and GetItem, so an empty list gives an empty
    // vector.
    for (int i = 0; i < bands.GetSize(); i++) {
        const CKPiBMeasBand& b = *bands.GetItem(i);
        list.emplace_back(b.on, b.offset, b.bandwidth, b.avgOn, b.numAvgs);
    }
    return { record.pibOn, list };
}

// Two bands as the window holds them after an earlier Accept.
CWPiBDlgRecord TwoBands()
{
    CWPiBDlgRecord record;
    record.pibOn = true;
    record.bands.SetSize(2);
    CKPiBMeasBand band;
    band.on = true;
    band.offset = -1.5e6;
    band.bandwidth = 2e5;
    band.avgOn = true;
    band.numAvgs = 4;
    record.bands.SetItem(0, &band);
    // Only on, offset and bandwidth change here, so band 2 keeps band 1's averaging on with 4.
    band.on = false;
    band.offset = 3e6;
    band.bandwidth = 1e6;
    record.bands.SetItem(1, &band);
    return record;
}

TEST(CWPiBDlg, ShowsTwoBandsAndLeavesEverythingEmptyOtherwise)
{
    CWPiBDlg dialog(nullptr, TwoBands());
    EXPECT_EQ(dialog.windowTitle(), "Power in A Band");
    // -1.5e6 reads -1.500 in MHz and 2e5 reads 200.000 in kHz. The count field shows the 4 the
    // bands hold.
    EXPECT_EQ(Text(dialog, IDC_PIB_BAND1_OFFSET), "-1.500");
    EXPECT_EQ(Units(dialog, IDC_PIB_BAND1_OFFSET_UNITS), "MHz");
    EXPECT_EQ(Text(dialog, IDC_PIB_BAND1_BW), "200.000");
    EXPECT_EQ(Units(dialog, IDC_PIB_BAND1_BW_UNITS), "kHz");
    EXPECT_EQ(Text(dialog, IDC_PIB_BAND2_OFFSET), "3.000");
    EXPECT_EQ(Text(dialog, IDC_PIB_NUM_AVGS), "4");
    EXPECT_TRUE(Checked(dialog, IDC_PIB_ON) && Checked(dialog, IDC_PIB_BAND1_ON) && Checked(dialog, IDC_PIB_AVG_ON));
    EXPECT_FALSE(Checked(dialog, IDC_PIB_BAND2_ON));

    // The window's list is empty until the first Accept.
    CWPiBDlg empty(nullptr, CWPiBDlgRecord());
    // For an empty list, every edit shows empty text and every box is unchecked.
    for (int id : { IDC_PIB_BAND1_OFFSET, IDC_PIB_BAND1_BW, IDC_PIB_BAND2_OFFSET, IDC_PIB_BAND2_BW, IDC_PIB_NUM_AVGS })
        EXPECT_EQ(Text(empty, id), "") << id;
    for (int id : { IDC_PIB_ON, IDC_PIB_BAND1_ON, IDC_PIB_BAND2_ON, IDC_PIB_AVG_ON })
        EXPECT_FALSE(Checked(empty, id)) << id;
}

TEST(CWPiBDlg, EditingAValueChecksWhatItBelongsTo)
{
    // Editing a band's field or clicking its units button checks that band's box and the
    // measurement switch. Typing the count checks averaging and the switch.
    const std::set<int> band1 { IDC_PIB_ON, IDC_PIB_BAND1_ON };
    const std::set<int> band2 { IDC_PIB_ON, IDC_PIB_BAND2_ON };
    enum Action { kType, kUnits, kCheck };
    const struct {
        int id;
        Action action;
        std::set<int> checked;
    } cases[] = {
        { IDC_PIB_BAND1_OFFSET, kType, band1 }, { IDC_PIB_BAND1_OFFSET_UNITS, kUnits, band1 },
        { IDC_PIB_BAND1_BW, kType, band1 }, { IDC_PIB_BAND1_BW_UNITS, kUnits, band1 },
        { IDC_PIB_BAND2_OFFSET, kType, band2 }, { IDC_PIB_BAND2_OFFSET_UNITS, kUnits, band2 },
        { IDC_PIB_BAND2_BW, kType, band2 }, { IDC_PIB_BAND2_BW_UNITS, kUnits, band2 },
        // Clicking "Band on" turns the measurement on, whichever way the band goes.
        { IDC_PIB_BAND1_ON, kCheck, band1 }, { IDC_PIB_BAND2_ON, kCheck, band2 },
        { IDC_PIB_NUM_AVGS, kType, { IDC_PIB_ON, IDC_PIB_AVG_ON } },
    };
    for (const auto& c : cases) {
        // Each case starts from an empty list, so every box starts unchecked and only the reaction
        // to the edit can check one.
        CWPiBDlg dialog(nullptr, CWPiBDlgRecord());
        if (c.action == kType)
            Type(dialog, c.id, "2");
        else if (c.action == kUnits)
            ClickUnits(dialog, c.id);
        else
            ClickCheck(dialog, c.id);
        for (int box : { IDC_PIB_ON, IDC_PIB_BAND1_ON, IDC_PIB_BAND2_ON, IDC_PIB_AVG_ON })
            EXPECT_EQ(Checked(dialog, box), c.checked.count(box) == 1) << c.id << " box " << box;
    }
    // Unchecking a band by hand also turns the measurement on.
    CWPiBDlgRecord off = TwoBands();
    off.pibOn = false;
    // Band 1 starts checked with the switch off, so the click unchecks the band and still turns
    // the switch on.
    CWPiBDlg dialog(nullptr, off);
    ClickCheck(dialog, IDC_PIB_BAND1_ON);
    EXPECT_TRUE(Checked(dialog, IDC_PIB_ON));
    EXPECT_FALSE(Checked(dialog, IDC_PIB_BAND1_ON));
}

TEST(CWPiBDlg, AcceptStoresTwoBands)
{
    // In every case Accept stores two bands. A band left unchecked is stored at offset 0 with a
    // 1e6 bandwidth, whatever its edits hold. Band 1's unreadable bandwidth keeps 2e5, and band
    // 2's 2.5 is read in MHz as 2.5e6. The count is shared: "0" gives averaging on with 1 on both
    // bands, and "-" gives off with 1 on both. From an empty list, the typed band comes back with
    // a 1e6 bandwidth and averaging off.
    const struct {
        const char* what;
        CWPiBDlgRecord record;
        std::function<void(CWPiBDlg&)> edit;
        std::tuple<bool, std::vector<Band>> want;
    } cases[] = {
        { "untouched", TwoBands(), [](auto&) {},
            { true, { { true, -1.5e6, 2e5, true, 4 }, { false, 0.0, 1e6, true, 4 } } } },
        { "band 2 unchecked: off at 0 with 1 MHz whatever its edits hold", TwoBands(),
            [](auto& d) { Type(d, IDC_PIB_BAND2_OFFSET, "7"); ClickCheck(d, IDC_PIB_BAND2_ON); },
            { true, { { true, -1.5e6, 2e5, true, 4 }, { false, 0.0, 1e6, true, 4 } } } },
        { "band 2 typed in its units; a band value that is no number keeps its value", TwoBands(),
            [](auto& d) { Type(d, IDC_PIB_BAND2_OFFSET, "2.5"); Type(d, IDC_PIB_BAND1_BW, "?"); },
            { true, { { true, -1.5e6, 2e5, true, 4 }, { true, 2.5e6, 1e6, true, 4 } } } },
        { "averaging with 0: on with 1 for both", TwoBands(), [](auto& d) { Type(d, IDC_PIB_NUM_AVGS, "0"); },
            { true, { { true, -1.5e6, 2e5, true, 1 }, { false, 0.0, 1e6, true, 1 } } } },
        { "averaging with no whole number: off with 1", TwoBands(),
            [](auto& d) { Type(d, IDC_PIB_NUM_AVGS, "-"); },
            { true, { { true, -1.5e6, 2e5, false, 1 }, { false, 0.0, 1e6, false, 1 } } } },
        { "from an empty list: two bands, the typed one on", CWPiBDlgRecord(),
            [](auto& d) { Type(d, IDC_PIB_BAND1_OFFSET, "1"); },
            { true, { { true, 1e6, 1e6, false, 1 }, { false, 0.0, 1e6, false, 1 } } } },
        { "measurement switched off", TwoBands(), [](auto& d) { ClickCheck(d, IDC_PIB_ON); },
            { false, { { true, -1.5e6, 2e5, true, 4 }, { false, 0.0, 1e6, true, 4 } } } },
    };
    for (const auto& c : cases) {
        CWPiBDlg dialog(nullptr, c.record);
        dialog.show();
        c.edit(dialog);
        Press(dialog, IDC_PIB_ACCEPT);
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.what;
        EXPECT_EQ(Settings(dialog.Result()), c.want) << c.what;
    }
}

TEST(CWPiBDlg, CancelChangesNothing)
{
    CWPiBDlg dialog(nullptr, TwoBands());
    dialog.show();
    // Cancel after typing a band-2 bandwidth must give back TwoBands unchanged.
    Type(dialog, IDC_PIB_BAND2_BW, "9");
    Press(dialog, IDC_PIB_CANCEL);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(Settings(dialog.Result()), Settings(TwoBands()));
}

} // namespace
