#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CWRovanProcSheet.h"
#include "app/tests/CKSheetStandIns.h"
#include "core/CKUnitsModel.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Lines = std::vector<std::string>;
using Kind = CWRovanProcSheet::Kind;

// Channel i's settings with every field set to a value of its own, so that
// a field copied from another channel or reset to a default shows.
CKSampleRateMgrSettings Channel(int i)
{
    CKSampleRateMgrSettings s;
    s.doFreqShiftFirst = i % 2 == 0;
    s.interpolationOn = true;
    s.interpolationRate = 3;
    s.decimationRate = 2 + i;
    s.arbResampleOn = true;
    s.arbResampleOutputRate = 1e6 * (i + 1);
    s.freqShiftValue = 2.5e6;
    s.timeShiftOn = true;
    s.timeDelay = 1e-3 * (i + 1);
    s.phaseAdjustOn = true;
    s.phaseDeg = 1.0f + static_cast<float>(i);
    s.filterOn = true;
    // Channel 0's filter type 12 has no list entry, so refresh selects index 0; type 30 appears as
    // index 5.
    s.filterType = i == 0 ? 12 : 30;
    s.gainAdjustOn = true;
    s.gainDB = -1.0f - static_cast<float>(i);
    s.noiseOn = true;
    s.noiseLevel = -50.0f - static_cast<float>(i);
    // Only odd channels have the samples limit on, so a limit copied from a neighbouring channel
    // would show.
    s.samplesLimitOn = i % 2 == 1;
    s.maxSamples = 1000 + i;
    return s;
}

class ProcSheetTest : public testing::Test {
protected:
    ProcSheetTest()
    {
        // The engine is started before any sheet talks to it; with EXPECT, a failed start is
        // reported but the test still runs.
        EXPECT_TRUE(engine.Start());
        for (int i = 0; i < 4; ++i)
            engine.xmtrs[i] = engine.rcvrs[i] = Channel(i);
    }
    ~ProcSheetTest() override { engine.Stop(); }

    CWRovanProcSheet& Sheet(Kind kind)
    {
        // Each call replaces the previous sheet, so a test that switches from receiver to
        // transmitter works on a new sheet with four pages.
        sheet = std::make_unique<CWRovanProcSheet>(kind, 4);
        sheet->SetEngineThread(&engine);
        sheet->SetView(view);
        return *sheet;
    }

    std::vector<CKDlgPageState> Refresh()
    {
        std::vector<CKDlgPageState> pages;
        host.Run([&] { pages = sheet->RefreshSettings(); });
        return pages;
    }

    void Ok(std::vector<CKDlgPageState> pages)
    {
        // Clearing the log leaves only the requests made by OK, without the reads made by the
        // refresh before it.
        log.Clear();
        host.Run([&] { sheet->OnOKButton(pages); });
    }

    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKRequestLog log;
    // log is declared before engine, so it is built first and destroyed after the engine that
    // writes into it; the fixture's destructor stops the engine before either goes.
    CKStandInEngine engine {log};
    std::shared_ptr<CKRecordingSheetView> view = std::make_shared<CKRecordingSheetView>();
    std::unique_ptr<CWRovanProcSheet> sheet;
    CKSheetHost host;
};

