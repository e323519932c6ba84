/*
 * Runs the five plot-window kinds each on its own CWUIPlotThread, over a recording view that
 * counts frames and a recording presenter that gathers errors. The thread tests cover dropped and
 * drawn blocks, the clear and the refused get, and how long a shared block stays held. Further
 * tests call windows directly, for persistence, the spectrum's own parameters and the find signal
 * window. The settings tests save one window under the prefix "PlotX2:" into a file in a temporary
 * folder and recall it into a fresh window. Some of them write the file by hand to test recall of
 * values the program would not save.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <numeric>
#include <string>

#include "core/CKAppSettings.h"
#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "plotting/CWUIPlotCorr.h"
#include "plotting/CWUIPlotCorrThread.h"
#include "plotting/CWUIPlotIQ.h"
#include "plotting/CWUIPlotIQThread.h"
#include "plotting/CWUIPlotParams.h"
#include "plotting/CWUIPlotPersSpec.h"
#include "plotting/CWUIPlotPersSpecThread.h"
#include "plotting/CWUIPlotSpectrum.h"
#include "plotting/CWUIPlotSpectrumThread.h"
#include "plotting/CWUIPlotSpgm.h"
#include "plotting/CWUIPlotSpgmThread.h"
#include "plotting/testsupport/CKQuarterBandTone.h"
#include "plotting/testsupport/CKRecordingPlotView.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// ---- the five threads ----

struct Kind {
    // Used only in SCOPED_TRACE, to tell which kind failed.
    const char* name;
    // Builds the kind's thread over the given view, before Start is called.
    std::function<std::unique_ptr<CWUIPlotThread>(std::shared_ptr<IPlotView>)> make;
    // Parameter id of the input block; the spectrum kind uses its own SPECTRUM_PARAM ids where the
    // others use PLOT_PARAM ids.
    int inputId;
    int visibleId;
    // The call stack of a refused get must begin with this name followed by "::GetParam".
    const char* windowClass;
};

template <class Thread>
std::function<std::unique_ptr<CWUIPlotThread>(std::shared_ptr<IPlotView>)> Maker(const wchar_t* title)
{
    // The title pointer is captured as it is, so it must outlive the returned function; string
    // literals do.
    return [title](std::shared_ptr<IPlotView> view) { return std::make_unique<Thread>(title, std::move(view)); };
}

const Kind kKinds[] {
    { "time domain", Maker<CWUIPlotIQThread>(L"Time Domain 1"), PLOT_PARAM_INPUT_DATA, PLOT_PARAM_VISIBLE,
        "CWUIPlotIQ" },
    { "persistence", Maker<CWUIPlotPersSpecThread>(L"Persistence Spectrum 1"), PLOT_PARAM_INPUT_DATA,
        PLOT_PARAM_VISIBLE, "CWUIPlotPersSpec" },
    { "spectrogram", Maker<CWUIPlotSpgmThread>(L"Spectrogram 1"), PLOT_PARAM_INPUT_DATA, PLOT_PARAM_VISIBLE,
        "CWUIPlotSpgm" },
    { "spectrum", Maker<CWUIPlotSpectrumThread>(L"Spectrum 1"), SPECTRUM_PARAM_INPUT_DATA, SPECTRUM_PARAM_VISIBLE,
        "CWUIPlotSpectrum" },
    { "find signal", Maker<CWUIPlotCorrThread>(L"Find Signal 1"), PLOT_PARAM_INPUT_DATA, PLOT_PARAM_VISIBLE,
        "CWUIPlotCorr" },
};

// Each kind on its own thread: a hidden window drops blocks, a visible one
// draws them after answering, the clear renders the emptied plot, and a get
// of the input data is refused by the window class.
TEST(PlotThreadKinds, BlocksFramesClearAndRefusals)
{
    // Stops the run if a thread hangs, e.g. on a Join that never returns.
    CKWatchdog watchdog;
    // Gathers the errors the windows report; the test expects none at its end.
    CKRecordingPresenter presenter;
    const auto block = QuarterBandToneBlock();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = std::make_shared<CKRecordingPlotView>();
        std::unique_ptr<CWUIPlotThread> thread = kind.make(view);
        ASSERT_TRUE(thread->Start());
        bool visible = true;
        // The frame-count checks after each GetParam rely on it being answered after the messages
        // sent before it.
        thread->GetParam(kind.visibleId, visible);
        // A new window starts hidden.
        EXPECT_FALSE(visible);
        const int first = view->FrameCount();
        EXPECT_GE(first, 1);  // the window's first frame

        // Sent while the window is hidden, so the frame count must stay at first.
        thread->SetParam(kind.inputId, 0, block.get());
        thread->GetParam(kind.visibleId, visible);
        EXPECT_EQ(view->FrameCount(), first);

        thread->SetParam(kind.visibleId, true);
        thread->GetParam(kind.visibleId, visible);
        EXPECT_TRUE(visible);
        // Read after showing, so any frame drawn by the show itself is not counted as the block's
        // frame.
        const int shown = view->FrameCount();
        thread->SetParam(kind.inputId, 0, block.get());
        thread->GetParam(kind.visibleId, visible);
        const int drawn = view->FrameCount();
        EXPECT_GT(drawn, shown);

        // The clear must add exactly one frame, the emptied plot.
        thread->PutMessage(TQMSG_PLOT_CLEAR);
        thread->GetParam(kind.visibleId, visible);
        EXPECT_EQ(view->FrameCount(), drawn + 1);

        try {
            // Getting the input data is refused with a CKError; the ADD_FAILURE line is reached
            // only if nothing is thrown.
            thread->GetParam(kind.inputId, visible);
            ADD_FAILURE() << "not refused";
        } catch (const CKError& e) {
            EXPECT_EQ(e.GetMessageUTF8(), "Unknown parameter type.");
            // rfind with position 0 matches only at the start, so this checks that the call stack
            // begins with the window class's GetParam.
            EXPECT_EQ(e.GetCallStack().rfind(std::string(kind.windowClass) + "::GetParam\n", 0), 0u);
        }
        thread->PutMessage(TQMSG_QUIT);
        ASSERT_TRUE(thread->Join(10s));
        // After quitting, the last call the view recorded must be Dispose.
        EXPECT_TRUE(view->LastCall("Dispose"));
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

// A shared block is kept, not copied: each visible window holds a reference
// to the very block it was given until the next one replaces it, and draws
// it; a hidden window keeps none.
TEST(PlotThreadKinds, AVisibleWindowKeepsTheSharedBlockItself)
{
    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    const std::shared_ptr<const CKCArrayTD> first = QuarterBandToneBlock();
    const std::shared_ptr<const CKCArrayTD> second = QuarterBandToneBlock();
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        auto view = std::make_shared<CKRecordingPlotView>();
        std::unique_ptr<CWUIPlotThread> thread = kind.make(view);
        ASSERT_TRUE(thread->Start());
        thread->SetParam(kind.inputId, 0, first);
        // The test's own pointer is the only owner left, so a hidden window kept no reference.
        EXPECT_EQ(first.use_count(), 1) << "hidden: dropped";

        thread->SetParam(kind.visibleId, true);
        const int shown = view->FrameCount();
        thread->SetParam(kind.inputId, 0, first);
        // The second owner is the visible window, which holds the block itself and not a copy.
        EXPECT_EQ(first.use_count(), 2);
        thread->SetParam(kind.inputId, 0, second);
        bool visible = false;
        thread->GetParam(kind.visibleId, visible);
        // Handing over the second block releases the first, so the window holds only one block at
        // a time.
        EXPECT_EQ(first.use_count(), 1);
        EXPECT_EQ(second.use_count(), 2);
        EXPECT_GT(view->FrameCount(), shown);
        thread->PutMessage(TQMSG_QUIT);
        ASSERT_TRUE(thread->Join(10s));
        // After Join the window has released the second block as well.
        EXPECT_EQ(second.use_count(), 1);
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST(PlotThreadKinds, ShowingAPersistencePlotAgainAddsItsBlockOnceMore)
{
    CKRecordingPresenter presenter;
    // This window is used directly, with no thread, and DoWork is called by hand.
    CWUIPlotPersSpec window;
    window.Create(nullptr, { 150, 150, 550, 550 });
    // With persistence type 0 nothing fades, so each added spectrum only adds to the bitmap's
    // total.
    window.settings.persistenceType = 0;  // infinite: every spectrum adds
    const auto block = QuarterBandToneBlock();
    CWGetSetData show(PLOT_PARAM_VISIBLE, 0);
    show.boolValue = true;
    CWGetSetData input(PLOT_PARAM_INPUT_DATA, 0);
    input.pointerValue = block.get();
    // Sums the persistence bitmap, a measure of how many spectra were added.
    const auto total = [&] {
        const std::vector<float>& p = window.GetModel().GetBitmap().GetPersistence();
        return std::accumulate(p.begin(), p.end(), 0.0);
    };
    ASSERT_TRUE(window.SetParam(show));
    ASSERT_TRUE(window.SetParam(input));
    window.DoWork();
    const double once = total();
    ASSERT_GT(once, 0.0);
    // The window is already visible; showing it again must add its block once more.
    ASSERT_TRUE(window.SetParam(show));
    window.DoWork();
    // A second addition makes the total about twice once; 1.5 leaves a margin and still fails if
    // nothing was added.
    EXPECT_GT(total(), 1.5 * once);
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST(PlotThreadKinds, OwnParametersOfTheSpectrumAndFindSignalWindows)
{
    CWUIPlotSpectrum spectrum(L"Spectrum 1");
    CWGetSetData span(SPECTRUM_PARAM_SPAN, 0);
    // A span of 2e6 is centred on zero: start -1e6, stop 1e6.
    span.doubleValue = 2e6;
    spectrum.SetParam(span);
    EXPECT_EQ(spectrum.avgSpectrum->GetStartFreq(), -1e6);
    EXPECT_EQ(spectrum.avgSpectrum->GetStopFreq(), 1e6);
    CWGetSetData autoLimits(SPECTRUM_PARAM_AUTO_FREQ_LIMITS, 0);
    autoLimits.boolValue = false;
    spectrum.SetParam(autoLimits);
    EXPECT_FALSE(spectrum.avgSpectrum->GetAutoFreqLimits());
    CWGetSetData keep(SPECTRUM_PARAM_KEEP_VISIBLE, 0);
    keep.boolValue = true;
    spectrum.SetParam(keep);
    CWGetSetData getKeep(SPECTRUM_PARAM_KEEP_VISIBLE, 0);
    spectrum.GetParam(getKeep);
    // The get answers with a bool-typed value holding the stored switch.
    EXPECT_EQ(getKeep.valueType, GSD_TYPE_BOOL);
    EXPECT_TRUE(getKeep.boolValue);

    auto view = std::make_shared<CKRecordingPlotView>();
    CWUIPlotCorr corr;
    corr.Create(view, { 150, 150, 550, 550 });
    const auto block = QuarterBandToneBlock();
    // The block is given through SetData, not through a parameter.
    corr.SetData(block.get());
    CWGetSetData centre(CORR_PARAM_SHOW_CENTER_FREQ, 0);
    centre.boolValue = true;
    const int frames = view->FrameCount();
    corr.SetParam(centre);
    EXPECT_TRUE(corr.showCenterFreq);
    // Showing the centre frequency also turns on the bottom-left notation.
    EXPECT_TRUE(corr.bottomLeftNotationOn);
    // The change draws exactly one frame.
    EXPECT_EQ(view->FrameCount(), frames + 1);
    corr.SetParam(centre);  // unchanged: no repaint
    EXPECT_EQ(view->FrameCount(), frames + 1);
}

// ---- settings ----

class PlotKindSettings : public testing::Test
{
protected:
    // Points the settings at a file in the temporary folder, which Saved and Recall read and
    // write.
    void SetUp() override { settings.SetFileName(dir.File("plots.txt")); }

    // Saves from under the prefix, then recalls into into.
    void RoundTrip(CWUIPlot& from, CWUIPlot& into)
    {
        // Empties the settings first, so the file holds only what this save writes.
        settings.ResetContents();
        // Both windows use the same prefix, so the recall finds the keys written by the save.
        from.SetSettingsPrefix(L"PlotX2:");
        from.SaveSettings(&settings);
        into.SetSettingsPrefix(L"PlotX2:");
        into.RecallSettings(&settings);
    }
    void Recall(CWUIPlot& into, const std::string& lines)
    {
        // Writes the file by hand, header line first, with each line ending in CRLF as the saved
        // file does.
        CKTempDir::WriteBytes(dir.File("plots.txt"), "Settings File v1\r\n" + lines);
        into.SetSettingsPrefix(L"PlotX2:");
        into.RecallSettings(&settings);
    }
    std::string Saved() const { return CKTempDir::ReadBytes(dir.File("plots.txt")); }

    CKTempDir dir;
    CKAppSettings settings;
};

TEST_F(PlotKindSettings, TimeDomainAndFindSignalRoundTrip)
{
    CWUIPlotIQ iq;
    iq.SetVisible(true);
    iq.SetWindowRect({ 10, 20, 330, 170 });
    iq.xMin = -2e-3;
    iq.xMax = 5e-3;
    iq.autoScaleX = false;
    iq.yMin = -90;
    iq.yMax = 10;
    iq.autoScaleY = false;
    // Type 4 must come back, so 4 is a valid plot type.
    iq.SetPlotType(4);
    CWUIPlotIQ iqBack;
    RoundTrip(iq, iqBack);
    EXPECT_TRUE(iqBack.IsVisible());
    EXPECT_EQ(iqBack.GetWindowRect(), (CKRect { 10, 20, 330, 170 }));
    EXPECT_FLOAT_EQ(iqBack.xMin, -2e-3);
    EXPECT_FLOAT_EQ(iqBack.xMax, 5e-3);
    EXPECT_FALSE(iqBack.autoScaleX);
    EXPECT_EQ(iqBack.yMin, -90);
    EXPECT_EQ(iqBack.yMax, 10);
    EXPECT_FALSE(iqBack.autoScaleY);
    EXPECT_EQ(iqBack.GetPlotType(), 4);
    // Values are written in exponent form with six decimals, followed by CRLF.
    EXPECT_NE(Saved().find("PlotX2:Xscale min value = -2.000000e-03\r\n"), std::string::npos) << Saved();

    CWUIPlotCorr corr;
    corr.SetDisplayType(2);
    corr.autoScaleY = true;
    CWUIPlotCorr corrBack;
    // It starts with the opposite of the saved value, so the check below shows it was recalled.
    corrBack.autoScaleY = false;
    RoundTrip(corr, corrBack);
    EXPECT_EQ(corrBack.GetDisplayType(), 2);
    EXPECT_TRUE(corrBack.autoScaleY);
}

TEST_F(PlotKindSettings, APlotTypeOutOfRangeIsIgnored)
{
    // Each of these leaves the type at 3, so the recall drops them instead of storing them.
    for (const char* type : { "-1", "6", "99" }) {
        CWUIPlotIQ iq;
        iq.SetPlotType(3);
        Recall(iq, std::string("PlotX2:Plot type = ") + type + "\r\n");
        EXPECT_EQ(iq.GetPlotType(), 3) << type;
    }
    CWUIPlotCorr corr;
    corr.SetDisplayType(1);
    // For the find signal window 3 is refused while 0 is taken below.
    Recall(corr, "PlotX2:Plot type = 3\r\n");
    EXPECT_EQ(corr.GetDisplayType(), 1);
    Recall(corr, "PlotX2:Plot type = 0\r\n");
    EXPECT_EQ(corr.GetDisplayType(), 0);
}

TEST_F(PlotKindSettings, SpectrogramAndPersistenceRoundTrip)
{
    CWUIPlotSpgm spgm;
    spgm.settings.powerScaleMin = -120;
    spgm.settings.powerScaleMax = -10;
    spgm.settings.autoTimeRange = false;
    spgm.settings.timeRange = 2.5e-4;
    spgm.settings.autoFreq = false;
    spgm.settings.startFreq = -3e6;
    spgm.settings.stopFreq = 2e6;
    spgm.settings.autoRBW = false;
    spgm.settings.rbw = 25e3;
    spgm.settings.dspWindow = 3;
    CWUIPlotSpgm spgmBack;
    RoundTrip(spgm, spgmBack);
    const CWPlotSpgmSettings& s = spgmBack.settings;
    EXPECT_EQ(s.powerScaleMin, -120);
    EXPECT_EQ(s.powerScaleMax, -10);
    EXPECT_FALSE(s.autoTimeRange);
    EXPECT_DOUBLE_EQ(s.timeRange, 2.5e-4);
    EXPECT_FALSE(s.autoFreq);
    EXPECT_EQ(s.startFreq, -3e6);
    EXPECT_EQ(s.stopFreq, 2e6);
    EXPECT_FALSE(s.autoRBW);
    EXPECT_EQ(s.rbw, 25e3);
    EXPECT_EQ(s.dspWindow, 3);

    CWUIPlotPersSpec pers;
    pers.settings.powerScaleMin = -110;
    pers.settings.powerScaleMax = -20;
    pers.settings.autoFreq = false;
    pers.settings.startFreq = -4e6;
    pers.settings.stopFreq = 4e6;
    pers.settings.autoRBW = false;
    pers.settings.rbw = 5e4;
    pers.settings.persistenceType = 3;
    pers.settings.overlaySpectrum = false;
    pers.settings.numSpectra = 32;
    CWUIPlotPersSpec persBack;
    RoundTrip(pers, persBack);
    const CWPlotPersSpecSettings& p = persBack.settings;
    EXPECT_EQ(p.powerScaleMin, -110);
    EXPECT_EQ(p.powerScaleMax, -20);
    EXPECT_FALSE(p.autoFreq);
    EXPECT_EQ(p.startFreq, -4e6);
    EXPECT_EQ(p.stopFreq, 4e6);
    EXPECT_FALSE(p.autoRBW);
    EXPECT_EQ(p.rbw, 5e4);
    EXPECT_EQ(p.persistenceType, 3);
    EXPECT_FALSE(p.overlaySpectrum);
    EXPECT_EQ(p.numSpectra, 32);
    // The grid, colours and toolbar are not saved.
    EXPECT_EQ(Saved().find("Grid"), std::string::npos);
}

TEST_F(PlotKindSettings, SpectrumRoundTripWithACPR)
{
    CWUIPlotSpectrum spectrum(L"Spectrum 2");
    spectrum.avgSpectrum->SetAutoNumFreqs(true);
    spectrum.avgSpectrum->SetNumFreqs(801);
    spectrum.avgSpectrum->SetAutoFreqLimits(false);
    spectrum.avgSpectrum->SetFreqLimits(-3e6, 3e6);
    spectrum.avgSpectrum->SetAutoRBW(false);
    spectrum.avgSpectrum->SetRBW(30e3);
    spectrum.avgSpectrum->SetAutoNumAvgs(false);
    spectrum.avgSpectrum->SetNumAvgs(20);
    spectrum.yMin = -120;
    spectrum.yMax = 0;
    // With ACPR on, the power-in-band measurement must come back off.
    spectrum.acprOn = true;
    CKACPRMeasBands& bands = *spectrum.acprBands;
    bands.centerOffset = 1e5;
    bands.centerBW = 2e6;
    bands.adjOffset = 2.5e6;
    bands.adjBW = 2e6;
    bands.adj2On = true;
    bands.adj2Offset = 5e6;
    bands.adj2BW = 3e6;
    bands.extraOn = false;
    // The extra band is off, so its offset is not written and the recalled window keeps the
    // default.
    bands.extraOffset = 7e6;  // not saved: the extra band is off
    bands.relative = false;
    bands.avgOn = true;
    bands.numAvgs = 8;
    CWUIPlotSpectrum back(L"Spectrum 2");
    RoundTrip(spectrum, back);
    EXPECT_TRUE(back.avgSpectrum->GetAutoNumFreqs());
    EXPECT_EQ(back.avgSpectrum->GetNumFreqs(), 801);
    EXPECT_FALSE(back.avgSpectrum->GetAutoFreqLimits());
    EXPECT_EQ(back.avgSpectrum->GetStartFreq(), -3e6);
    EXPECT_EQ(back.avgSpectrum->GetStopFreq(), 3e6);
    EXPECT_FALSE(back.avgSpectrum->GetAutoRBW());
    EXPECT_EQ(back.avgSpectrum->GetRBW(), 30e3);
    EXPECT_FALSE(back.avgSpectrum->GetAutoNumAvgs());
    EXPECT_EQ(back.avgSpectrum->GetNumAvgs(), 20);
    EXPECT_EQ(back.yMin, -120);
    EXPECT_EQ(back.yMax, 0);
    ASSERT_TRUE(back.acprOn);
    EXPECT_FALSE(back.pibOn);
    // With a measurement on, the bottom margin is set to the measurement margin.
    EXPECT_EQ(back.bottomMargin, CWPlotSAWndw::kMeasurementBottomMargin);
    const CKACPRMeasBands& b = *back.acprBands;
    EXPECT_EQ(b.centerOffset, 1e5);
    EXPECT_EQ(b.centerBW, 2e6);
    EXPECT_EQ(b.adjOffset, 2.5e6);
    EXPECT_EQ(b.adjBW, 2e6);
    EXPECT_TRUE(b.adj2On);
    EXPECT_EQ(b.adj2Offset, 5e6);
    EXPECT_EQ(b.adj2BW, 3e6);
    EXPECT_FALSE(b.extraOn);
    EXPECT_EQ(b.extraOffset, CKACPRMeasBands().extraOffset);
    EXPECT_FALSE(b.relative);
    EXPECT_TRUE(b.avgOn);
    EXPECT_EQ(b.numAvgs, 8);
    const std::string text = Saved();
    // The power-in-band switch is written as off, and none of its bands are written.
    EXPECT_NE(text.find("PlotX2:PiB on = 0\r\n"), std::string::npos);
    EXPECT_EQ(text.find("PiB num bands"), std::string::npos);
    EXPECT_EQ(text.find("ACPR extra offset"), std::string::npos);

    // Switched off again by a later file: only its switch is written.
    back.acprOn = false;
    // The original window now receives settings that turn ACPR off.
    RoundTrip(back, spectrum);
    EXPECT_FALSE(spectrum.acprOn);
    // With no measurement on, the bottom margin goes back to -1.
    EXPECT_EQ(spectrum.bottomMargin, -1);
    // With ACPR off, none of its bands are written.
    EXPECT_EQ(Saved().find("ACPR center"), std::string::npos);
}

TEST_F(PlotKindSettings, SpectrumRoundTripWithPowerInBand)
{
    CWUIPlotSpectrum spectrum(L"Spectrum 2");
    spectrum.pibOn = true;
    spectrum.pibBands->SetSize(2);
    CKPiBMeasBand first;
    first.on = true;
    first.offset = -1e6;
    first.bandwidth = 5e5;
    first.avgOn = true;
    first.numAvgs = 4;
    CKPiBMeasBand second;
    second.on = true;
    second.offset = 2e6;
    second.bandwidth = 1e5;
    spectrum.pibBands->SetItem(0, &first);
    spectrum.pibBands->SetItem(1, &second);
    CWUIPlotSpectrum back(L"Spectrum 2");
    RoundTrip(spectrum, back);
    ASSERT_TRUE(back.pibOn);
    ASSERT_EQ(back.pibBands->GetSize(), 2);
    const CKPiBMeasBand& b0 = *back.pibBands->GetItem(0);
    const CKPiBMeasBand& b1 = *back.pibBands->GetItem(1);
    EXPECT_TRUE(b0.on);
    EXPECT_EQ(b0.offset, -1e6);
    EXPECT_EQ(b0.bandwidth, 5e5);
    EXPECT_TRUE(b0.avgOn);
    EXPECT_EQ(b0.numAvgs, 4);
    EXPECT_TRUE(b1.on);
    EXPECT_EQ(b1.offset, 2e6);
    EXPECT_EQ(b1.bandwidth, 1e5);
    // The second band never had averaging turned on, and it comes back off.
    EXPECT_FALSE(b1.avgOn);
    // The ACPR switch is written as off.
    EXPECT_NE(Saved().find("PlotX2:ACPR on = 0\r\n"), std::string::npos);
}

// The measurements' switches and bands as recalled from files that the
// program does not write itself.
TEST_F(PlotKindSettings, SpectrumMeasurementRecallEdgeCases)
{
    struct Case {
        const char* what;
        bool pibBefore;
        std::string lines;
        bool acpr;
        bool pib;
    };
    // When ACPR and power-in-band are both on, ACPR is kept and power-in-band is turned off. A
    // file that only turns ACPR on leaves power-in-band on and ACPR off if power-in-band was on
    // before. A file that says nothing about either leaves them as they were.
    const Case cases[] {
        { "both on: ACPR wins", false, "PlotX2:ACPR on = 1\r\nPlotX2:PiB on = 1\r\n", true, false },
        { "power in band on before keeps ACPR off", true, "PlotX2:ACPR on = 1\r\n", false, true },
        { "power in band switched off", true, "PlotX2:PiB on = 0\r\n", false, false },
        { "nothing about the measurements", true, "PlotX2:Num avgs = 3\r\n", false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWUIPlotSpectrum spectrum(L"Spectrum 2");
        spectrum.pibOn = c.pibBefore;
        Recall(spectrum, c.lines);
        EXPECT_EQ(spectrum.acprOn, c.acpr);
        EXPECT_EQ(spectrum.pibOn, c.pib);
    }
}

TEST_F(PlotKindSettings, PowerInBandBandsStartFromTheBandBeforeAndAlwaysNumberTwo)
{
    // Band 0 is given in full, band 1 only with its switch, and band 2 is beyond the two bands.
    const std::string bands = "PlotX2:PiB on = 1\r\n"
                              "PlotX2:PiB band0 on = 1\r\nPlotX2:PiB band0 freq = 3.000000e+05\r\n"
                              "PlotX2:PiB band0 BW = 2.000000e+05\r\nPlotX2:PiB band0 avg on = 1\r\n"
                              "PlotX2:PiB band0 avg factor = 6\r\n"
                              "PlotX2:PiB band1 on = 0\r\nPlotX2:PiB band2 on = 1\r\n";
    // Each count, whether large, zero, negative or the int maximum, still gives exactly two bands.
    for (const char* count : { "3", "0", "1", "-5", "2147483647" }) {
        SCOPED_TRACE(count);
        CWUIPlotSpectrum spectrum(L"Spectrum 2");
        Recall(spectrum, bands + "PlotX2:PiB num bands = " + count + "\r\n");
        ASSERT_TRUE(spectrum.pibOn);
        ASSERT_EQ(spectrum.pibBands->GetSize(), 2);
        const CKPiBMeasBand& b1 = *spectrum.pibBands->GetItem(1);
        EXPECT_FALSE(b1.on);
        // Band 1 takes band 0's offset, bandwidth and averaging, and only its own switch from its
        // line.
        EXPECT_EQ(b1.offset, 3e5);
        EXPECT_EQ(b1.bandwidth, 2e5);
        EXPECT_TRUE(b1.avgOn);
        EXPECT_EQ(b1.numAvgs, 6);
    }
}

} // namespace
