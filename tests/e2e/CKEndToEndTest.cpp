#include "tests/e2e/CKEndToEndFixture.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <cstring>
#include <utility>

#include <sys/wait.h>

#include "app/CWRovanThreadRegistry.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "core/IMainWindowSink.h"
#include "core/gui/CWDialogBuilder.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "resources/CKMainMenu.h"
#include "tests/support_qt/CKScriptedFileDialogs.h"

namespace {

using namespace std::chrono_literals;


const char* const kRcvrDevice = "cf-ad9361-lpc";
const char* const kXmtrDevice = "cf-ad9361-dds-core-lpc";

bool Contains(const std::vector<std::string>& lines, const std::string& wanted)
{
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
}

bool AnyStartsWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

// Where the first line starting with prefix begins in file, or -1.
int FirstKey(const std::string& file, const std::string& prefix)
{
    const size_t at = file.find("\n" + prefix);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

bool ErrorDetailsWritten(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("Error Details", 0) == 0)
            return true;
    return false;
}

// An .iqbin file as its bytes hold it: version and count, then rate, time
// and centre frequency in a 32-byte header, 1024 bytes more in version 2,
// then float32 I and Q.
struct CKSavedIQ {
    int32_t count = 0;
    double rate = 0.0;
    double centre = 0.0;
    std::vector<float> iq;
};

CKSavedIQ ReadIQBin(const std::filesystem::path& file)
{
    const std::string bytes = CKTempDir::ReadBytes(file);
    CKSavedIQ saved;
    if (bytes.size() < 32)
        return saved;
    int32_t version = 0;
    std::memcpy(&version, bytes.data(), 4);
    std::memcpy(&saved.count, bytes.data() + 4, 4);
    std::memcpy(&saved.rate, bytes.data() + 8, 8);
    std::memcpy(&saved.centre, bytes.data() + 24, 8);
    const size_t data = version == 2 ? 32 + 1024 : 32;
    if (saved.count < 0 || bytes.size() != data + 8 * static_cast<size_t>(saved.count))
        return saved;
    saved.iq.resize(2 * static_cast<size_t>(saved.count));
    std::memcpy(saved.iq.data(), bytes.data() + data, bytes.size() - data);
    return saved;
}

std::string Messages(const std::vector<CKError>& errors)
{
    std::string all;
    for (const CKError& e : errors)
        all += e.GetMessageUTF8() + "\n" + e.GetCallStack() + "\n";
    return all;
}

class CKEndToEnd : public CKEndToEndFixture
{
protected:
    // The block plot set 1's time-domain window holds, saved as the user
    // saves it (Save IQ Data... of its context menu, answered with this
    // file) and read back.
    CKSavedIQ SavedTimeDomainBlock(const std::filesystem::path& file)
    {
        CKScriptedFileDialogs dialogs;
        dialogs.Answer(file.wstring(), 1);
        ChooseFromContextMenu(CWRovanPlotKind::TimeDomain, 1, "Save IQ Data...");
        EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(file); })) << file;
        return ReadIQBin(file);
    }

    // Presses Start with the emulator frozen (it accepts connections and
    // answers nothing), and Stop after stopAfter when given; waits until the
    // run is over and returns how long it lasted from Start.
    std::chrono::steady_clock::duration RunAgainstTheFrozenBoard(std::optional<std::chrono::milliseconds> stopAfter)
    {
        const size_t errors = presenter.Errors().size();
        const auto start = std::chrono::steady_clock::now();
        app->MainWindow()->DoToolbarStart();
        if (stopAfter) {
            PumpFor(*stopAfter);
            app->MainWindow()->DoToolbarStop();
        }
        // The failed connection is shown when the attempt ends: the engine's
        // state then answers once its run is over.
        EXPECT_TRUE(PumpUntil([&] { return presenter.Errors().size() > errors; }, 30s));
        EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 30s));
        return std::chrono::steady_clock::now() - start;
    }

    // The run dialed the board once since it had been dialed `dialed` times,
    // and the user has seen `shown` errors in all, the last the instrument
    // manager's failed connection; nothing more comes a while later.
    void ExpectOneAttemptAndOneError(int dialed, size_t shown)
    {
        PumpFor(1500ms);
        EXPECT_EQ(emulator.ConnectionsAccepted(), dialed + 1);
        const std::vector<CKError> errors = presenter.Errors();
        ASSERT_EQ(errors.size(), shown) << Messages(errors);
        EXPECT_EQ(errors.back().GetMessageUTF8().rfind("Error creating IIO context.\n", 0), 0u) << Messages(errors);
        EXPECT_NE(errors.back().GetCallStack().find("CWInstrIIOPolydyneMgrThread::OnMsgInstrConnect"),
            std::string::npos) << Messages(errors);
    }
};

