/*
 * Tests CWPlotPersSpecDlgRecord and its exchange with CWPlotPersSpecSettings. Accept turns the
 * persistence-spectrum dialog's text fields into numbers, scales each by its unit factor, and
 * keeps the record's earlier value where a text does not parse. ToDialog fills a record from the
 * settings. FromDialog takes a record back and returns whether the change needs the persistence
 * restarted.
 */
#include <gtest/gtest.h>

#include "plotting/CWPlotPersSpecDlgRecord.h"
#include "plotting/CWPlotPersSpecSettings.h"

TEST(CWPlotPersSpecDlgRecordTest, AcceptReadsWhatItCanAndKeepsTheRest)
{
    CWPlotPersSpecDlgForm form;
    form.freqAuto = true; // the frequencies are read all the same
    form.startFreqText = "-2";
    form.startFreqFactor = 1e6;
    form.stopFreqText = "bad";
    form.rbwAuto = false;
    form.rbwText = "12.5";
    form.rbwFactor = 1e3;
    form.minPowerText = "-90.5";
    // An empty text does not parse, so powerMax keeps the -3 set below.
    form.maxPowerText = "";
    form.persistenceSelection = 3;
    // Leading blanks and trailing words still yield 32, because only the leading number is read.
    form.numSpectraText = " 32 spectra";
    form.overlay = false;
    CWPlotPersSpecDlgRecord record;
    // These earlier values are the ones the unparsable stop frequency and empty maximum power must
    // leave unchanged.
    record.stopFreq = 7e6;
    record.powerMax = -3.0f;
    record.Accept(form);
    EXPECT_TRUE(record.autoFreq);
    EXPECT_EQ(record.startFreq, -2e6);
    EXPECT_EQ(record.stopFreq, 7e6);
    EXPECT_FALSE(record.autoRBW);
    EXPECT_EQ(record.rbw, 12.5e3);
    EXPECT_EQ(record.powerMin, -90.5f);
    EXPECT_EQ(record.powerMax, -3.0f);
    EXPECT_EQ(record.persistenceType, 3);
    EXPECT_EQ(record.numSpectra, 32);
    EXPECT_FALSE(record.overlay);
}

TEST(CWPlotPersSpecDlgRecordTest, PersistenceList)
{
    // The four known types map to themselves, and both out-of-range types, 4 and -1, fall back to
    // selection 0.
    const std::pair<int, int> types[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 4, 0 }, { -1, 0 } };
    for (auto [type, selection] : types)
        EXPECT_EQ(CWPlotPersSpecDlgRecord::PersistenceSelection(type), selection) << type;
}

// An accepted dialog restarts the persistence when the frequencies, the RBW
// or the power range changed; the number of spectra, the decay and the
// overlay are taken without a restart.
TEST(CWPlotPersSpecDlgRecordTest, SettingsTakeBackWhatMoved)
{
    // reset is the expected return of FromDialog. Shifts of 0.5 Hz and 0.005 dB count as no
    // change, while 2 Hz and 0.02 dB do.
    struct Case {
        const char* name;
        void (*edit)(CWPlotPersSpecDlgRecord&);
        bool reset;
    } cases[] = {
        { "nothing", [](CWPlotPersSpecDlgRecord&) {}, false },
        { "spectra, type, overlay",
            [](CWPlotPersSpecDlgRecord& r) { r.numSpectra = 5; r.persistenceType = 3; r.overlay = false; }, false },
        { "auto frequencies", [](CWPlotPersSpecDlgRecord& r) { r.autoFreq = true; }, true },
        { "start by 0.5 Hz", [](CWPlotPersSpecDlgRecord& r) { r.startFreq += 0.5; }, false },
        { "start by 2 Hz", [](CWPlotPersSpecDlgRecord& r) { r.startFreq += 2; }, true },
        { "rbw by 2 Hz", [](CWPlotPersSpecDlgRecord& r) { r.rbw += 2; }, true },
        { "min by 0.005 dB", [](CWPlotPersSpecDlgRecord& r) { r.powerMin += 0.005f; }, false },
        { "min by 0.02 dB", [](CWPlotPersSpecDlgRecord& r) { r.powerMin += 0.02f; }, true },
        { "max by 0.02 dB", [](CWPlotPersSpecDlgRecord& r) { r.powerMax += 0.02f; }, true },
    };
    for (const Case& c : cases) {
        CWPlotPersSpecSettings settings;
        // Manual frequencies and a nonzero manual RBW make the frequency and RBW comparisons
        // apply, and switching auto frequencies on is then itself a change.
        settings.autoFreq = settings.autoRBW = false;
        settings.rbw = 1e4;
        CWPlotPersSpecDlgRecord record = settings.ToDialog();
        c.edit(record);
        EXPECT_EQ(settings.FromDialog(record), c.reset) << c.name;
        // Reading the settings back shows that the fields taken without a restart were still
        // stored.
        const CWPlotPersSpecDlgRecord kept = settings.ToDialog();
        EXPECT_EQ(kept.numSpectra, record.numSpectra) << c.name;
        EXPECT_EQ(kept.persistenceType, record.persistenceType) << c.name;
        EXPECT_EQ(kept.overlay, record.overlay) << c.name;
    }
}
