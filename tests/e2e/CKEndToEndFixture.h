#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QRect>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "app/CWRovanEngine.h"
#include "app/CWRovanEngineParams.h"
#include "app/CWRovanEngineThread.h"
#include "app/gui/CWRovanSheetView.h"
#include "app/gui/tests/CKAppFixture.h"
#include "core/CKCArrayTD.h"
#include "core/CKUtf8.h"
#include "core/gui/CWTextStatusBar.h"
#include "instrument/CKInstrADI.h"
#include "iqfiles/CKIQBinFile.h"
#include "plotting/gui/CWPlotHost.h"
#include "tests/emulator/CKIIOEmulator.h"

// How a failed wait shows the Qt values it read.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* out)
{
    *out << rect.x() << "," << rect.y() << " " << rect.width() << "x" << rect.height();
}

// For a state that reaches the GUI by a posted message (a status pane, a
// window's geometry, a plot's frame, a screen grab, a counter): reads it
// again, processing events, until it matches wanted (a value or a matcher)
// or limit has passed. The failure names the last value read.
template <class Read, class Wanted>
testing::AssertionResult Eventually(Read read, const Wanted& wanted,
    std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    using Value = std::decay_t<std::invoke_result_t<Read&>>;
    const testing::Matcher<const Value&> matcher = testing::SafeMatcherCast<const Value&>(wanted);
    std::optional<Value> last;
    if (PumpUntil([&] {
            last = read();
            return matcher.Matches(*last);
        }, limit))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "still " << testing::PrintToString(*last) << " after " << limit.count()
                                       << " ms, wanted: " << testing::DescribeMatcher<const Value&>(matcher);
}

// The whole program in this process, as its users meet it: the real
// managers, engine and user-interface manager, the main window on the
// current Qt platform, the board emulator on a loopback address of the
// test's own (port 30431, the only one the program dials), a temporary user
// folder and working folder (whose Baseband/ holds the filter file), short
// pauses, the Save and Recall Settings dialogs scripted and every error
// recorded. The test thread is the GUI thread: it pumps events until a
// deadline, and waiting requests to workers run on a task of their own.
class CKEndToEndFixture : public testing::Test
{
protected:
    static constexpr int kRateCode = 1;        // 2 Msps
    static constexpr int kBlock = 4096;        // receive samples per cycle
    static constexpr int kToneSamples = 1000;
    static constexpr double kToneCycles = 50;  // whole cycles over the file: a clean spectral line

    CKEndToEndFixture();
    ~CKEndToEndFixture() override;

    // Starts the emulator on a free 127.x.y.z picked at random, so that tests
    // running in parallel, in this run or in another on the machine, never
    // share an address (the program dials port 30431 only).
    void StartEmulatorOnOwnAddress();

    std::filesystem::path UserFolder() const { return config.Path() / "Velcor Systems" / "Velcor Halvery"; }
    std::filesystem::path StartupFile() const { return UserFolder() / "Velcor Halvery Startup Settings.config"; }
    std::filesystem::path ToneFile() const { return work.Path() / "tone.iqbin"; }

    // The start-up file: FMCOMMS3 over the network at the emulator, 2 Msps,
    // kBlock samples, the tone on transmitter 0, receiver 0 on, plot set 1's
    // time-domain and spectrum windows shown; extra lines are appended.
    std::string MainScenarioSettings(int block = kBlock) const;
    // Presses Start and waits until the tone is on air and receive blocks
    // have come in; false at once when an error is recorded.
    bool StartAndWaitForBlocks();
    // The same after action (which ends with a Start, or leads to one).
    bool WaitForBlocksAfter(const std::function<void()>& action);
    void WriteStartupFile(const std::string& lines);

    // Creates the application and waits until every thread has started and
    // is ready and the start-up recall is over.
    void StartProgram();
    // Creates the application only: its threads start as events are processed.
    void Launch();
    // The engine's run state, asked from a task (the GUI thread never waits
    // on a worker) while events are pumped.
    int EngineState();
    bool WaitEngineState(int wanted, std::chrono::milliseconds limit = std::chrono::seconds(10));
    QString Pane(int pane) { return app->MainWindow()->StatusBar()->GetPaneText(pane); }
    // File > Recall Settings... of file, answered in the scripted dialog;
    // waits until its settings chain has run to the end.
    void RecallSettingsFile(const std::filesystem::path& file);
    // Closes the main window as the user does (which hides it at once),
    // waits for the shutdown's quits and pauses, then ends every thread;
    // returns how many did not end within limit each.
    int Exit(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // The tone file's samples, and the integers the board must be sent for
    // them: normalised to a peak of one, 2 dB below full scale, truncated.
    const CKCArrayTD& Tone() const { return *tone; }
    std::vector<int16_t> ExpectedTransmit() const;
    static std::vector<int16_t> Int16s(const std::string& bytes);
    void ExpectNoErrors();
    // Whether an error with this message has been recorded.
    bool ErrorRecorded(const std::string& message) const;
    // The plot window of this kind and set (1-based) in the main window's
    // plot area, and how many frames it has shown so far.
    CWPlotHost& PlotView(CWRovanPlotKind kind, int plotSet) const;
    int FramesShown(CWRovanPlotKind kind, int plotSet) const;
    // The device sheet of this caption, shown as the user shows it: from its
    // command of the Instrument menu. Null when it does not appear in time.
    CWRovanSheetView* OpenSheet(int menuId, const char* caption);
    // Chooses the item of this text from the plot window's context menu, as
    // the user does with the right mouse button over its plot area.
    void ChooseFromContextMenu(CWRovanPlotKind kind, int plotSet, const QString& item);

    // Two minutes, plus the length of a measured run (VH_E2E_SECONDS).
    static int WatchdogSeconds()
    {
        const char* run = std::getenv("VH_E2E_SECONDS");
        return 120 + (run ? std::atoi(run) : 0);
    }

    CKWatchdog watchdog { WatchdogSeconds() };
    CKTempDir config;
    CKTempDir work;
    std::filesystem::path previousFolder;
    CKRecordingPresenter presenter;
    CKIIOEmulator emulator;
    std::string address;
    std::unique_ptr<CKCArrayTD> tone;
    // Errors recorded when shutdown began (the program sends later ones to
    // the standard error stream instead of dialogs).
    size_t errorsAtShutdown = 0;
    std::shared_ptr<CKScriptedFileChooser> chooser = std::make_shared<CKScriptedFileChooser>();
    CWRovanThreadFactory factory = CWRovanThreadFactory::Program();
    std::unique_ptr<CWRovanApp> app;
};