// Runs a script of this folder with the numpy reference's Python; its exit
// status and everything it printed.
std::pair<int, std::string> RunPython(const std::string& script, const std::vector<std::filesystem::path>& args)
{
    std::string command = std::string(VH_PYTHON) + " '" + VH_E2E_FOLDER + "/" + script + "'";
    for (const std::filesystem::path& arg : args)
        command += " '" + arg.string() + "'";
    FILE* pipe = popen(("timeout -s KILL 60 " + command + " 2>&1").c_str(), "r");
    if (!pipe)
        return { -1, "cannot run " + command };
    std::string output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, command + "\n" + output };
}

// Whether iq (interleaved I and Q) equals the interleaved integers times
// scale, read cyclically from some sample of theirs on.
bool EqualsScaledFromSomeSample(const std::vector<float>& iq, const std::vector<int16_t>& integers, double scale)
{
    for (size_t first = 0; first < integers.size(); first += 2) {
        size_t i = 0;
        while (i < iq.size() && std::fabs(iq[i] - integers[(first + i) % integers.size()] * scale) <= 1e-6)
            ++i;
        if (i == iq.size())
            return true;
    }
    return false;
}

// The main scenario: start-up file, Start, the board configured and the tone
// transmitted, blocks flowing, Stop, Save Startup Settings, Save Settings...,
// exit.
TEST_F(CKEndToEnd, StartRunStopSaveAndExit)
{
    // A cable from the transmitter to the receiver, which is tuned to
    // 2.4 GHz with 20 dB of gain.
    emulator.LoopBack(kRcvrDevice, kXmtrDevice);
    WriteStartupFile(MainScenarioSettings() + "Instr:Polydyne:Rcvr center freq = 2400000000\r\n"
        "Instr:Polydyne:0:Rcvr gain dB = 20\r\n");
    StartProgram();
    EXPECT_TRUE(Eventually([&] { return app->MainWindow()->frameGeometry(); }, QRect(30, 40, 700, 600)));

    ASSERT_TRUE(StartAndWaitForBlocks()) << Pane(2).toStdString() << "\n" << Messages(presenter.Errors());
    // The engine's texts come through the main window's queue, the
    // connection's after the instrument manager's "Transmitting".
    EXPECT_TRUE(Eventually([&] { return Pane(0); }, "FMCOMMS3"));
    EXPECT_TRUE(Eventually([&] { return Pane(1); }, QString::fromStdString("LAN:" + address)));
    EXPECT_EQ(EngineState(), ENGINE_STATE_RUN);

    // The board was configured: the filter file's text, the rate and both
    // local oscillators.
    const std::vector<std::string> writes = emulator.WriteTexts();
    EXPECT_TRUE(Contains(writes, "ad9361-phy filter_fir_config TX 3 GAIN 0 INT 4\nRX 3 GAIN -6 DEC 4\nBWTX 1000000\nBWRX 1000000\n"))
        << testing::PrintToString(writes);
    EXPECT_TRUE(AnyStartsWith(writes, "ad9361-phy in voltage0 sampling_frequency "));
    EXPECT_TRUE(AnyStartsWith(writes, "ad9361-phy out altvoltage0 frequency "));
    EXPECT_TRUE(AnyStartsWith(writes, "ad9361-phy out altvoltage1 frequency "));

    // The tone went out once as a cyclic buffer, normalised with 2 dB of back-off.
    const CKIIOBufferInfo sent = emulator.Buffer(kXmtrDevice);
    EXPECT_TRUE(sent.cyclic);
    EXPECT_EQ(sent.opens, 1);
    const std::vector<int16_t> expected = ExpectedTransmit();
    const std::vector<int16_t> written = Int16s(sent.written);
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_LE(std::abs(written[i] - expected[i]), 1) << i;

    // Blocks keep flowing, and the two plot windows shown draw them. The
    // hidden ones (receiver 1 is off too) draw nothing: their count of
    // frames keeps what they showed of their empty plots at start-up.
    const std::vector<std::pair<CWRovanPlotKind, int>> hidden { { CWRovanPlotKind::PersSpec, 1 },
        { CWRovanPlotKind::Spgm, 1 }, { CWRovanPlotKind::Find, 1 }, { CWRovanPlotKind::TimeDomain, 2 },
        { CWRovanPlotKind::Spectrum, 2 } };
    std::vector<int> hiddenSoFar;
    for (const auto& [kind, set] : hidden)
        hiddenSoFar.push_back(FramesShown(kind, set));
    const uint64_t readSoFar = emulator.Buffer(kRcvrDevice).samplesRead;
    const int timeSoFar = FramesShown(CWRovanPlotKind::TimeDomain, 1);
    const int spectrumSoFar = FramesShown(CWRovanPlotKind::Spectrum, 1);
    EXPECT_TRUE(PumpUntil([&] {
        return emulator.Buffer(kRcvrDevice).samplesRead >= readSoFar + 5 * kBlock
            && FramesShown(CWRovanPlotKind::TimeDomain, 1) >= timeSoFar + 5
            && FramesShown(CWRovanPlotKind::Spectrum, 1) >= spectrumSoFar + 5;
    }));
    for (size_t i = 0; i < hidden.size(); ++i)
        EXPECT_EQ(FramesShown(hidden[i].first, hidden[i].second), hiddenSoFar[i])
            << CKUtf8::Encode(CWRovanPlotKinds::Title(hidden[i].first, hidden[i].second));

    // Save IQ Data of the time-domain window: the block holds the board's
    // integers (the receiver hears the transmitter, from some point of its
    // cycle on) times 2^-11, the 12-bit converter's step, times full scale
    // (1 on this board) over the receiver's 20 dB of gain.
    const std::filesystem::path received = work.Path() / "received.iqbin";
    const CKSavedIQ block = SavedTimeDomainBlock(received);
    EXPECT_EQ(block.count, kBlock);
    EXPECT_EQ(block.rate, 2e6);
    EXPECT_EQ(block.centre, 2.4e9);
    ASSERT_EQ(block.iq.size(), 2u * kBlock);
    EXPECT_TRUE(EqualsScaledFromSomeSample(block.iq, written, std::ldexp(1.0, -11) * 1.0 / 10.0));

    // Save Formatted Data of the spectrum window: its peak is at the tone,
    // as numpy finds it in the tone file and in the received block.
    const std::filesystem::path trace = work.Path() / "spectrum.txt";
    CKScriptedFileDialogs dialogs;
    dialogs.Answer(trace.wstring());
    ChooseFromContextMenu(CWRovanPlotKind::Spectrum, 1, "Save Formatted Data...");
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(trace); }));
    const auto [status, report] = RunPython("tone_peak.py", { ToneFile(), received, trace });
    EXPECT_EQ(status, 0) << report;

    app->MainWindow()->DoToolbarStop();
    ASSERT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));
    EXPECT_FALSE(emulator.Buffer(kRcvrDevice).open);
    EXPECT_FALSE(emulator.Buffer(kXmtrDevice).open);
    // The panes are cleared through the main window's queue, soon after.
    for (int pane = 0; pane < 4; ++pane)
        EXPECT_TRUE(Eventually([&] { return Pane(pane); }, " ")) << pane;

    // Save Startup Settings writes every member's keys in chain order.
    std::filesystem::remove(StartupFile());
    app->MainWindow()->DoMenuFileSaveStartupSettings();
    ASSERT_TRUE(PumpUntil([&] {
        return std::filesystem::exists(StartupFile()) && !app->MainWindow()->SettingsChainRunning();
    }));
    const std::string saved = "\n" + CKTempDir::ReadBytes(StartupFile());
    const std::vector<std::string> chainOrder { "MainWindow:Rect = 40 30 640 730", "DataManager:File 0:Input file",
        "Processing:Find signal", "Xmtr:0:", "Rcvr:3:", "Instr:Polydyne:Model = 12" };
    int previous = -1;
    for (const std::string& key : chainOrder) {
        const int at = FirstKey(saved, key);
        EXPECT_GT(at, previous) << key << "\n" << saved;
        previous = std::max(previous, at);
    }

    // Save Settings... with the name "x" writes x.config.
    chooser->next = (work.Path() / "x").string();
    app->MainWindow()->ShowDialog(UIMGR_DLG_SAVE_SETTINGS);
    EXPECT_TRUE(PumpUntil([&] {
        return std::filesystem::exists(work.Path() / "x.config") && !app->MainWindow()->SettingsChainRunning();
    }));

    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(emulator.ConnectionsOpen(), 0);
    EXPECT_FALSE(ErrorDetailsWritten(work.Path()));
    ExpectNoErrors();
}

