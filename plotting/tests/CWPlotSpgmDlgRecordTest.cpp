/*
 * These tests cover CWPlotSpgmDlgRecord::Accept, which reads a dialog form's texts and selections
 * and stores them in the record. Each text is read as a number and multiplied by its unit factor,
 * and the checks run in a fixed order. Accept returns the empty string on success, or a message
 * that stops at the first refusal. ManualForm is a form that passes, and each case edits one field
 * of it. The last test runs the record through CWPlotSpgmSettings::ToDialog and FromDialog. It
 * shows which changes count as changes, and that the colour map is reported apart from the other
 * settings.
 */
#include <gtest/gtest.h>

#include <string>

#include "dsp/CKDSPWindow.h"
#include "plotting/CWPlotSpgmDlgRecord.h"
#include "plotting/CWPlotSpgmSettings.h"

namespace {

// Every field manual and readable: 2 ms, 1 .. 3 MHz, 5 kHz, Gaussian -100 dB,
// -80 .. -10 dBm, grey scale.
CWPlotSpgmDlgForm ManualForm()
{
    CWPlotSpgmDlgForm form;
    form.timeRangeAuto = false;
    form.timeRangeText = "2";
    form.timeRangeFactor = 1e-3;
    form.freqAuto = false;
    form.startFreqText = " 1.0";
    form.startFreqFactor = 1e6;
    form.stopFreqText = "3 MHz";
    form.stopFreqFactor = 1e6;
    form.rbwAuto = false;
    form.rbwText = "5";
    form.rbwFactor = 1e3;
    form.dspWindowSelection = 3;
    form.minPowerText = "-80";
    form.maxPowerText = "-10";
    form.colorsSelection = 1;
    return form;
}

} // namespace

TEST(CWPlotSpgmDlgRecordTest, AcceptStoresEveryValue)
{
    CWPlotSpgmDlgRecord record;
    EXPECT_EQ(record.Accept(ManualForm()), "");
    EXPECT_FALSE(record.autoTimeRange);
    EXPECT_DOUBLE_EQ(record.timeRange, 2e-3);
    EXPECT_FALSE(record.autoFreq);
    EXPECT_EQ(record.startFreq, 1e6);
    EXPECT_EQ(record.stopFreq, 3e6);
    EXPECT_FALSE(record.autoRBW);
    EXPECT_EQ(record.rbw, 5e3);
    EXPECT_EQ(record.dspWindow, DSPWINDOW_GAUSSIAN_100DB);
    EXPECT_EQ(record.powerMin, -80.0f);
    EXPECT_EQ(record.powerMax, -10.0f);
    EXPECT_EQ(record.colorMapType, 1);
}

