/*
 * Exercises the instrument manager thread end to end while the test's own thread plays the engine.
 * The fixture starts a board emulator on loopback, writes three filter files into a temporary
 * folder, starts the thread, waits for its single ready message and then points it at that folder.
 * Tests set parameters and make waiting GetParam requests. A failing request comes back to the
 * caller as a CKError whose call stack, innermost frame first, is compared as text. Failures of
 * posted queue messages go to the recording presenter, and main-window messages such as status
 * texts and done notices are collected by the recording sink so their order and counts can be
 * checked afterwards.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/CKAppSettings.h"
#include "core/CKCArrayTD.h"
#include "core/CKUtf8.h"
#include "core/IMainWindowSink.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "tests/emulator/CKIIOEmulator.h"
#include "tests/support/CKCatchError.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKTempDir.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

// Counts the messages of one type. Sink waits use it as their predicate; for example, the fixture
// waits until exactly one ready message is present.
int Count(const std::vector<CWMainWindowMessage>& messages, int type)
{
    int n = 0;
    for (const CWMainWindowMessage& m : messages)
        n += m.message == type ? 1 : 0;
    return n;
}

// The instrument manager thread with a board emulator on loopback, a folder
// of filter files, and the main window's messages and the error dialogs
// recorded. The test's own thread plays the engine.
class InstrMgrThreadTest : public testing::Test {
protected:
    // The emulator is listening before any connect is posted. Waiting for exactly one ready
    // message means the thread is serving its queue before the first SetParam, and that it
    // announced itself only once.
    InstrMgrThreadTest()
    {
        emulator.Start();
        for (const char* name : {"AD9361_2Msps.ftr", "AD9361_20Msps.ftr", "AD9361_30p72.ftr"})
            CKTempDir::WriteBytes(folder.Path() / name, std::string("# filter ") + name + "\nTX 3 GAIN 0 INT 4\n");
        EXPECT_TRUE(thread.Start());
        EXPECT_TRUE(sink.WaitFor([](const auto& messages) { return Count(messages, WMU_THREAD_READY) == 1; }));
        thread.SetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, CKUtf8::Decode(folder.Path().string()));
    }

    // Quit is posted and the join is bounded at 10 s, so a thread that hangs fails the expectation
    // instead of blocking the run. The members are destroyed only after this body returns, so the
    // sink, presenter and emulator outlive the thread.
    ~InstrMgrThreadTest() override
    {
        thread.PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(thread.Join(10s));
    }

    // Returns a copy of the thread's current settings record, fetched with the void-pointer type
    // tag that the settings parameter uses.
    CKInstrIIOPolydyneSettings Settings()
    {
        return thread.GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR);
    }

    // The record is taken by value and its address is handed over. This relies on SetParam being a
    // waiting call, in contrast to SetParamNoWait below, so the local copy lives until the thread
    // has read it.
    void SetSettings(CKInstrIIOPolydyneSettings settings)
    {
        thread.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));
    }

    // The FMCOMMS3 at the emulator with receiver 0 on.
    void RequestBoard()
    {
        // Starts from the current record so that fields not set here keep their values. Later
        // tests rely on the model being 12 and on 256 samples per block.
        CKInstrIIOPolydyneSettings settings = Settings();
        settings.model = 12;
        settings.SetIPAddress(CKUtf8::Decode(emulator.HostPort()).c_str());
        settings.rcvrs[0].on = true;
        settings.rcvrNumSamples = 256;
        SetSettings(settings);
    }

    // Answers a shared pointer to a const block, or nullptr when the receiver has no block.
    std::shared_ptr<const CKCArrayTD> RcvrData(int index)
    {
        return thread.GetParamRecord<std::shared_ptr<const CKCArrayTD>>(INSTRMGR_PARAM_RCVR_DATA, index,
            GSD_TYPE_CARRAYTD_PTR);
    }

    std::vector<std::wstring> StatusTexts() const
    {
        // Each status text is also checked to have been posted to pane 2.
        std::vector<std::wstring> texts;
        for (const CWMainWindowMessage& m : sink.Messages()) {
            if (m.message == WMU_STATUS_TEXT) {
                EXPECT_EQ(m.pane, 2);
                texts.push_back(m.text);
            }
        }
        return texts;
    }

    bool WaitForErrors(size_t n) const
    {
        // Polls the presenter every millisecond for up to 10 s. Because the presenter keeps every
        // error, callers pass a running total, not the count they expect from one step.
        for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
            if (presenter.Errors().size() >= n)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    bool WaitForMessages(int type, int n) const
    {
        // Succeeds once at least n messages of the type have arrived, so a later call can ask for
        // 2 after an earlier call waited for 1.
        return sink.WaitFor([=](const auto& messages) { return Count(messages, type) >= n; });
    }

    // Members are built in this order and destroyed in reverse, so the watchdog is the first to
    // exist and the last to go.
    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CKIIOEmulator emulator;
    CKTempDir folder;
    // The tests treat this thread as having four receivers and four transmitters: receiver index 4
    // is refused, records of size (4, 4) fit, and a record with three transmitter entries does
    // not.
    CWInstrIIOPolydyneMgrThread thread {4, 4};
};

TEST_F(InstrMgrThreadTest, ConnectsReceivesTransmitsAndPostsProgress)
{
    RequestBoard();
    thread.PutMessage(TQMSG_INSTR_CONNECT);
    bool done = false;
    // The acquire request runs after the connect posted just before it; the status texts later
    // show Connecting first.
    thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done);
    EXPECT_TRUE(done);

    // Receiver 0 reads channels 0 and 1 of the emulator's ramps: I = n, Q = 1000 + n.
    std::shared_ptr<const CKCArrayTD> block = RcvrData(0);
    ASSERT_EQ(block->GetNumPoints(), 256);
    // The scale is derived from sample 0, whose Q is 1000 steps, so the test does not depend on
    // the emulator's full-scale factor. For example, if im[0] is 0.5, then step is 0.0005 and
    // re[100] must be 0.05.
    const float step = block->GetData()[0].im / 1000.0f;
    ASSERT_GT(step, 0.0f);
    for (int n : {0, 1, 100, 255}) {
        EXPECT_FLOAT_EQ(block->GetData()[n].re, n * step) << n;
        EXPECT_FLOAT_EQ(block->GetData()[n].im, (1000 + n) * step) << n;
    }

    // The answer is a block the next reception leaves alone.
    const float kept = block->GetData()[10].re;
    // A second acquisition gives receiver 0 a new block with a different value at index 10, while
    // the block handed out earlier keeps the value it had.
    thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done);
    EXPECT_NE(RcvrData(0)->GetData()[10].re, kept);
    EXPECT_EQ(block->GetData()[10].re, kept);

    int model = 0;
    thread.GetParam(INSTRMGR_PARAM_MODEL, 0, model);
    EXPECT_EQ(model, 12);
    std::wstring description;
    thread.GetParam(INSTRMGR_PARAM_CONNECTION_DESCRIPTION, 0, description);
    // The description is "LAN:" followed by the emulator's host and port.
    EXPECT_EQ(description, L"LAN:" + CKUtf8::Decode(emulator.HostPort()));

    CKInstrIIOPolydyneSettings settings = Settings();
    settings.xmtrs[0].on = true;
    SetSettings(settings);
    CKCArrayTD waveform(64);
    // Real parts alternate between -1 and +1 and every imaginary part is 0.5. The block is 64
    // samples at 20 MHz.
    for (int i = 0; i < 64; ++i)
        waveform.GetData()[i] = CKComplex(i % 2 ? 1.0f : -1.0f, 0.5f);
    waveform.SetSampleRate(20e6);
    thread.SetParam(INSTRMGR_PARAM_XMTR_DATA, 0, &waveform);
    thread.GetParam(INSTRMGR_PARAM_TRANSMIT_NOW, 0, done);
    EXPECT_TRUE(done);
    // After the transmit request, the emulator's transmit buffer is marked cyclic.
    EXPECT_TRUE(emulator.Buffer("cf-ad9361-dds-core-lpc").cyclic);

    thread.PutMessage(TQMSG_INSTR_DISCONNECT);
    EXPECT_TRUE(emulator.WaitBufferClosed("cf-ad9361-dds-core-lpc", 5000));
    // This waiting request is served only after the disconnect, so every status text that the
    // disconnect posts is already in the sink when they are compared.
    thread.GetParam(INSTRMGR_PARAM_MODEL, 0, model);  // the disconnect has been served

    // Each step posts its text and a single blank afterwards, except that Transmitting is followed
    // directly by Disconnecting.
    const std::vector<std::wstring> expected {L"Connecting", L" ", L"Setting baseband configuration", L" ",
        L"Transmitting", L"Disconnecting", L" "};
    EXPECT_EQ(StatusTexts(), expected);
    EXPECT_TRUE(presenter.Errors().empty());
}

// A receiver that has no block answers none, not an error.
TEST_F(InstrMgrThreadTest, AReceiverWithoutABlockAnswersNone)
{
    RequestBoard();
    // Before any acquisition the receiver answers nullptr and raises no error. Receiver 1 stays
    // off, so it answers nullptr even after the acquisition.
    EXPECT_EQ(RcvrData(0), nullptr) << "nothing received yet";
    bool done = false;
    thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done);
    EXPECT_EQ(RcvrData(0)->GetNumPoints(), 256);
    EXPECT_EQ(RcvrData(1), nullptr) << "receiver 1 is off";
}

TEST_F(InstrMgrThreadTest, FailedReceptionReturnsToTheRequesterWithItsTrace)
{
    RequestBoard();
    // The emulator is set to fail its next buffer read with the code 110.
    emulator.FailReadBuf(110);
    bool done = false;
    const CKError e = CatchError([&] { thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done); });
    EXPECT_FALSE(e.GetMessage().empty());
    const std::string& stack = e.GetCallStack();
    // rfind at position 0 is a starts-with test: the innermost frame is in CKInstrIIOPolydyne, and
    // the last three frames run outward to CWUIThread::GetParam.
    EXPECT_EQ(stack.rfind("CKInstrIIOPolydyne::", 0), 0u) << stack;
    const std::string tail = "CKInstrIIOPolydyne::GetAcquireNow\nCWInstrIIOPolydyneMgrThread::OnMsgGetParam\n"
                             "CWUIThread::GetParam\n";
    ASSERT_GE(stack.size(), tail.size());
    EXPECT_EQ(stack.substr(stack.size() - tail.size()), tail) << stack;
    // Request errors belong to the requester: the thread shows nothing.
    EXPECT_TRUE(presenter.Errors().empty());

    // The thread goes on serving.
    thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done);
    // A second request succeeds, so the thread stays in service after a failed request.
    EXPECT_TRUE(done);
}

// The connect message's failure is shown here, whatever its cause. Until
// the run's disconnect, the engine's reception and transmission fail at once
// with that failure, marked as shown, and never dial the board again: one
// message per run, and the run over when the one attempt ends. After the
// disconnect a failure is the requester's to show.
TEST_F(InstrMgrThreadTest, AFailedConnectionIsShownOnceAndNotRetriedInTheRun)
{
    // One way to break the board, and the prefix that the shown failure must begin with.
    struct Case {
        const char* name;
        std::function<void()> breakBoard;
        const char* message;   // how the shown failure begins
    };
    const Case cases[] = {
        // The context is made: before, the reception went on to a failure of
        // another text, which was shown a second time.
        {"receive device missing", [&] {
             CKIIOBoard board = CKIIOBoard::Make(CKIIOFamily::AD9361);
             board.RemoveDevice("cf-ad9361-lpc");
             emulator.SetBoard(board);
         }, "Error finding IIO device ad9361-lpc."},
        {"board gone", [&] { emulator.Stop(); }, "Error creating IIO context.\n"},
    };
    bool done = false;
    const std::function<void()> acquire = [&] { thread.GetParam(INSTRMGR_PARAM_ACQUIRE_NOW, 0, done); };
    const std::function<void()> transmit = [&] { thread.GetParam(INSTRMGR_PARAM_TRANSMIT_NOW, 0, done); };
    CKCArrayTD waveform(64);
    waveform.GetData()[0] = CKComplex(1.0f, 0.0f);
    waveform.SetSampleRate(20e6);
    // A running total, because the presenter keeps errors across cases and runs. Each connect adds
    // exactly one, so with two cases and two runs each the final total is 4.
    size_t shownSoFar = 0;
    for (const Case& c : cases) {
        RequestBoard();
        CKInstrIIOPolydyneSettings settings = Settings();
        settings.xmtrs[0].on = true;
        SetSettings(settings);
        thread.SetParam(INSTRMGR_PARAM_XMTR_DATA, 0, &waveform);
        // The board is broken only after the settings and waveform are in place.
        c.breakBoard();

        // Two runs per case show that the once-per-run rule starts over after each disconnect.
        for (int run = 1; run <= 2; ++run) {
            thread.PutMessage(TQMSG_INSTR_CONNECT);
            ASSERT_TRUE(WaitForErrors(++shownSoFar)) << c.name;
            const CKError shown = presenter.Errors().back();
            EXPECT_EQ(shown.GetMessageUTF8().rfind(c.message, 0), 0u) << c.name << ": " << shown.GetMessageUTF8();
            // The error the thread itself shows is not marked as shown. The refusals below carry
            // the same text but are marked as shown, so the engine does not show them a second
            // time.
            EXPECT_FALSE(shown.WasShown()) << c.name;
            // These counts are taken before the refused requests; unchanged counts afterwards show
            // the board was neither dialed nor sent any command.
            const int accepted = emulator.ConnectionsAccepted();
            const size_t commands = emulator.Commands().size();
            for (const std::function<void()>& request : {transmit, acquire}) {
                const CKError refused = CatchError(request);
                EXPECT_EQ(refused.GetMessage(), shown.GetMessage()) << c.name;
                EXPECT_TRUE(refused.WasShown()) << c.name;
            }
            EXPECT_EQ(emulator.ConnectionsAccepted(), accepted) << c.name << ": the board was dialed again";
            EXPECT_EQ(emulator.Commands().size(), commands) << c.name << ": the board was asked again";

            // The run's disconnect ends it: the next request dials, and its
            // failure is its requester's to show.
            thread.PutMessage(TQMSG_INSTR_DISCONNECT);
            // Once the run's disconnect is served, an acquire dials again and fails with the same
            // text, this time unmarked. The second disconnect then ends that attempt before the
            // next run.
            const CKError afterTheRun = CatchError(acquire);
            EXPECT_EQ(afterTheRun.GetMessage(), shown.GetMessage()) << c.name;
            EXPECT_FALSE(afterTheRun.WasShown()) << c.name;
            thread.PutMessage(TQMSG_INSTR_DISCONNECT);
        }
    }
    // No refused or post-run failure reached the presenter; only the one error per connect did.
    EXPECT_EQ(presenter.Errors().size(), shownSoFar);
}

TEST_F(InstrMgrThreadTest, RefusesUnknownParametersAndWrongDirections)
{
    // Failures raised while a request is being handled carry exactly these two frames, innermost
    // first.
    const std::string getTrace = "CWInstrIIOPolydyneMgrThread::OnMsgGetParam\nCWUIThread::GetParam\n";
    const std::string setTrace = "CWInstrIIOPolydyneMgrThread::OnMsgSetParam\nCWUIThread::SetParam\n";
    int value = 0;
    // Ids 0, 12 and -1 are not served for reading, and the transmitter data can only be set.
    for (int id : std::initializer_list<int> {0, INSTRMGR_PARAM_XMTR_DATA, 12, -1}) {
        const CKError e = CatchError([&] { thread.GetParam(id, 0, value); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unknown parameter type.") << id;
        EXPECT_EQ(e.GetCallStack(), getTrace) << id;
    }
    // Every id in this list is readable only, or not served at all, so setting it is refused with
    // the same text.
    for (int id : std::initializer_list<int> {0, INSTRMGR_PARAM_RCVR_DATA, INSTRMGR_PARAM_MODEL, INSTRMGR_PARAM_CONNECTION_DESCRIPTION,
             INSTRMGR_PARAM_RCVR_ON, INSTRMGR_PARAM_ACQUIRE_NOW, INSTRMGR_PARAM_TRANSMIT_NOW, 12}) {
        const CKError e = CatchError([&] { thread.SetParam(id, 0, 1); });
        EXPECT_EQ(e.GetMessageUTF8(), "Unknown parameter type.") << id;
        EXPECT_EQ(e.GetCallStack(), setTrace) << id;
    }

    bool on = true;
    // With four receivers the valid indexes are 0 to 3, so 4 and -1 are both refused.
    EXPECT_EQ(CatchError([&] { thread.GetParam(INSTRMGR_PARAM_RCVR_ON, 4, on); }).GetMessageUTF8(),
        "Invalid receiver number.");
    EXPECT_EQ(CatchError([&] { RcvrData(-1); }).GetMessageUTF8(), "Invalid receiver number.");

    // A queue message the thread does not serve is shown by the thread itself.
    thread.PutMessage(TQMSG_PLOT_SHOW, 1);
    ASSERT_TRUE(WaitForErrors(1));
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Unhandled message in thread queue.");
    EXPECT_EQ(presenter.Errors()[0].GetCallStack(), "CWInstrIIOPolydyneMgrThread::OnIdle\n");
}

TEST_F(InstrMgrThreadTest, ServesTheBackoffAndTheFilterFolder)
{
    // The backoff parameters use the overloads that take no index.
    thread.SetParam(INSTRMGR_PARAM_DEFAULT_BACKOFF, false);
    thread.SetParam(INSTRMGR_PARAM_BACKOFF_DB, 3.5f);
    bool defaultBackoff = true;
    float backoff = 0.0f;
    thread.GetParam(INSTRMGR_PARAM_DEFAULT_BACKOFF, defaultBackoff);
    thread.GetParam(INSTRMGR_PARAM_BACKOFF_DB, backoff);
    EXPECT_FALSE(defaultBackoff);
    EXPECT_EQ(backoff, 3.5f);

    std::wstring dir;
    thread.GetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, dir);
    EXPECT_EQ(dir, CKUtf8::Decode(folder.Path().string()));
    // The main window's start-up set does not wait.
    EXPECT_TRUE(thread.SetParamNoWait(INSTRMGR_PARAM_BASEBAND_DIR, 0, GSD_TYPE_WSTRING, std::wstring(L"/opt/f")));
    thread.GetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, dir);
    EXPECT_EQ(dir, L"/opt/f");
    // An empty folder name is accepted and read back as empty.
    thread.SetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, std::wstring());
    thread.GetParam(INSTRMGR_PARAM_BASEBAND_DIR, 0, dir);
    EXPECT_EQ(dir, L"");
}

TEST_F(InstrMgrThreadTest, SetTakesOnlyRecordsThatFitTheFlaggedGroups)
{
    RequestBoard();
    const CKInstrIIOPolydyneSettings before = Settings();

    // Transmitters flagged, but three entries where the driver has four: nothing changes.
    CKInstrIIOPolydyneSettings three(3, 4);
    // Every group is flagged, but the transmitter group does not fit the driver's four. The whole
    // record is then ignored without an error, including its model.
    three.applyModel = three.applyXmtrs = three.applyRcvrs = three.applyRate = three.applyConnection = true;
    three.model = 9;
    three.xmtrs[0].on = true;
    EXPECT_NO_THROW(SetSettings(three));
    CKInstrIIOPolydyneSettings after = Settings();
    EXPECT_EQ(after.model, 12);
    EXPECT_FALSE(after.xmtrs[0].on);
    EXPECT_EQ(after.ipAddress, before.ipAddress);

    // The connection dialog's record has no transmitter entries and flags
    // only the model and the connection: those two groups change.
    CKInstrIIOPolydyneSettings dialog(0, 4);
    dialog.applyModel = dialog.applyConnection = true;
    dialog.model = 10;
    dialog.connectionType = CKInstrIIOPolydyneSettings::CONNECTION_USB;
    dialog.SetIPAddress(L"127.0.0.9");
    SetSettings(dialog);
    after = Settings();
    EXPECT_EQ(after.model, 10);
    EXPECT_EQ(after.connectionType, CKInstrIIOPolydyneSettings::CONNECTION_USB);
    // The address belongs to the connection group, so it changes together with the connection
    // type.
    EXPECT_EQ(after.ipAddress, std::optional<std::wstring>(L"127.0.0.9"));
    EXPECT_TRUE(after.rcvrs[0].on);
    EXPECT_EQ(after.rcvrNumSamples, 256);
}

TEST_F(InstrMgrThreadTest, SavesAndRecallsAndAFileWithOneKeyResetsTheRest)
{
    RequestBoard();
    CKInstrIIOPolydyneSettings settings = Settings();
    settings.xcvrRate = 3;
    settings.rcvrs[1].gaindB = 20;
    SetSettings(settings);

    CKAppSettings file;
    file.SetFileName((folder.Path() / "saved.config").string());
    file.ResetContents();
    // The file object is passed as an integer in the message. It has to outlive the save, which
    // waiting for the done message ensures.
    thread.PutMessage(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&file));
    ASSERT_TRUE(WaitForMessages(WMU_SAVE_SETTINGS_DONE, 1));
    // The done message names the thread that sent it.
    EXPECT_EQ(sink.Messages().back().thread, &thread);

    // Change, then recall the saved file: the saved values come back.
    SetSettings(CKInstrIIOPolydyneSettings(4, 4));
    thread.PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&file));
    ASSERT_TRUE(WaitForMessages(WMU_RECALL_SETTINGS_DONE, 1));
    CKInstrIIOPolydyneSettings recalled = Settings();
    EXPECT_EQ(recalled.model, 12);
    EXPECT_EQ(recalled.xcvrRate, 3);
    EXPECT_EQ(recalled.rcvrs[1].gaindB, 20);
    EXPECT_EQ(recalled.ipAddress, settings.ipAddress);

    // A file with the model only: every other setting takes its initial value.
    CKTempDir::WriteBytes(folder.Path() / "model.config", "Settings File v1\r\nInstr:Polydyne:Model = 16\r\n");
    CKAppSettings modelOnly;
    modelOnly.SetFileName((folder.Path() / "model.config").string());
    thread.PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&modelOnly));
    ASSERT_TRUE(WaitForMessages(WMU_RECALL_SETTINGS_DONE, 2));
    recalled = Settings();
    const CKInstrIIOPolydyneSettings initial(4, 4);
    EXPECT_EQ(recalled.model, 16);
    EXPECT_EQ(recalled.xcvrRate, 0);
    EXPECT_EQ(recalled.connectionType, CKInstrIIOPolydyneSettings::CONNECTION_LAN);
    // The address and USB locator come back as empty optionals, not as empty strings.
    EXPECT_FALSE(recalled.ipAddress);
    EXPECT_FALSE(recalled.usbUri);
    EXPECT_EQ(recalled.rcvrNumSamples, initial.rcvrNumSamples);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(recalled.rcvrs[i].on);
        EXPECT_EQ(recalled.rcvrs[i].gaindB, initial.rcvrs[i].gaindB);
        EXPECT_FALSE(recalled.xmtrs[i].on);
    }
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(InstrMgrThreadTest, SettingsChainGetsItsDoneMessageAfterErrors)
{
    RequestBoard();
    const CKInstrIIOPolydyneSettings before = Settings();
    CKAppSettings missing;
    missing.SetFileName((folder.Path() / "no such folder" / "x.config").string());

    // Three messages are queued at once: a save and a recall of a file whose folder does not
    // exist, and a save with a null file. Each message still sends its done message after its
    // error, and errors reach the presenter in queue order.
    thread.PutMessage(TQMSG_SAVE_SETTINGS, reinterpret_cast<std::uintptr_t>(&missing));
    thread.PutMessage(TQMSG_RECALL_SETTINGS, reinterpret_cast<std::uintptr_t>(&missing));
    thread.PutMessage(TQMSG_SAVE_SETTINGS, 0);
    ASSERT_TRUE(WaitForMessages(WMU_SAVE_SETTINGS_DONE, 2));
    ASSERT_TRUE(WaitForMessages(WMU_RECALL_SETTINGS_DONE, 1));
    ASSERT_TRUE(WaitForErrors(3));

    const std::vector<CKError> errors = presenter.Errors();
    const std::string opening = "Error opening settings file.\nNo such file or directory.\nFile: "
        + (folder.Path() / "no such folder" / "x.config").string();
    EXPECT_EQ(errors[0].GetMessageUTF8(), opening);
    EXPECT_TRUE(errors[0].GetCallStack().ends_with(
        "CWInstrIIOPolydyneMgrThread::OnMsgSaveSettings\nCWInstrIIOPolydyneMgrThread::OnIdle\n"))
        << errors[0].GetCallStack();
    EXPECT_EQ(errors[1].GetMessageUTF8(), opening);
    EXPECT_TRUE(errors[1].GetCallStack().ends_with(
        "CWInstrIIOPolydyneMgrThread::OnMsgRecallSettings\nCWInstrIIOPolydyneMgrThread::OnIdle\n"))
        << errors[1].GetCallStack();
    // A null file pointer is reported with the null-input code, not with a file-opening text.
    EXPECT_EQ(errors[2].GetCode(), CKERR_NULL_INPUT_DATA);
    EXPECT_EQ(errors[2].GetCallStack(),
        "CWInstrIIOPolydyneMgrThread::OnMsgSaveSettings\nCWInstrIIOPolydyneMgrThread::OnIdle\n");

    // A failed recall leaves the requested settings as they were.
    const CKInstrIIOPolydyneSettings after = Settings();
    // The recall failed before it changed anything, so the record from RequestBoard remains.
    EXPECT_EQ(after.model, before.model);
    EXPECT_EQ(after.ipAddress, before.ipAddress);
    EXPECT_TRUE(after.rcvrs[0].on);
}

// Makes the calling thread the GUI thread while it exists.
class GuiThreadRole
{
public:
    // While the object lives, the calling thread is the GUI thread. The destructor resets the id
    // to the default value, so later tests run without a GUI thread.
    GuiThreadRole() { CWThreadQueue::SetGUIThread(std::this_thread::get_id()); }
    ~GuiThreadRole() { CWThreadQueue::SetGUIThread(std::thread::id()); }
};

// A listening socket whose accept queue is full: a connection attempt to it
// is never answered, as with a board that is switched off.
class SilentListener
{
public:
    SilentListener()
    {
        // The zeroed port lets the system pick a free loopback port, which getsockname reads back
        // below.
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        listener = socket(AF_INET, SOCK_STREAM, 0);
        if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener, 0) != 0
            || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            ADD_FAILURE() << "cannot listen on loopback";
        port = ntohs(address.sin_port);
        // Three non-blocking connects fill the accept queue of the backlog-0 listener. Their
        // results are ignored because an attempt still in progress is expected, and nothing ever
        // accepts them.
        for (int& fill : fillers) {
            fill = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            (void)connect(fill, reinterpret_cast<sockaddr*>(&address), length);
        }
        // Gives the filler connections time to settle before the address is handed out.
        std::this_thread::sleep_for(100ms);
    }
    ~SilentListener()
    {
        for (int fill : fillers)
            close(fill);
        close(listener);
    }
    std::wstring HostPort() const { return L"127.0.0.1:" + std::to_wstring(port); }

private:
    int listener = -1;
    // Descriptors of the three filler connections, closed together with the listener.
    int fillers[3] = {-1, -1, -1};
    int port = 0;
};

TEST_F(InstrMgrThreadTest, ConnectionToASilentAddressNeverHoldsTheGuiThread)
{
    SilentListener silent;
    CKInstrIIOPolydyneSettings settings = Settings();
    settings.model = 12;
    settings.SetIPAddress(silent.HostPort().c_str());
    SetSettings(settings);

    // The test's thread plays the GUI: its posts return while the instrument
    // manager is still inside the connection attempt, even past a full ring.
    {
    const GuiThreadRole gui;
    // Inside this scope the test's thread is the GUI thread, so these posts show that a post from
    // the GUI returns at once.
    ASSERT_TRUE(thread.PutMessage(TQMSG_INSTR_CONNECT));
    ASSERT_TRUE(sink.WaitFor([](const auto& messages) {
        return std::any_of(messages.begin(), messages.end(), [](const auto& m) { return m.text == L"Connecting"; });
    }));
    ASSERT_TRUE(thread.PutMessage(TQMSG_INSTR_DISCONNECT));
    for (int i = 0; i < CWThreadQueue::kRingSize + 5; ++i)
        ASSERT_TRUE(thread.PutMessage(TQMSG_PLOT_SHOW, 1));
    // No error yet means the connect handler is still blocked in the silent connection attempt.
    EXPECT_TRUE(presenter.Errors().empty()) << "the connection attempt has not ended yet";
    // A waiting request from the GUI thread is refused at once, never waited for.
    int model = 0;
    // GetParam waits for an answer, so from the GUI thread it throws at once. It throws to the
    // caller and shows nothing.
    EXPECT_THROW(thread.GetParam(INSTRMGR_PARAM_MODEL, 0, model), CKError);
    EXPECT_TRUE(presenter.Errors().empty());
    }

    // The failure is shown by the instrument manager thread.
    ASSERT_TRUE(WaitForErrors(1));
    const CKError e = presenter.Errors()[0];
    // Once the GUI role has ended, the connect failure arrives from the connect handler on the
    // instrument manager thread.
    EXPECT_TRUE(e.GetCallStack().ends_with(
        "CWInstrIIOPolydyneMgrThread::OnMsgInstrConnect\nCWInstrIIOPolydyneMgrThread::OnIdle\n"))
        << e.GetCallStack();
    // Every message posted meanwhile is served afterwards.
    EXPECT_TRUE(WaitForErrors(1 + CWThreadQueue::kRingSize + 5));
}

} // namespace