// A receiving run; on the board's sheet the user picks another sample rate
// and nothing else, and presses OK. The board is given that rate's filter
// configuration while the run goes on, and the blocks the plots show from
// then on carry the new rate.
TEST_F(CKEndToEnd, ARateChangedAloneOnTheSheetReachesTheBoardThatRuns)
{
    const std::string filter5Msps = "TX 3 GAIN 0 INT 2\nRX 3 GAIN -6 DEC 2\nBWTX 4000000\nBWRX 4000000\n";
    CKTempDir::WriteBytes(work.Path() / "Baseband" / "AD9361_5Msps.ftr", filter5Msps);
    std::string settings = MainScenarioSettings();
    const std::string xmtrOn = "Instr:Polydyne:0:Xmtr on = 1";
    settings.replace(settings.find(xmtrOn), xmtrOn.size(), "Instr:Polydyne:0:Xmtr on = 0");
    WriteStartupFile(settings);
    StartProgram();
    const auto filter = [&] { return emulator.Attr("ad9361-phy", CKIIOAttrKind::Device, "", "filter_fir_config"); };
    const auto blocksRead = [&] { return emulator.Buffer(kRcvrDevice).samplesRead / kBlock; };

    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return blocksRead() >= 3 || !presenter.Errors().empty(); }, 20s));
    ASSERT_GE(blocksRead(), 3u) << Messages(presenter.Errors());
    EXPECT_EQ(filter(), "TX 3 GAIN 0 INT 4\nRX 3 GAIN -6 DEC 4\nBWTX 1000000\nBWRX 1000000\n");

    CWRovanSheetView* sheet = OpenSheet(ID_INSTRUMENT_AD9361, "AD9361 (and PLUTO) Control");
    ASSERT_NE(sheet, nullptr);
    // The common page's sample-rate configuration list (1269) and its rate
    // read-out (1270).
    auto* config = CWDialogBuilder::Control<QComboBox>(sheet->Page(0), 1269);
    ASSERT_NE(config, nullptr);
    config->setFocus();
    QTest::keyClick(config, Qt::Key_Down);
    EXPECT_EQ(CWDialogBuilder::Control<QLineEdit>(sheet->Page(0), 1270)->text(), "5");
    QTest::mouseClick(sheet->OkButton(), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return !sheet->isVisible(); }));

    const uint64_t blocksBefore = blocksRead();
    EXPECT_TRUE(PumpUntil([&] { return filter() == filter5Msps && blocksRead() >= blocksBefore + 3; }, 10s))
        << "filter on the board: " << filter() << "blocks read since OK: " << blocksRead() - blocksBefore;
    const int framesSoFar = FramesShown(CWRovanPlotKind::TimeDomain, 1);
    ASSERT_TRUE(PumpUntil([&] { return FramesShown(CWRovanPlotKind::TimeDomain, 1) >= framesSoFar + 2; }));

    const CKSavedIQ block = SavedTimeDomainBlock(work.Path() / "received.iqbin");
    EXPECT_EQ(block.count, kBlock);
    EXPECT_EQ(block.rate, 5e6);
    EXPECT_EQ(EngineState(), ENGINE_STATE_RUN);

    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();
}