// The checks run in order; the first refusal stops, keeping what was stored
// before it.
TEST(CWPlotSpgmDlgRecordTest, OrderedChecks)
{
    // A single unreadable field ends its message with "enter". A relation between two fields, such
    // as stop below start or min not below max, ends with "re-enter".
    const std::string enter = "\nPlease enter a valid value, or press Cancel.";
    const std::string reEnter = "\nPlease re-enter the values, or press Cancel.";
    // timeStored and freqStored tell whether timeRange and startFreq hold the form's values after
    // Accept, so they show how far the checks got. The order is time, start, stop, stop against
    // start, RBW, min, max, then min against max. In "stop" and "reversed", startFreq is not
    // stored although its text is valid. The frequencies are kept only once every frequency check
    // passes. Under auto time the text is not read, so "abc" passes. Stop equal to start is
    // accepted, and "-1e39" is refused because it lies beyond float.
    struct Case {
        const char* name;
        void (*edit)(CWPlotSpgmDlgForm&);
        std::string message;
        bool timeStored;
        bool freqStored;
    } cases[] = {
        { "time", [](CWPlotSpgmDlgForm& f) { f.timeRangeText = "abc"; }, std::string("Invalid time range.") + enter, false, false },
        { "auto time, unreadable", [](CWPlotSpgmDlgForm& f) { f.timeRangeAuto = true; f.timeRangeText = "abc"; }, "",
            false, true },
        { "start", [](CWPlotSpgmDlgForm& f) { f.startFreqText = ""; }, std::string("Invalid start frequency.") + enter, true, false },
        { "stop", [](CWPlotSpgmDlgForm& f) { f.stopFreqText = "-"; }, std::string("Invalid stop frequency.") + enter, true, false },
        { "reversed", [](CWPlotSpgmDlgForm& f) { f.stopFreqText = "0.5"; },
            std::string("Stop frequency is less than start frequency.") + reEnter, true, false },
        { "equal", [](CWPlotSpgmDlgForm& f) { f.stopFreqText = "1"; }, "", true, true },
        // Numbers that are not finite are refused like unreadable ones.
        { "time inf", [](CWPlotSpgmDlgForm& f) { f.timeRangeText = "inf"; }, std::string("Invalid time range.") + enter, false,
            false },
        { "start -inf", [](CWPlotSpgmDlgForm& f) { f.startFreqText = "-1e999"; },
            std::string("Invalid start frequency.") + enter, true, false },
        { "stop +inf", [](CWPlotSpgmDlgForm& f) { f.stopFreqText = "+inf"; }, std::string("Invalid stop frequency.") + enter,
            true, false },
        { "rbw nan", [](CWPlotSpgmDlgForm& f) { f.rbwText = "nan"; }, std::string("Invalid resolution bandwidth.") + enter, true,
            true },
        { "min beyond float", [](CWPlotSpgmDlgForm& f) { f.minPowerText = "-1e39"; },
            std::string("Invalid minimum power value.") + enter, true, true },
        { "rbw", [](CWPlotSpgmDlgForm& f) { f.rbwText = "x5"; }, std::string("Invalid resolution bandwidth.") + enter, true, true },
        { "min", [](CWPlotSpgmDlgForm& f) { f.minPowerText = "low"; }, std::string("Invalid minimum power value.") + enter, true,
            true },
        { "max", [](CWPlotSpgmDlgForm& f) { f.maxPowerText = ""; }, std::string("Invalid maximum power value.") + enter, true,
            true },
        { "min at max", [](CWPlotSpgmDlgForm& f) { f.minPowerText = "-10"; },
            std::string("Minimum power must be less than maximum power.") + reEnter, true, true },
        { "min above max", [](CWPlotSpgmDlgForm& f) { f.minPowerText = "0"; },
            std::string("Minimum power must be less than maximum power.") + reEnter, true, true },
    };
    // Every case starts from a fresh record, so a value not stored shows as the record's default.
    for (const Case& c : cases) {
        CWPlotSpgmDlgForm form = ManualForm();
        c.edit(form);
        CWPlotSpgmDlgRecord record;
        EXPECT_EQ(record.Accept(form), c.message) << c.name;
        EXPECT_EQ(record.timeRange == 2e-3, c.timeStored) << c.name;
        EXPECT_EQ(record.startFreq == 1e6, c.freqStored) << c.name;
        // On any refusal, powerMin keeps its default of -100 and colorMapType its default of 0.
        // Even a refusal of the max power alone stores no min. This follows from the assertions
        // here, which hold for every refused case.
        if (!c.message.empty()) { // the powers and colours come last
            EXPECT_EQ(record.powerMin, -100.0f) << c.name;
            EXPECT_EQ(record.colorMapType, 0) << c.name;
        }
    }
}

