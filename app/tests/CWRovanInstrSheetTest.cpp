/*
 * Tests a multi-page instrument control sheet across its device families. Each test builds a sheet
 * wired to recording instrument and file managers, then runs its refresh or OK handler on a host
 * thread. It then checks the page states, the ordered request log, the view calls and the errors
 * the presenter gathered. Refresh turns one instrument record into a common page, then the
 * transmitter pages, then the receiver pages; OK reads those pages back and sends backoff, file
 * names and the record, in that order, before hiding the view. Refused input sends nothing, leaves
 * the view enabled and reports an error naming the method, page or field it came from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CWRovanInstrSheet.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/tests/CKSheetStandIns.h"
#include "core/CKUnitsModel.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Texts = std::map<int, std::wstring>;
using Checks = std::map<int, bool>;
using Lines = std::vector<std::string>;

// Every expected entry is in the state; other entries may be there too.
void ExpectHolds(const CKDlgPageState& page, const Texts& texts, const Checks& checks, const std::string& where)
{
    // ASSERT returns from this helper as soon as an id is missing, so at() is never reached with
    // an absent key.
    for (const auto& [id, text] : texts) {
        ASSERT_TRUE(page.texts.count(id)) << where << " id " << id;
        EXPECT_EQ(page.texts.at(id), text) << where << " id " << id;
    }
    for (const auto& [id, on] : checks) {
        ASSERT_TRUE(page.checks.count(id)) << where << " id " << id;
        EXPECT_EQ(page.checks.at(id), on) << where << " id " << id;
    }
}

// An .iqbin file of version 1: the 32-byte header, then n I, Q float pairs.
std::string IQBinBytes(int32_t n, double rate)
{
    // The size is the 32-byte header plus 8 bytes per pair, so n = 1000 gives 8032 bytes. The
    // pairs stay zero, since only header values are checked.
    std::string bytes(32 + 8 * static_cast<size_t>(n), '\0');
    const int32_t version = 1;
    // Header layout as written here: bytes 0-3 hold the version, 4-7 the pair count and 8-15 the
    // rate as a double, with 16-31 left zero. memcpy stores each value in host byte order.
    std::memcpy(bytes.data(), &version, 4);
    std::memcpy(bytes.data() + 4, &n, 4);
    std::memcpy(bytes.data() + 8, &rate, 8);
    return bytes;
}

// A device sheet's owner hosted on a plain worker thread, asking stand-ins
// of the instrument manager and the multi-file data manager.
class InstrSheetTest : public testing::Test {
protected:
    InstrSheetTest()
    {
        EXPECT_TRUE(instrMgr.Start());
        EXPECT_TRUE(files.Start());
        // The record every sheet is shown with.
        CKInstrIIOPolydyneSettings& s = instrMgr.settings;
        // These values are what the expected texts trace back to: 4096 samples shows as "4096",
        // 2.4e9 shows as "2.400" with GHz units, and 915e6 shows as "915.000" with MHz units.
        s.model = 12;
        s.rcvrNumSamples = 4096;
        s.rcvrCenterFreq = 2.4e9;
        s.xmtrCenterFreq = 915e6;
        s.rcvrCalFactordB = 1.5f;
        for (int k = 0; k < 4; ++k) {
            // Transmitter 0 starts on and the rest off; receiver 0 starts off and the rest on.
            // Attenuations run 10 to 13 and gains 20 to 23, so channels without a page can be told
            // apart later.
            s.xmtrs[k] = {k == 0, 10 + k, 10.0f, 1e9 + 1e6 * k};
            s.rcvrs[k] = {k != 0, 20 + k, 10.0f, 3.5e9, 1};
        }
        // Auto backoff off with 2.5 dB is why every refreshed common page shows the check cleared
        // and the text "2.50".
        instrMgr.autoBackoff = false;
        instrMgr.backoffdB = 2.5f;
    }
    ~InstrSheetTest() override
    {
        instrMgr.Stop();
        files.Stop();
    }

    // Each call destroys the previous sheet and builds a fresh one on the same managers and the
    // same view. The rate code or model must therefore be set in the record before this call and
    // before the refresh that reads it.
    CWRovanInstrSheet& Sheet(int type)
    {
        sheet = std::make_unique<CWRovanInstrSheet>(CKInstrSheetFamily::Of(type), 4, 4);
        sheet->SetInstrMgrThread(&instrMgr);
        sheet->SetMultiDataMgrThread(&files);
        sheet->SetView(view);
        return *sheet;
    }

    // The page states are read right after Run returns, so the tests rely on Run finishing the
    // call on the host thread first.
    std::vector<CKDlgPageState> Refresh()
    {
        std::vector<CKDlgPageState> pages;
        host.Run([&] { pages = sheet->RefreshSettings(); });
        return pages;
    }

    void Ok(std::vector<CKDlgPageState> pages)
    {
        // Clearing first leaves only the requests OK makes, so tests can compare the whole log or
        // check that it is empty.
        log.Clear();
        host.Run([&] { sheet->OnOKButton(pages); });
    }

    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKTempDir folder;
    // The log is declared before both managers that take it by reference, so it is built first and
    // destroyed after them.
    CKRequestLog log;
    CKStandInInstrMgr instrMgr {log};
    CKStandInMultiDataMgr files {log};
    std::shared_ptr<CKRecordingSheetView> view = std::make_shared<CKRecordingSheetView>();
    std::unique_ptr<CWRovanInstrSheet> sheet;
    CKSheetHost host;
};

TEST_F(InstrSheetTest, RefreshFillsEveryPageFromTheRecordByFamily)
{
    // One row per family. It holds the record's rate code, the page counts, the expected common
    // texts and units, the rate selection control with its expected entry, and the first
    // transmitter and first receiver pages.
    struct Case {
        int type, rateCode, numXmtrPages, numRcvrPages;
        Texts common;
        std::map<int, int> commonUnits;
        int config, entry;
        Texts xmtr;
        Checks xmtrChecks;
        Texts rcvr;
        Checks rcvrChecks;
    };
    const Case cases[] = {
        {UIMGR_DLG_AD9361, 12, 2, 2,
            {{1256, L"4096"}, {1257, L"2.400"}, {1267, L"915.000"}, {1270, L"30.72"}, {1271, L"Msps"},
                {1272, L"24.576"}, {1273, L"MHz"}, {1347, L"2.50"}},
            {{1258, UNITS_GHZ}, {1268, UNITS_MHZ}}, 1269, 14, {{1276, L"10"}, {1277, L""}}, {{1274, true}},
            {{1266, L"20"}}, {{1264, false}}},
        {UIMGR_DLG_AD9081, 12, 4, 4,
            {{1218, L"4096"}, {1222, L"250"}, {1223, L"Msps"}, {1224, L"200"}, {1225, L"MHz"}, {1015, L"2.50"}}, {},
            1221, 0, {{1241, L"1.000"}}, {{1229, true}}, {{1243, L"3.500"}}, {{1226, false}}},
        {UIMGR_DLG_AD9082, 402, 2, 2, {{1218, L"4096"}, {1222, L"1.4746"}, {1223, L"Gsps"}, {1224, L"1.18"},
            {1225, L"GHz"}}, {}, 1221, 1, {{1241, L"1.000"}}, {{1229, true}}, {{1243, L"3.500"}}, {{1226, false}}},
        {UIMGR_DLG_AD9172, 12, 1, 0, {{1306, L"368.64"}, {1307, L"Msps"}, {1308, L"294"}, {1309, L"MHz"},
            {1345, L"2.50"}}, {}, 1305, 0, {{1311, L"1.000"}}, {{1310, true}}, {}, {}},
        {UIMGR_DLG_ADRV9009, 201, 2, 2, {{1167, L"4096"}, {1168, L"2.400"}, {1181, L"122.88"}, {1183, L"Msps"},
            {1182, L"118"}, {1184, L"MHz"}, {1351, L"2.50"}}, {{1169, UNITS_GHZ}}, 1180, 1, {{1187, L"10"}},
            {{1185, true}}, {{1149, L"20"}}, {{1163, false}}},
        {UIMGR_DLG_AD9371, 12, 2, 2, {{1320, L"915.000"}, {1322, L"4096"}, {1323, L"2.400"}, {1326, L"245.76"},
            {1327, L"Msps"}, {1328, L"122.88"}, {1329, L"Msps"}, {1349, L"2.50"}},
            {{1321, UNITS_MHZ}, {1324, UNITS_GHZ}}, 1325, 0, {{1333, L"10"}}, {{1332, true}}, {{1331, L"20"}},
            {{1330, false}}},
        {UIMGR_DLG_FMCDAQ2, 501, 2, 2, {{1195, L"4096"}, {1199, L"1"}, {1200, L"Gsps"}, {1201, L"400"},
            {1202, L"MHz"}, {1353, L"2.50"}}, {}, 1198, 1, {{1209, L""}}, {{1206, true}}, {}, {{1203, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The rate code is set before Sheet and Refresh so the refresh picks it up from the
        // record.
        instrMgr.settings.xcvrRate = c.rateCode;
        Sheet(c.type);
        log.Clear();
        const std::vector<CKDlgPageState> pages = Refresh();
        // The pages come as one common page, then transmitters, then receivers; for example,
        // AD9081 gives 1 + 4 + 4 = 9 and AD9172 gives 1 + 1 + 0 = 2.
        ASSERT_EQ(pages.size(), static_cast<size_t>(1 + c.numXmtrPages + c.numRcvrPages));
        ExpectHolds(pages[0], c.common, {}, "common");
        // The auto backoff control id differs per family, so it is looked up through the family
        // table rather than written out.
        EXPECT_FALSE(pages[0].Checked(CKInstrSheetFamily::Of(c.type).common.autoBackoff));
        for (const auto& [id, units] : c.commonUnits)
            EXPECT_EQ(pages[0].units.at(id), units) << id;
        EXPECT_EQ(pages[0].Selection(c.config), c.entry);
        ExpectHolds(pages[1], c.xmtr, c.xmtrChecks, "Xmtr 1");
        // AD9172 has no receiver pages, so there is no receiver page to check.
        if (c.numRcvrPages > 0)
            ExpectHolds(pages[1 + c.numXmtrPages], c.rcvr, c.rcvrChecks, "Rcvr 1");

        // A refresh asks for the record, then auto backoff, then backoff, then one file name per
        // transmitter page; receiver pages make no file request.
        Lines expected {"instr get settings", "instr get auto backoff", "instr get backoff"};
        for (int k = 0; k < c.numXmtrPages; ++k)
            expected.push_back(CKCFormat::Format("files get %d", k));
        EXPECT_EQ(log.Lines(), expected);
    }
    // Errors gather across all cases, so an empty list shows that every family refreshed cleanly.
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(InstrSheetTest, OkSendsBackoffFileNamesThenTheRecordByFamily)
{
    // The last group is what the sent record must carry after OK. For example, AD9361 text "1.5"
    // with GHz units arrives as 1.5e9, and "700" with MHz units arrives as 700e6.
    struct Case {
        int type, numXmtrPages, numRcvrPages;
        Texts common;
        std::map<int, int> commonUnits;
        int config, entry;
        Texts xmtr, rcvr;
        // What the record carries.
        int numSamples;
        double rcvrFreq, xmtrFreq;
        int rate, attendB;
        double xmtrEntryFreq;
        int gaindB;
        double rcvrEntryFreq;
    };
    // For AD9081 the transmitter text "2" is read with the GHz units set below, so it arrives as
    // 2e9 in every transmitter record.
    const Case cases[] = {
        {UIMGR_DLG_AD9361, 2, 2, {{1256, L"8192"}, {1257, L"1.5"}, {1267, L"700"}},
            {{1258, UNITS_GHZ}, {1268, UNITS_MHZ}}, 1269, 6, {{1276, L"7"}}, {{1266, L"33"}},
            8192, 1.5e9, 700e6, 6, 7, 0.0, 33, 0.0},
        // No common frequencies: they travel as shown.
        {UIMGR_DLG_AD9081, 4, 4, {{1218, L"8192"}}, {}, 1221, 0, {{1241, L"2"}}, {{1243, L"3"}},
            8192, 2.4e9, 915e6, 400, 0, 2e9, 0, 3e9},
        {UIMGR_DLG_AD9082, 2, 2, {{1218, L"8192"}}, {}, 1221, 1, {{1241, L"2"}}, {{1243, L"3"}},
            8192, 2.4e9, 915e6, 402, 0, 2e9, 0, 3e9},
        // No number of samples either; every receiver goes off as shown.
        {UIMGR_DLG_AD9172, 1, 0, {}, {}, 1305, 0, {{1311, L"2"}}, {}, 4096, 2.4e9, 915e6, 800, 0, 2e9, 0, 0.0},
        // One frequency for both.
        {UIMGR_DLG_ADRV9009, 2, 2, {{1167, L"8192"}, {1168, L"1.5"}}, {{1169, UNITS_GHZ}}, 1180, 1,
            {{1187, L"7"}}, {{1149, L"33"}}, 8192, 1.5e9, 1.5e9, 201, 7, 0.0, 33, 0.0},
        {UIMGR_DLG_AD9371, 2, 2, {{1320, L"700"}, {1322, L"8192"}, {1323, L"1.5"}},
            {{1321, UNITS_MHZ}, {1324, UNITS_GHZ}}, 1325, 0, {{1333, L"7"}}, {{1331, L"33"}},
            8192, 1.5e9, 700e6, 100, 7, 0.0, 33, 0.0},
        {UIMGR_DLG_FMCDAQ2, 2, 2, {{1195, L"8192"}}, {}, 1198, 1, {}, {}, 8192, 2.4e9, 915e6, 501, 0, 0.0, 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const CKInstrSheetFamily& family = CKInstrSheetFamily::Of(c.type);
        Sheet(c.type);
        std::vector<CKDlgPageState> pages = Refresh();
        // The refreshed states are edited in place, so any field not overwritten here goes back
        // with its refreshed value.
        for (const auto& [id, text] : c.common)
            pages[0].texts[id] = text;
        for (const auto& [id, units] : c.commonUnits)
            pages[0].units[id] = units;
        pages[0].selections[c.config] = c.entry;
        // The text "3" is sent back with two decimals as "instr set backoff 3.00".
        pages[0].texts[family.common.backoffdB] = L"3";
        // Every transmitter page is turned on with its own file name, so the file request for
        // index k can be matched in the log.
        for (int k = 0; k < c.numXmtrPages; ++k) {
            CKDlgPageState& page = pages[1 + k];
            page.checks[family.xmtr.on] = true;
            page.texts[family.xmtr.fileName] = CKCFormat::FormatW("/data/tone%d.iqbin", k);
            for (const auto& [id, text] : c.xmtr)
                page.texts[id] = text;
            // A units id of 0 means the family has no such control, so no units are set.
            if (family.xmtr.freqUnits != 0)
                page.units[family.xmtr.freqUnits] = UNITS_GHZ;
        }
        for (int k = 0; k < c.numRcvrPages; ++k) {
            CKDlgPageState& page = pages[1 + c.numXmtrPages + k];
            page.checks[family.rcvr.on] = true;
            for (const auto& [id, text] : c.rcvr)
                page.texts[id] = text;
            if (family.rcvr.freqUnits != 0)
                page.units[family.rcvr.freqUnits] = UNITS_GHZ;
        }
        Ok(pages);

        // The order is fixed: backoff, auto backoff, file names in page order, and the record
        // last.
        Lines expected {"instr set backoff 3.00", "instr set auto backoff off"};
        for (int k = 0; k < c.numXmtrPages; ++k)
            expected.push_back(CKCFormat::Format("files set %d /data/tone%d.iqbin", k, k));
        expected.push_back("instr set settings");
        EXPECT_EQ(log.Lines(), expected);
        EXPECT_EQ(view->Calls().back(), "hide");

        ASSERT_TRUE(instrMgr.received);
        const CKInstrIIOPolydyneSettings& r = *instrMgr.received;
        // Only the channel and rate parts are marked to apply; model and connection are not.
        EXPECT_FALSE(r.applyModel);
        EXPECT_FALSE(r.applyConnection);
        EXPECT_TRUE(r.applyXmtrs && r.applyRcvrs && r.applyRate);
        EXPECT_EQ(r.rcvrNumSamples, c.numSamples);
        EXPECT_DOUBLE_EQ(r.rcvrCenterFreq, c.rcvrFreq);
        EXPECT_DOUBLE_EQ(r.xmtrCenterFreq, c.xmtrFreq);
        EXPECT_EQ(r.xcvrRate, c.rate);
        // A recalled calibration and the phases are sent back unchanged.
        EXPECT_EQ(r.rcvrCalFactordB, 1.5f);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            const CKInstrXmtrRecord& x = r.xmtrs[k];
            const CKInstrRcvrRecord& v = r.rcvrs[k];
            EXPECT_EQ(x.phaseDeg, 10.0f);
            EXPECT_EQ(v.phaseDeg, 10.0f);
            // Channels with no page come back off even when the record had them on (receivers 2
            // and 3 on AD9361), while their attenuation, gain and frequency are kept from the
            // record.
            if (k < c.numXmtrPages) {
                EXPECT_TRUE(x.on);
                EXPECT_EQ(x.attendB, c.attendB);
                EXPECT_DOUBLE_EQ(x.centerFreq, c.xmtrEntryFreq);
            } else {
                EXPECT_FALSE(x.on);
                EXPECT_EQ(x.attendB, 10 + k);
                EXPECT_DOUBLE_EQ(x.centerFreq, 1e9 + 1e6 * k);
            }
            if (k < c.numRcvrPages) {
                EXPECT_TRUE(v.on);
                EXPECT_EQ(v.gaindB, c.gaindB);
                EXPECT_DOUBLE_EQ(v.centerFreq, c.rcvrEntryFreq);
                // The gain mode is not edited on any page, so the record's value 1 comes through.
                EXPECT_EQ(v.gainMode, 1);
            } else {
                EXPECT_FALSE(v.on);
                EXPECT_EQ(v.gaindB, 20 + k);
                EXPECT_DOUBLE_EQ(v.centerFreq, 3.5e9);
            }
        }
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(InstrSheetTest, PlutoRefusesRatesAbove3072MspsBeforeSendingAnything)
{
    struct Case {
        int model, entry;
        bool refused;
    };
    // Model 16 with entries 11 and 12 is refused; entry 14 or 10 on model 16, and entry 12 on
    // model 12, go through.
    const Case cases[] = {
        {16, 11, true}, {16, 12, true},   // "40 Msps", "50 Msps"
        {16, 14, false}, {16, 10, false}, // "LTE 20: 30.72 Msps", "30 Msps"
        {12, 12, false},                  // another model takes "50 Msps"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        instrMgr.settings.model = c.model;
        Sheet(UIMGR_DLG_AD9361);
        std::vector<CKDlgPageState> pages = Refresh();
        pages[0].selections[1269] = c.entry;
        // Errors gather across cases, so each case compares against the count it started with.
        const size_t errorsBefore = presenter.Errors().size();
        Ok(pages);
        if (c.refused) {
            // OK cleared the log, so an empty log means the refusal came before any backoff, file
            // or record request.
            EXPECT_TRUE(log.Lines().empty());
            EXPECT_EQ(view->Calls().back(), "enable");
            ASSERT_EQ(presenter.Errors().size(), errorsBefore + 1);
            const CKError e = presenter.Errors().back();
            EXPECT_EQ(e.GetMessageUTF8(), "The maximum sample rate for Pluto 2Rx 2Tx, is 30.72 Msps.\n"
                                          "Please choose a lower sample rate configuration.");
            EXPECT_EQ(e.GetCallStack(), "CWRovanInstrAD9361CommonPage::GetSettings\n");
        } else {
            EXPECT_EQ(log.Lines().back(), "instr set settings");
            EXPECT_EQ(view->Calls().back(), "hide");
            EXPECT_EQ(presenter.Errors().size(), errorsBefore);
        }
    }
}

TEST_F(InstrSheetTest, RateCodesWithoutAnEntry)
{
    Sheet(UIMGR_DLG_AD9361);
    // Codes outside the family's range show as "2 Msps".
    for (int code : {0, 400}) {
        instrMgr.settings.xcvrRate = code;
        const std::vector<CKDlgPageState> pages = Refresh();
        EXPECT_EQ(pages[0].Selection(1269), 0);
        ExpectHolds(pages[0], {{1270, L"2"}, {1271, L"Msps"}, {1347, L"2.50"}}, {}, "common");
    }
    EXPECT_TRUE(presenter.Errors().empty());

    // Code 17 has no rate: the error is shown, the backoff is left as it
    // was, and the other pages are filled all the same.
    instrMgr.settings.xcvrRate = 17;
    const std::vector<CKDlgPageState> pages = Refresh();
    EXPECT_EQ(pages[0].Selection(1269), 0);
    // With the rate refused, neither the backoff text nor the auto backoff check (1346) is written
    // into the common page.
    EXPECT_FALSE(pages[0].texts.count(1347));
    EXPECT_FALSE(pages[0].checks.count(1346));
    // Xmtr 1 shows attenuation 10 from transmitter 0, and page 4 (Rcvr 2) shows gain 21 from
    // receiver 1.
    EXPECT_EQ(pages[1].texts.at(1276), L"10");
    EXPECT_EQ(pages[4].texts.at(1266), L"21");
    ASSERT_EQ(presenter.Errors().size(), 1u);
    const CKError e = presenter.Errors()[0];
    EXPECT_EQ(e.GetMessageUTF8(), "Invalid filter / sample rate configuration.");
    // The inner frame is listed first, so the stack must hold the display method directly above
    // the refresh.
    EXPECT_NE(e.GetCallStack().find("CWRovanInstrAD9361CommonPage::DisplayFilterConfig\n"
                                    "CWRovanInstrAD9361CommonPage::RefreshSettings\n"),
        std::string::npos)
        << e.GetCallStack();
}

TEST_F(InstrSheetTest, NumberOfSamplesAndBackoffAreReadAsTheirLeadingNumber)
{
    struct Case {
        const wchar_t* samples;
        bool autoBackoff;
        const wchar_t* backoff;
        int sentSamples;
        Lines backoffRequests;
    };
    // "abc" has no leading number and becomes 0, while " 12 kS" becomes 12. A backoff of "x" sends
    // no backoff request, only "auto backoff on". With auto backoff checked, only "auto backoff
    // on" is sent and the backoff text is not.
    const Case cases[] = {
        {L"abc", false, L"3.5", 0, {"instr set backoff 3.50", "instr set auto backoff off"}},
        {L"4096", false, L"x", 4096, {"instr set auto backoff on"}},
        {L" 12 kS", true, L"3.5", 12, {"instr set auto backoff on"}},
    };
    Sheet(UIMGR_DLG_AD9361);
    for (const Case& c : cases) {
        std::vector<CKDlgPageState> pages = Refresh();
        pages[0].texts[1256] = c.samples;
        pages[0].checks[1346] = c.autoBackoff;
        pages[0].texts[1347] = c.backoff;
        Ok(pages);
        const Lines lines = log.Lines();
        // Only the leading requests are compared, because file names and the record follow them.
        EXPECT_EQ(Lines(lines.begin(), lines.begin() + static_cast<long>(c.backoffRequests.size())),
            c.backoffRequests);
        // received is replaced by each OK, so each case reads its own record.
        EXPECT_EQ(instrMgr.received->rcvrNumSamples, c.sentSamples);
    }
}

// A whole number beyond an int on any page is refused, naming it and its
// field by label, page and sheet, before anything is sent; the sheet stays
// open.
TEST_F(InstrSheetTest, WholeNumbersBeyondAnIntSendNothing)
{
    struct Case {
        size_t page;
        int id;
        const char* field;
    };
    const Case cases[] = {
        {0, 1256, "page \"Common\", field \"Number of receive samples\"."},
        {1, 1276, "page \"Xmtr 1\", field \"Attenuation (dB)\"."},
        {4, 1266, "page \"Rcvr 2\", field \"Gain (dB)\"."},
    };
    Sheet(UIMGR_DLG_AD9361);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        std::vector<CKDlgPageState> pages = Refresh();
        // 10000000000 is above 2147483647, the largest int, so each case trips the range check on
        // a different page.
        pages[c.page].texts[c.id] = L"10000000000";
        const size_t errorsBefore = presenter.Errors().size();
        Ok(pages);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(view->Calls().back(), "enable");
        ASSERT_EQ(presenter.Errors().size(), errorsBefore + 1);
        EXPECT_EQ(presenter.Errors().back().GetMessageUTF8(),
            std::string("Number out of range: 10000000000 (at most 2147483647).\n"
                        "In \"AD9361 (and PLUTO) Control\", ") + c.field);
    }
}

TEST_F(InstrSheetTest, FileContentsFromTheFileHeader)
{
    const std::string tone = (folder.Path() / "tone.iqbin").string();
    // 1000 pairs at 1e6 per second last 1000 / 1e6 s = 1 ms. This gives the expected "1" "msec",
    // "1000" and "1" "Msps".
    CKTempDir::WriteBytes(tone, IQBinBytes(1000, 1e6));
    const CKInstrSheetFamily& family = CKInstrSheetFamily::Of(UIMGR_DLG_AD9361);
    const Texts contents {{1279, L"1"}, {1280, L"msec"}, {1281, L"1000"}, {1282, L"1"}, {1283, L"Msps"}};
    // The whole map is compared below, so after a refusal the state must hold only these three
    // fields, with no rate fields.
    const Texts cleared {{1279, L"0"}, {1280, L"psec"}, {1281, L"0"}};

    const CKDlgPageState shown = CWRovanInstrXmtrPage::ShowFileParameters(family, CKUtf8::Decode(tone), true);
    EXPECT_EQ(shown.texts, contents);

    // An unknown extension: the error, the contents cleared, the rate left.
    const CKDlgPageState unknown = CWRovanInstrXmtrPage::ShowFileParameters(family, L"/data/tone.dat", true);
    EXPECT_EQ(unknown.texts, cleared);
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(),
        "The extension of the specified file does not match a supported file format.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWRovanInstrAD9361XmtrPage::ShowFileParameters\n");

    // A file that cannot be read: its error names it.
    const std::string missing = (folder.Path() / "missing.iqbin").string();
    CWRovanInstrXmtrPage::ShowFileParameters(family, CKUtf8::Decode(missing), true);
    ASSERT_EQ(presenter.Errors().size(), 2u);
    // The message ends with the path exactly as given.
    EXPECT_EQ(presenter.Errors()[1].GetMessageUTF8(), "Error opening IQ binary input file.\nFile: " + missing);

    // Refreshing inspects each transmitter's file silently.
    files.names[0] = CKUtf8::Decode(tone);
    files.names[1] = CKUtf8::Decode((folder.Path() / "missing.iqbin").string());
    Sheet(UIMGR_DLG_AD9361);
    const std::vector<CKDlgPageState> pages = Refresh();
    ExpectHolds(pages[1], contents, {}, "Xmtr 1");
    ExpectHolds(pages[2], cleared, {}, "Xmtr 2");
    // Xmtr 2 still shows its file name, and the error count staying at 2 shows that refresh
    // reported nothing.
    EXPECT_EQ(pages[2].texts.at(1277), files.names[1]);
    EXPECT_EQ(presenter.Errors().size(), 2u);
}

TEST_F(InstrSheetTest, RecordCountsBelowThePagesAreRefused)
{
    struct Case {
        int type, numXmtrs, numRcvrs;
        const char* message;
    };
    const Case cases[] = {
        {UIMGR_DLG_AD9361, 1, 4, "Mismatch in the number of transmitters between the Instrument Manager and the GUI."},
        {UIMGR_DLG_AD9361, 4, 1, "Mismatch in the number of recievers between the Instrument Manager and the GUI."},
        {UIMGR_DLG_AD9172, 1, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The record is rebuilt with fewer channels than the sheet's pages, dropping the seeded
        // values.
        instrMgr.settings = CKInstrIIOPolydyneSettings(c.numXmtrs, c.numRcvrs);
        Sheet(c.type);
        const size_t errorsBefore = presenter.Errors().size();
        log.Clear();
        Refresh();
        if (c.message == nullptr) {
            EXPECT_EQ(presenter.Errors().size(), errorsBefore);
            continue;
        }
        // Only the record was requested, so refresh stops at the count check, before any backoff
        // or file requests.
        EXPECT_EQ(log.Lines(), Lines {"instr get settings"});
        ASSERT_EQ(presenter.Errors().size(), errorsBefore + 1);
        EXPECT_EQ(presenter.Errors().back().GetMessageUTF8(), c.message);
        EXPECT_EQ(presenter.Errors().back().GetCallStack(), "CWRovanInstrAD9361Sheet::RefreshSettings\n");
    }
}

TEST_F(InstrSheetTest, FailedRequestsDuringOk)
{
    Sheet(UIMGR_DLG_FMCDAQ2);
    const std::vector<CKDlgPageState> fmcdaq2 = Refresh();
    // With the instrument manager stopped, its requests fail, while the file manager keeps
    // answering.
    instrMgr.Stop();

    // The FMCDAQ2 sheet goes on after its common page's error: the file
    // names are sent, then the record fails.
    Ok(fmcdaq2);
    // The names are empty because the file manager was given none, so each request ends in a
    // space.
    EXPECT_EQ(log.Lines(), (Lines {"files set 0 ", "files set 1 "}));
    EXPECT_EQ(view->Calls().back(), "enable");
    ASSERT_EQ(presenter.Errors().size(), 2u);
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWUIThread::SetParam\nCWRovanInstrFMCDAQ2CommonPage::GetSettings\n");
    EXPECT_EQ(presenter.Errors()[1].GetCallStack(), "CWUIThread::SetParam\nCWRovanInstrFMCDAQ2Sheet::OnOKButton\n");

    // The AD9361 sheet stops at its common page's error.
    Sheet(UIMGR_DLG_AD9361);
    // The AD9361 sheet is given the FMCDAQ2 page states; it makes no request and adds exactly one
    // error.
    Ok(fmcdaq2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(presenter.Errors().size(), 3u);
    EXPECT_EQ(presenter.Errors()[2].GetMessageUTF8(), CWUIThread::kThreadEnded);
}

TEST_F(InstrSheetTest, ShowingAShownSheetOnlyRaisesIt)
{
    Sheet(UIMGR_DLG_AD9371);
    log.Clear();
    // A sheet already shown is only raised, with no request; a hidden one refreshes first and is
    // then shown.
    view->SetShown(true);
    host.Run([&] { sheet->ShowDialog(); });
    EXPECT_TRUE(log.Lines().empty());
    view->SetShown(false);
    host.Run([&] { sheet->ShowDialog(); });
    EXPECT_EQ(log.Lines().front(), "instr get settings");
    // The view recorded exactly one call per ShowDialog, in order.
    EXPECT_EQ(view->Calls(), (Lines {"raise", "show"}));
}

TEST_F(InstrSheetTest, TabsAndChannelLabels)
{
    Sheet(UIMGR_DLG_AD9081);
    const CKSheetLayout layout = sheet->Layout();
    EXPECT_EQ(layout.caption, L"AD9081 Control");
    // 1 common page + 4 transmitter pages + 4 receiver pages = 9.
    ASSERT_EQ(layout.pages.size(), 9u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(layout.pages[1 + k].tabText, CKCFormat::FormatW("Xmtr %d", k + 1));
        // Tabs count from 1, while channel labels count from 0, so "Xmtr 1" carries "DAC 0".
        EXPECT_EQ(layout.pages[1 + k].initial.texts.at(1341), CKCFormat::FormatW("DAC %d", k));
        EXPECT_EQ(layout.pages[5 + k].tabText, CKCFormat::FormatW("Rcvr %d", k + 1));
        EXPECT_EQ(layout.pages[5 + k].initial.texts.at(1342), CKCFormat::FormatW("ADC %d", k));
    }
    Sheet(UIMGR_DLG_AD9361);
    std::vector<std::wstring> tabs;
    for (const CKSheetPageLayout& page : sheet->Layout().pages)
        tabs.push_back(page.tabText);
    // The common page's tab text is empty for AD9361, followed by its two transmitter and two
    // receiver tabs.
    EXPECT_EQ(tabs, (std::vector<std::wstring> {L"", L"Xmtr 1", L"Xmtr 2", L"Rcvr 1", L"Rcvr 2"}));
}

} // namespace