// File > Recall Settings... of a file that is not a settings file (the
// first 200 kB of a program, named .config) is refused with a message that
// names it, and the set-up stays as it was: the window where it was, and the
// next Start transmits and receives as before. A settings file that holds
// only some keys is recalled, each key it holds taken.
TEST_F(CKEndToEnd, RecallOfAFileThatIsNotASettingsFileChangesNothing)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    const QRect placed = app->MainWindow()->frameGeometry();
    const std::filesystem::path program = work.Path() / "program.config";
    CKTempDir::WriteBytes(program, CKTempDir::ReadBytes("/proc/self/exe").substr(0, 200 * 1024));
    chooser->next = program.string();
    app->MainWindow()->ShowDialog(UIMGR_DLG_RECALL_SETTINGS);
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }));
    EXPECT_TRUE(ErrorRecorded("Not a settings file: its first line is not \"Settings File v1\".\nFile: "
                              + program.string()))
        << Messages(presenter.Errors());
    PumpFor(300ms);
    EXPECT_FALSE(app->MainWindow()->SettingsChainRunning());
    EXPECT_EQ(app->MainWindow()->frameGeometry(), placed);
    ASSERT_TRUE(StartAndWaitForBlocks()) << Pane(2).toStdString() << "\n" << Messages(presenter.Errors());
    EXPECT_EQ(presenter.Errors().size(), 1u) << Messages(presenter.Errors());
    app->MainWindow()->DoToolbarStop();
    ASSERT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));

    const std::filesystem::path some = work.Path() / "some keys.config";
    CKTempDir::WriteBytes(some, "Settings File v1\r\nMainWindow:Rect = 50 40 650 740\r\n");
    chooser->next = some.string();
    app->MainWindow()->ShowDialog(UIMGR_DLG_RECALL_SETTINGS);
    EXPECT_TRUE(PumpUntil([&] {
        return app->MainWindow()->frameGeometry() == QRect(40, 50, 700, 600) && !app->MainWindow()->SettingsChainRunning();
    })) << app->MainWindow()->frameGeometry().x() << "," << app->MainWindow()->frameGeometry().y();
    EXPECT_EQ(presenter.Errors().size(), 1u) << Messages(presenter.Errors());
    EXPECT_EQ(Exit(), 0);
}

