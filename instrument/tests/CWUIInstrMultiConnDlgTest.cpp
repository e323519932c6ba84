/*
 * Checks the multi-connection dialog's owner in two layers. Static functions map a settings record
 * to control entries (FormOf) and dotted text to a packed 32-bit address (PackAddress), and tables
 * of cases check both. Then the owner runs on a CWUIThread host, connected to a real instrument
 * manager thread and to a view that records what it is asked to do. OnHost blocks until a job has
 * finished on the host, so the view's calls and the manager's settings can be read right
 * afterwards. Errors are shown through the recording presenter, with call stacks listing the
 * innermost frame first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "core/CWUIThread.h"
#include "instrument/CKInstrIIOPolydyneSettings.h"
#include "instrument/CWInstrIIOPolydyneMgrThread.h"
#include "instrument/CWUIInstrMultiConnDlg.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

namespace {

using namespace std::chrono_literals;

CKInstrIIOPolydyneSettings Record(int model, int connectionType, const wchar_t* address = nullptr)
{
    // A (4, 4) record with only the model, connection type and optional address set. A null
    // address leaves the form's address empty, as every case below expects.
    CKInstrIIOPolydyneSettings settings(4, 4);
    settings.model = model;
    settings.connectionType = connectionType;
    settings.SetIPAddress(address);
    return settings;
}

constexpr int kLan = CKInstrIIOPolydyneSettings::CONNECTION_LAN;
constexpr int kUsb = CKInstrIIOPolydyneSettings::CONNECTION_USB;

TEST(CWUIInstrMultiConnDlg, ShowsModelAndConnectionByTheDisplayRules)
{
    struct Case {
        int model, connectionType, modelEntry, connectionEntry;
    };
    // Traced examples: model 16 over USB gives entries (2, 1), while model 12 over USB gives (0,
    // 0). Model 3 is not in the list, so it shows entry 0 and connection entry 1.
    const Case cases[] = {
        {12, kLan, 0, 0}, {2, kUsb, 1, 0}, {16, kLan, 2, 0}, {16, kUsb, 2, 1},
        {16, CKInstrIIOPolydyneSettings::CONNECTION_URI, 2, 1}, {4, kUsb, 3, 0}, {5, kUsb, 4, 0},
        {10, kUsb, 5, 0}, {9, kUsb, 6, 0}, {14, kUsb, 7, 0}, {15, kUsb, 8, 0}, {12, kUsb, 0, 0},
        // A model outside the list shows the first entry and the record's type.
        {3, kUsb, 0, 1}, {0, kLan, 0, 0}, {0, CKInstrIIOPolydyneSettings::CONNECTION_URI, 0, 0},
    };
    for (const Case& c : cases) {
        const CKInstrMultiConnForm form = CWUIInstrMultiConnDlg::FormOf(Record(c.model, c.connectionType));
        EXPECT_EQ(form.modelEntry, c.modelEntry) << c.model;
        EXPECT_EQ(form.connectionEntry, c.connectionEntry) << c.model << " " << c.connectionType;
        EXPECT_FALSE(form.address) << "without an address the control keeps what it showed";
    }
    // List entry 5 carries model code 10, which is the value that applying entry 5 sends.
    EXPECT_EQ(CWUIInstrMultiConnDlg::kModels[5].code, 10);
    EXPECT_EQ(std::wstring(CWUIInstrMultiConnDlg::kModels[5].text), L"FMCDAQ2");
}

TEST(CWUIInstrMultiConnDlg, ReadsUpToFourDottedNumbers)
{
    const std::pair<const wchar_t*, uint32_t> cases[] = {
        {L"192.168.1.2", 0xC0A80102},
        {L"10.0.5", 0x0A000500},          // three numbers: the fourth byte is 0
        {L"127.0.0.1:30431", 0x7F000001},  // a port after the address is not read
        {L"1.x.3.4", 0x01000000},          // stops at the first number that does not parse
        {L"300.1.2.3", 0x2C010203},        // each number keeps its low byte
        {L" 7. 8.9.10.11", 0x0708090A},
        {L"host", 0},
    };
    for (const auto& [text, address] : cases)
        EXPECT_EQ(CWUIInstrMultiConnDlg::PackAddress(text), address) << std::wstring(text).size();
    // FormOf packs a record's address with the same rules, so three numbers again leave the last
    // byte 0.
    EXPECT_EQ(CWUIInstrMultiConnDlg::FormOf(Record(12, kLan, L"10.0.5")).address, 0x0A000500u);
}

// What the owner asks of its window.
class RecordingView : public IInstrMultiConnView
{
public:
    // Hide and enable are recorded with an empty form, so only show carries one.
    void ShowForm(const CKInstrMultiConnForm& form) override { Add("show", form); }
    void HideDialog() override { Add("hide", {}); }
    void EnableDialog() override { Add("enable", {}); }

    // Returns a copy under the lock, because calls are added on the host thread while the test
    // reads them.
    std::vector<std::pair<std::string, CKInstrMultiConnForm>> Calls()
    {
        std::lock_guard guard(mutex);
        return calls;
    }

private:
    void Add(std::string call, CKInstrMultiConnForm form)
    {
        std::lock_guard guard(mutex);
        calls.emplace_back(std::move(call), form);
    }

    std::mutex mutex;
    std::vector<std::pair<std::string, CKInstrMultiConnForm>> calls;
};

// The owner hosted on a plain worker thread (in the program, the
// user-interface manager's), talking to a real instrument manager thread.
class MultiConnOwnerTest : public testing::Test {
protected:
    MultiConnOwnerTest()
    {
        // Both threads are started before the owner is wired to the manager and the view, so the
        // first job finds both running.
        EXPECT_TRUE(instrMgr.Start());
        EXPECT_TRUE(host.Start());
        owner.SetInstrMgrThread(&instrMgr);
        owner.SetView(view);
    }
    ~MultiConnOwnerTest() override
    {
        host.PutMessage(TQMSG_QUIT);
        instrMgr.PutMessage(TQMSG_QUIT);
        EXPECT_TRUE(host.Join(10s));
        EXPECT_TRUE(instrMgr.Join(10s));
    }

    // Runs a job of the owner on its host thread and waits for it.
    void OnHost(std::function<void()> job)
    {
        // The job refers to locals of this frame; waiting on the future before returning keeps
        // them alive until the job ends. If the post fails, the assertion returns without waiting.
        std::promise<void> done;
        ASSERT_TRUE(host.PostToUIInbox([&] {
            job();
            done.set_value();
        }));
        done.get_future().wait();
    }

    CKInstrIIOPolydyneSettings Settings()
    {
        return instrMgr.GetParamRecord<CKInstrIIOPolydyneSettings>(INSTRMGR_PARAM_SETTINGS, 0, GSD_TYPE_VOID_PTR);
    }

    CKWatchdog watchdog {std::chrono::seconds(60)};
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CWInstrIIOPolydyneMgrThread instrMgr {4, 4};
    CWUIThread host;
    std::shared_ptr<RecordingView> view = std::make_shared<RecordingView>();
    CWUIInstrMultiConnDlg owner {4};
};

TEST_F(MultiConnOwnerTest, ShowReadsTheInstrumentSettings)
{
    CKInstrIIOPolydyneSettings settings = Record(16, kUsb, L"127.0.0.7");
    settings.applyModel = settings.applyConnection = true;
    instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));

    OnHost([&] { owner.OnShowWindow(); });
    ASSERT_EQ(view->Calls().size(), 1u);
    EXPECT_EQ(view->Calls()[0].first, "show");
    EXPECT_EQ(view->Calls()[0].second, (CKInstrMultiConnForm {2, 1, 0x7F000007}));
}

TEST_F(MultiConnOwnerTest, ApplySendsModelAndConnectionOnly)
{
    CKInstrIIOPolydyneSettings settings = Settings();
    settings.rcvrs[2].on = true;
    settings.xcvrRate = 5;
    settings.xmtrs[1].attendB = 7;
    instrMgr.SetParam(INSTRMGR_PARAM_SETTINGS, 0, static_cast<void*>(&settings));

    // Entries are list positions, not model codes: entry 5 sends code 10.
    CWUIInstrMultiConnDlg::ApplyValues values;
    values.modelEntry = 5;       // "FMCDAQ2"
    values.connectionEntry = 1;  // "IIO over USB (Auto)"
    values.address = {127, 0, 0, 12};
    OnHost([&] { owner.OnApplyButton(values); });

    const CKInstrIIOPolydyneSettings after = Settings();
    EXPECT_EQ(after.model, 10);
    EXPECT_EQ(after.connectionType, kUsb);
    EXPECT_EQ(after.ipAddress, std::optional<std::wstring>(L"127.0.0.12"));
    // Receivers, sample rate and transmitter attenuation keep their values, because apply flags
    // only the model and connection.
    EXPECT_TRUE(after.rcvrs[2].on);
    EXPECT_EQ(after.xcvrRate, 5);
    EXPECT_EQ(after.xmtrs[1].attendB, 7);
    ASSERT_EQ(view->Calls().size(), 1u);
    EXPECT_EQ(view->Calls()[0].first, "hide");

    // Nothing selected: the FMCOMMS3 over LAN.
    OnHost([&] { owner.OnApplyButton(CWUIInstrMultiConnDlg::ApplyValues {}); });
    EXPECT_EQ(Settings().model, 12);
    EXPECT_EQ(Settings().connectionType, kLan);
    EXPECT_EQ(Settings().ipAddress, std::optional<std::wstring>(L"0.0.0.0"));
    EXPECT_TRUE(presenter.Errors().empty());
}

TEST_F(MultiConnOwnerTest, ErrorsAreShownAndTheDialogStaysOpen)
{
    // With the manager stopped, every request from the owner fails with the thread-ended text.
    instrMgr.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(instrMgr.Join(10s));

    OnHost([&] { owner.OnApplyButton(CWUIInstrMultiConnDlg::ApplyValues {}); });
    OnHost([&] { owner.OnShowWindow(); });

    const std::vector<CKError> errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].GetMessageUTF8(), CWUIThread::kThreadEnded);
    // The frames run from the failing CWUIThread call outward to the owner's handler.
    EXPECT_EQ(errors[0].GetCallStack(), "CWUIThread::SetParam\nCWUIInstrMultiConnDlg::OnApplyButton\n");
    EXPECT_EQ(errors[1].GetCallStack(), "CWUIThread::GetParam\nCWUIInstrMultiConnDlg::OnShowWindow\n");
    // Apply leaves the dialog open for another try; the dialog opens even
    // when the settings could not be read, with its controls as they were.
    const auto calls = view->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, "enable");
    EXPECT_EQ(calls[1].first, "show");
    // The show carries a default form, because the settings could not be read.
    EXPECT_EQ(calls[1].second, CKInstrMultiConnForm {});
}

} // namespace