// DSPWindowSelection maps a window shape to its list position. DSPWINDOW_HANN maps to 2, the same
// position as DSPWINDOW_GAUSSIAN_70DB.
TEST(CWPlotSpgmDlgRecordTest, WindowListAndColours)
{
    const std::pair<int, int> shapes[] = { { DSPWINDOW_RECTANGULAR, 0 }, { DSPWINDOW_GAUSSIAN_50DB, 1 },
        { DSPWINDOW_GAUSSIAN_70DB, 2 }, { DSPWINDOW_GAUSSIAN_100DB, 3 }, { DSPWINDOW_HANN, 2 } };
    for (auto [shape, selection] : shapes)
        EXPECT_EQ(CWPlotSpgmDlgRecord::DSPWindowSelection(shape), selection) << shape;

    CWPlotSpgmDlgForm form = ManualForm();
    form.dspWindowSelection = -1; // none: the shape stays
    form.colorsSelection = 0;
    CWPlotSpgmDlgRecord record;
    record.dspWindow = DSPWINDOW_GAUSSIAN_50DB;
    record.colorMapType = 1;
    EXPECT_EQ(record.Accept(form), "");
    EXPECT_EQ(record.dspWindow, DSPWINDOW_GAUSSIAN_50DB);
    EXPECT_EQ(record.colorMapType, 0);
}

// FromDialog ignores moves below a tolerance, and each case lies on one side of it. Time moves by
// 0.1 ns and 10 ns, frequency by 0.5 Hz and 2 Hz, power by 0.005 dB and 0.02 dB. A colour change
// sets only change.colorMap, not change.settings.
TEST(CWPlotSpgmDlgRecordTest, SettingsTakeBackWhatMoved)
{
    struct Case {
        const char* name;
        void (*edit)(CWPlotSpgmDlgRecord&);
        bool changed;
        bool colorMap;
    } cases[] = {
        { "nothing", [](CWPlotSpgmDlgRecord&) {}, false, false },
        { "time by 0.1 ns", [](CWPlotSpgmDlgRecord& r) { r.timeRange += 1e-10; }, false, false },
        { "time by 10 ns", [](CWPlotSpgmDlgRecord& r) { r.timeRange += 1e-8; }, true, false },
        { "auto time", [](CWPlotSpgmDlgRecord& r) { r.autoTimeRange = true; }, true, false },
        { "start by 0.5 Hz", [](CWPlotSpgmDlgRecord& r) { r.startFreq += 0.5; }, false, false },
        { "stop by 2 Hz", [](CWPlotSpgmDlgRecord& r) { r.stopFreq += 2; }, true, false },
        { "rbw by 2 Hz", [](CWPlotSpgmDlgRecord& r) { r.rbw += 2; }, true, false },
        { "shape", [](CWPlotSpgmDlgRecord& r) { r.dspWindow = DSPWINDOW_RECTANGULAR; }, true, false },
        { "min by 0.005 dB", [](CWPlotSpgmDlgRecord& r) { r.powerMin += 0.005f; }, false, false },
        { "max by 0.02 dB", [](CWPlotSpgmDlgRecord& r) { r.powerMax += 0.02f; }, true, false },
        { "colours", [](CWPlotSpgmDlgRecord& r) { r.colorMapType = 1; }, false, true },
    };
    for (const Case& c : cases) {
        CWPlotSpgmSettings settings;
        settings.autoTimeRange = settings.autoFreq = settings.autoRBW = false;
        CWPlotSpgmDlgRecord record = settings.ToDialog();
        c.edit(record);
        const CWSpgmDialogChange change = settings.FromDialog(record);
        EXPECT_EQ(change.settings, c.changed) << c.name;
        EXPECT_EQ(change.colorMap, c.colorMap) << c.name;
        // When a change is reported, the whole record is taken, so ToDialog gives back exactly
        // what was edited. Moves under the tolerance are not checked here.
        if (c.changed || c.colorMap) { // what counts as a change is taken
            EXPECT_EQ(settings.ToDialog(), record) << c.name;
        }
    }

    // Under automatic time the dialog's time range is not taken.
    CWPlotSpgmSettings settings;
    CWPlotSpgmDlgRecord record = settings.ToDialog();
    record.timeRange = 1.0;
    // With the default settings a time range of 1 s is not a change, and the stored 1 ms stays.
    EXPECT_FALSE(settings.FromDialog(record).settings);
    EXPECT_EQ(settings.timeRange, 0.001);
}