TEST_F(CKEndToEnd, NothingEnabledIsRefused)
{
    std::string settings = MainScenarioSettings();
    for (const char* on : { "Instr:Polydyne:0:Xmtr on = 1\r\n", "Instr:Polydyne:0:Rcvr on = 1\r\n" })
        settings.erase(settings.find(on), std::strlen(on));
    WriteStartupFile(settings);
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }));
    EXPECT_TRUE(ErrorRecorded("No transmitters or receivers are active. At least one must be active."))
        << Messages(presenter.Errors());
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(emulator.Buffer(kRcvrDevice).opens, 0);
    EXPECT_EQ(Exit(), 0);
}

// Transmitters 1 and 2 on, a file for transmitter 1 only: the refusal
// says which transmitter has none.
TEST_F(CKEndToEnd, AnEnabledTransmitterWithoutAFileIsNamed)
{
    WriteStartupFile(MainScenarioSettings() + "Instr:Polydyne:1:Xmtr on = 1\r\n");
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }));
    EXPECT_TRUE(ErrorRecorded("No input file selected.\nTransmitter 2 has no file.")) << Messages(presenter.Errors());
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(emulator.Buffer(kXmtrDevice).opens, 0);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(CKEndToEnd, ADeadAddressStopsTheRunWithTheConnectionError)
{
    std::string settings = MainScenarioSettings();
    settings.replace(settings.find(address), address.size(), "127.0.0.0");
    WriteStartupFile(settings);
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
    const std::vector<CKError> errors = presenter.Errors();
    EXPECT_EQ(errors[0].GetMessageUTF8().rfind("Error creating IIO context.\n", 0), 0u) << Messages(errors);
    EXPECT_NE(errors[0].GetCallStack().find("CWInstrIIOPolydyneMgrThread::OnMsgInstrConnect"), std::string::npos)
        << Messages(errors);
    EXPECT_EQ(Exit(), 0);
}