TEST_F(ProcSheetTest, RefreshShowsEachChannelsSteps)
{
    // Channel 1 gets interpolation off and a negative shift in the kHz range, so its page differs
    // from channel 0's.
    engine.rcvrs[1].interpolationOn = false;
    engine.rcvrs[1].freqShiftValue = -1500.0;
    Sheet(Kind::Rcvr);
    std::vector<CKDlgPageState> pages = Refresh();
    // Refresh reads every channel once, in channel order.
    EXPECT_EQ(log.Lines(), (Lines {"engine get rcvr 0", "engine get rcvr 1", "engine get rcvr 2", "engine get rcvr 3"}));
    ASSERT_EQ(pages.size(), 4u);
    // Filter type 12 has no entry: the first is shown.
    EXPECT_EQ(pages[0].texts, (std::map<int, std::wstring> {{1055, L"3"}, {1057, L"2"}, {1059, L"2.500"}}));
    EXPECT_EQ(pages[0].units, (std::map<int, int> {{1060, UNITS_MHZ}}));
    EXPECT_EQ(pages[0].checks, (std::map<int, bool> {{1054, true}, {1056, false}, {1058, false}, {1061, true}}));
    EXPECT_EQ(pages[0].selections, (std::map<int, int> {{1343, 0}}));
    // -1500 Hz is shown as -1.500 with the kHz unit, while 2.5e6 is shown as 2.500 with MHz: the
    // unit changes with the size of the value.
    EXPECT_EQ(pages[1].texts.at(1059), L"-1.500");
    EXPECT_EQ(pages[1].units.at(1060), UNITS_KHZ);
    EXPECT_FALSE(pages[1].checks.at(1054));
    EXPECT_EQ(pages[1].selections.at(1343), 5);

    // 2e-6 seconds is shown as 2.00000 with the microsecond unit, as checked below.
    engine.xmtrs[2].timeDelay = 2e-6;
    Sheet(Kind::Xmtr);
    pages = Refresh();
    // Channel 2's numbers come from Channel(2): decimation 2 + 2 = 4, phase 1 + 2 = 3.000, gain -1
    // - 2 = -3.000.
    EXPECT_EQ(pages[2].texts, (std::map<int, std::wstring> {{1249, L"3"}, {1251, L"4"}, {1246, L"2.500"},
                                  {1252, L"2.00000"}, {1255, L"3.000"}, {1257, L"-3.000"}}));
    EXPECT_EQ(pages[2].units, (std::map<int, int> {{1247, UNITS_MHZ}, {1253, UNITS_USEC}}));
    EXPECT_EQ(pages[2].checks, (std::map<int, bool> {{1248, true}, {1250, false}, {1245, false}, {1254, true},
                                   {1256, true}, {1258, true}}));
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(ProcSheetTest, OkSendsEachChannelFromItsOwnSettingsWithTheForcedFields)
{
    Sheet(Kind::Rcvr);
    std::vector<CKDlgPageState> pages = Refresh();
    // 100 in kHz is sent as 100000.0 Hz, and field 1058's check turns the shift on for channel 0
    // only.
    pages[0].texts[1059] = L"100";
    pages[0].units[1060] = UNITS_KHZ;
    pages[0].checks[1058] = true;
    pages[1].texts[1055] = L"abc";     // keeps the channel's rate
    pages[1].selections[1343] = -1;    // keeps the channel's filter type
    // The leading number is taken from "7 times", so channel 2's decimation becomes 7.
    pages[2].texts[1057] = L"7 times";
    Ok(pages);
    EXPECT_EQ(log.Lines(), (Lines {"engine set rcvr 0", "engine set rcvr 1", "engine set rcvr 2", "engine set rcvr 3"}));
    EXPECT_EQ(view->Calls().back(), "hide");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CKSampleRateMgrSettings expected = Channel(i);
        // Only the fields edited on each page differ from Channel(i), apart from the fields every
        // receiver OK forces.
        expected.freqShiftOn = i == 0;
        expected.freqShiftValue = i == 0 ? 100000.0 : 2.5e6;
        expected.decimationRate = i == 2 ? 7 : 2 + i;
        // Refresh showed index 0 for channel 0, which is sent back as type 5; channel 1's -1 keeps
        // 30, and index 5 on channels 2 and 3 sends 30.
        expected.filterType = i == 0 ? 5 : 30;
        // A receiver OK turns these four stages off and puts the shift first on every channel,
        // whatever the pages held.
        expected.arbResampleOn = expected.phaseAdjustOn = expected.gainAdjustOn = expected.noiseOn = false;
        expected.doFreqShiftFirst = true;
        EXPECT_EQ(engine.rcvrs[i], expected);
    }

    Sheet(Kind::Xmtr);
    pages = Refresh();
    // 3 with the microsecond unit is sent as 3e-6 seconds.
    pages[3].texts[1252] = L"3";
    pages[3].units[1253] = UNITS_USEC;
    pages[3].texts[1255] = L"12.5";
    pages[3].texts[1257] = L"x";      // keeps the channel's gain
    Ok(pages);
    EXPECT_EQ(log.Lines(), (Lines {"engine set xmtr 0", "engine set xmtr 1", "engine set xmtr 2", "engine set xmtr 3"}));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CKSampleRateMgrSettings expected = Channel(i);
        // A transmitter OK turns off decimation, shift, noise, resampling and filtering, zeroes
        // their values, and puts the shift last on every channel.
        expected.decimationOn = false;
        expected.freqShiftOn = false;
        expected.timeDelay = i == 3 ? 3e-6 : 1e-3 * (i + 1);
        expected.phaseDeg = i == 3 ? 12.5f : 1.0f + static_cast<float>(i);
        expected.noiseOn = false;
        expected.noiseLevel = 0.0f;
        expected.arbResampleOn = false;
        expected.arbResampleOutputRate = 0.0;
        expected.filterOn = false;
        expected.filterType = 0;
        expected.doFreqShiftFirst = false;
        EXPECT_EQ(engine.xmtrs[i], expected);
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

// A rate beyond an int on any page is refused, naming it and its field,
// before any channel is sent.
TEST_F(ProcSheetTest, ARateBeyondAnIntSendsNoChannel)
{
    Sheet(Kind::Rcvr);
    std::vector<CKDlgPageState> pages = Refresh();
    // Every page gets a valid rate, so the only bad value is the one on page index 2.
    for (CKDlgPageState& page : pages)
        page.texts[1055] = L"9";
    // One more than the largest int.
    pages[2].texts[1055] = L"2147483648";
    Ok(pages);
    // No channel is sent, not even 0 and 1: every page is checked before the first send.
    EXPECT_TRUE(log.Lines().empty());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(engine.rcvrs[i], Channel(i)) << i;
    // The view is enabled again rather than hidden, so the sheet stays open for the user to
    // correct the value.
    EXPECT_EQ(view->Calls().back(), "enable");
    ASSERT_EQ(presenter.Errors().size(), 1u);
    // Page index 2 is named "Rcvr 3", because page names count from 1.
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Number out of range: 2147483648 (at most 2147483647).\n"
                                                      "In \"Receiver Processing\", page \"Rcvr 3\", field "
                                                      "\"Interpolation rate\".");
}