// The board goes away between runs: each Start gives the user one error,
// the instrument manager's failed connection. The engine's transmission,
// which connects anew and fails the same way, stops the run without a
// second one.
TEST_F(CKEndToEnd, WithTheBoardGoneEachStartShowsOneError)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    emulator.Stop();
    for (size_t start = 1; start <= 2; ++start) {
        app->MainWindow()->DoToolbarStart();
        ASSERT_TRUE(PumpUntil([&] { return presenter.Errors().size() >= start; }, 20s));
        // Once stopped, the engine has shown whatever its run raised.
        EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
        const std::vector<CKError> errors = presenter.Errors();
        ASSERT_EQ(errors.size(), start) << Messages(errors);
        EXPECT_EQ(errors.back().GetMessageUTF8().rfind("Error creating IIO context.\n", 0), 0u) << Messages(errors);
        EXPECT_NE(errors.back().GetCallStack().find("CWInstrIIOPolydyneMgrThread::OnMsgInstrConnect"),
            std::string::npos) << Messages(errors);
    }
    EXPECT_EQ(Exit(), 0);
}

// A board whose IIO server accepts the connection and answers nothing (hung,
// or still starting): libiio gives up on a connection after 5 s without its
// first answer. A run that makes that one attempt is over before a second
// such wait could have ended, however busy the machine is.
constexpr auto kTwoUnansweredConnects = 2 * 5s;

// One dial, one message, the run over with the attempt: every Start with
// such a board.
TEST_F(CKEndToEnd, ABoardThatNeverAnswersGivesOneErrorPerStartAndOneAttempt)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    emulator.Freeze(true);
    for (size_t start = 1; start <= 3; ++start) {
        const int dialed = emulator.ConnectionsAccepted();
        EXPECT_LT(RunAgainstTheFrozenBoard(std::nullopt), kTwoUnansweredConnects) << "Start " << start;
        ExpectOneAttemptAndOneError(dialed, start);
    }
    emulator.Freeze(false);
    EXPECT_EQ(Exit(), 0);
}

// Stop pressed while the board is being dialed ends the run with that
// attempt and starts no other.
TEST_F(CKEndToEnd, StopWhileABoardThatNeverAnswersIsDialedEndsTheRunWithTheAttempt)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    emulator.Freeze(true);
    const int dialed = emulator.ConnectionsAccepted();
    EXPECT_LT(RunAgainstTheFrozenBoard(1s), kTwoUnansweredConnects);
    ExpectOneAttemptAndOneError(dialed, 1);
    emulator.Freeze(false);
    EXPECT_EQ(Exit(), 0);
}

TEST_F(CKEndToEnd, FindSignalWithAReferenceAsLongAsTheBlockStopsTheRun)
{
    WriteStartupFile(MainScenarioSettings(kToneSamples) + "Processing:Find signal = 1\r\n"
        "DataManager:Input file = \"" + ToneFile().string() + "\"\r\n");
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
    EXPECT_TRUE(ErrorRecorded("The input number of samples is <= the number of samples in the find signal input "
                              "file.\nPlease increase the number of input samples."))
        << Messages(presenter.Errors());
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));
    EXPECT_EQ(Exit(), 0);
}

TEST_F(CKEndToEnd, ExitDuringARun)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    ASSERT_TRUE(StartAndWaitForBlocks());
    EXPECT_EQ(Exit(), 0);
    EXPECT_TRUE(PumpUntil([&] { return emulator.ConnectionsOpen() == 0; }));
    // Once shutdown has begun, errors go to the standard error stream, as
    // the program does: a request in flight to a thread that has quit.
    EXPECT_EQ(errorsAtShutdown, 0u) << Messages(presenter.Errors());
}

// The instrument manager thread of the program, which tells when its object
// has been deleted, memory and all.
class CKWatchedInstrMgrThread : public CWInstrIIOPolydyneMgrThread
{
public:
    using CWInstrIIOPolydyneMgrThread::CWInstrIIOPolydyneMgrThread;

    static void operator delete(void* object)
    {
        ::operator delete(object);
        std::lock_guard lock(mutex);
        deleted = true;
        changed.notify_all();
    }
    // Whether the object was deleted within limit.
    static bool WaitForDeletion(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [] { return deleted; });
    }

private:
    static inline std::mutex mutex;
    static inline std::condition_variable changed;
    static inline bool deleted = false;
};

// The main window as the engine reaches it, holding back the board model's
// status text, which the engine shows just before it asks the instrument
// manager to connect, until the instrument manager's object has gone or
// the hold's time is up.
class CKModelTextHold : public IMainWindowSink
{
public:
    explicit CKModelTextHold(std::shared_ptr<IMainWindowSink> window)
        : window(std::move(window))
    {
    }
    void PostMessage(CWMainWindowMessage message) override
    {
        if (message.message == WMU_STATUS_TEXT && message.pane == 0) {
            held = true;
            CKWatchedInstrMgrThread::WaitForDeletion(2s);
        }
        window->PostMessage(std::move(message));
    }
    std::atomic<bool> held { false };

private:
    std::shared_ptr<IMainWindowSink> window;
};

// The user closes the window while the engine, starting a run, is between
// asking the instrument manager for the board model and asking it to
// connect: the engine's step goes on after the instrument manager's thread
// has ended, and its post must find that thread's object still there.
TEST_F(CKEndToEnd, ExitWhileTheEngineIsInAStepThatPostsToTheInstrumentManager)
{
    std::shared_ptr<CKModelTextHold> hold;
    factory.makeInstrMgr = [] { return std::make_unique<CKWatchedInstrMgrThread>(4, 4); };
    factory.makeEngine = [&hold, program = factory.makeEngine](const CWRovanThreadRegistry& threads) {
        const std::shared_ptr<IMainWindowSink> window = IMainWindowSink::Installed();
        hold = std::make_shared<CKModelTextHold>(window);
        IMainWindowSink::Install(hold);
        auto engine = program(threads);
        IMainWindowSink::Install(window);
        return engine;
    };
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(PumpUntil([&] { return hold->held.load(); }));
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(errorsAtShutdown, 0u) << Messages(presenter.Errors());
}

// The board goes away in the middle of a run: the run stops with the
// driver's error, and the next Start connects again and runs.
TEST_F(CKEndToEnd, TheNextStartRecoversFromADroppedConnection)
{
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    ASSERT_TRUE(StartAndWaitForBlocks());
    emulator.DropOn("READBUF");
    ASSERT_TRUE(PumpUntil([&] { return !presenter.Errors().empty(); }, 20s));
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    const auto errors = presenter.Errors();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const CKError& e) {
        const std::string message = e.GetMessageUTF8();
        return message.starts_with("Error receiving samples from receiver.\nReceiver")
            && message.ends_with(": the board closed the connection.");
    })) << Messages(errors);
    const size_t errorsSoFar = presenter.Errors().size();

    EXPECT_TRUE(StartAndWaitForBlocks());
    EXPECT_EQ(EngineState(), ENGINE_STATE_RUN);
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED));
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(presenter.Errors().size(), errorsSoFar) << Messages(presenter.Errors());
}