TEST_F(ProcSheetTest, AnEngineErrorStopsAtItsChannel)
{
    Sheet(Kind::Rcvr);
    std::vector<CKDlgPageState> pages = Refresh();
    for (CKDlgPageState& page : pages)
        page.texts[1055] = L"9";
    // The engine refuses channel 2 and every later one.
    engine.failFrom = 2;
    Ok(pages);
    // Channel 2's request is made and fails, and channel 3 is never asked; channels 0 and 1 keep
    // their new rate.
    EXPECT_EQ(log.Lines(), (Lines {"engine set rcvr 0", "engine set rcvr 1", "engine set rcvr 2"}));
    EXPECT_EQ(engine.rcvrs[0].interpolationRate, 9);
    EXPECT_EQ(engine.rcvrs[1].interpolationRate, 9);
    EXPECT_EQ(engine.rcvrs[2], Channel(2));
    EXPECT_EQ(view->Calls().back(), "enable");
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Invalid receiver index.");
    // The call stack names the engine call and the sheet handler it came from.
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWUIThread::SetParam\nCWRovanRcvrProcSheet::OnOKButton\n");

    // Refreshing stops at the first error too; the later pages get nothing.
    Sheet(Kind::Xmtr);
    pages = Refresh();
    // failFrom still applies, so the read of channel 2 fails, and its page and page 3 stay empty.
    EXPECT_FALSE(pages[1].texts.empty());
    EXPECT_TRUE(pages[2].texts.empty());
    EXPECT_TRUE(pages[3].texts.empty());
    ASSERT_EQ(presenter.Errors().size(), 2u);
    EXPECT_EQ(presenter.Errors()[1].GetCallStack(), "CWUIThread::GetParam\nCWRovanXmtrProcSheet::RefreshSettings\n");
}

} // namespace