// Values no saved file of the program holds: the program starts, runs or
// refuses to, and exits, without hanging or crashing.
TEST_F(CKEndToEnd, HostileStartupSettingsNeitherHangNorCrash)
{
    WriteStartupFile(MainScenarioSettings() +
        "MainWindow:Rect = nan 1e300 -2147483648 2147483647\r\n"
        "Instr:Polydyne:Model = 2147483647\r\n"
        "Instr:Polydyne:Xcvr rate = -7\r\n"
        "Instr:Polydyne:Rcvr num samples = 99999999999\r\n"
        "Instr:Polydyne:0:Rcvr gain dB = nan\r\n"
        "Instr:Polydyne:0:Xmtr center freq = inf\r\n"
        "Instr:Polydyne:Connection type = 99\r\n"
        "Xmtr:0:SampleRateMgr:Gain dB = nan\r\n"
        "Rcvr:0:SampleRateMgr:Decimation = 2147483647\r\n"
        "DataManager:File 0:Txt file type = -1\r\n"
        "PlotTD1:Plot type = 77\r\n"
        "PlotSpectrum1:Rect = 1 2\r\n"
        "PlotSpgm9:Visible = 1\r\n"
        "no equals sign\r\n"
        "= 5\r\n");
    StartProgram();
    app->MainWindow()->DoToolbarStart();
    PumpFor(1500ms);
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
    std::printf("%s", Messages(presenter.Errors()).c_str());
    EXPECT_EQ(Exit(), 0);
}

// The plot windows' own keys with values no saved file of the program
// holds: every window shown computes and draws blocks under them, or
// refuses them, and the program stops and exits.
TEST_F(CKEndToEnd, HostilePlotSettingsNeitherHangNorCrash)
{
    WriteStartupFile(MainScenarioSettings() +
        "PlotTD1:Xscale min value = nan\r\n"
        "PlotTD1:Yscale max value = inf\r\n"
        "PlotTD1:Yscale auto = 0\r\n"
        "PlotPersSpec1:Visible = 1\r\n"
        "PlotPersSpec1:Power scale min = nan\r\n"
        "PlotPersSpec1:Auto freq limits = 0\r\n"
        "PlotPersSpec1:Freq min = inf\r\n"
        "PlotPersSpec1:Auto RBW = 0\r\n"
        "PlotPersSpec1:RBW = -1\r\n"
        "PlotPersSpec1:Persistence type = 99\r\n"
        "PlotPersSpec1:Num spectra = 2147483647\r\n"
        "PlotSpectrum1:Auto num freqs on = 0\r\n"
        "PlotSpectrum1:Num freqs = 2147483647\r\n"
        "PlotSpectrum1:Auto freq limits on = 0\r\n"
        "PlotSpectrum1:Start freq = nan\r\n"
        "PlotSpectrum1:Auto RBW on = 0\r\n"
        "PlotSpectrum1:RBW = 1e-300\r\n"
        "PlotSpectrum1:Auto num avgs on = 0\r\n"
        "PlotSpectrum1:Num avgs = -5\r\n"
        "PlotSpectrum1:ACPR on = 1\r\n"
        "PlotSpectrum1:PiB on = 1\r\n"
        "PlotSpgm1:Visible = 1\r\n"
        "PlotSpgm1:Auto time range = 0\r\n"
        "PlotSpgm1:Time range = 1e300\r\n"
        "PlotSpgm1:Auto RBW = 0\r\n"
        "PlotSpgm1:RBW = 1e-300\r\n"
        "PlotSpgm1:DSP window = 2147483647\r\n"
        "PlotFind1:Visible = 1\r\n"
        "PlotFind1:Plot type = -3\r\n");
    StartProgram();
    // A window's refusal of its settings is its own error: the run goes on.
    app->MainWindow()->DoToolbarStart();
    EXPECT_TRUE(PumpUntil([&] { return emulator.Buffer(kRcvrDevice).samplesRead >= 10 * kBlock; }, 20s));
    EXPECT_EQ(EngineState(), ENGINE_STATE_RUN);
    std::printf("%s", Messages(presenter.Errors()).c_str());
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
    EXPECT_EQ(Exit(), 0);
}

} // namespace
