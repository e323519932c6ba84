/*
 * Tests the dialog manager thread and the owners of the active-plots and find-signal dialogs. It
 * uses a view that records every form and call, and recording threads that log each get and set as
 * text. The active-plots owner reads visibility from every plot of every set to fill its form,
 * then applies visibility set by set and stops at the first failure. The find owner reads and
 * writes the engine switch before the data manager's file name. The manager thread reports unknown
 * dialog types and keeps serving its queue, and the settings choosers post a chosen name to the
 * main window.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/CWRovanActivePlotsDlg.h"
#include "app/CWRovanEngineParams.h"
#include "app/CWRovanProcFindDlg.h"
#include "app/CWRovanUIMgrDialogs.h"
#include "app/CWRovanUIMgrThread.h"
#include "app/tests/CKRecordingThread.h"
#include "iqfiles/CKDataMgr.h"
#include "plotting/CWUIPlotParams.h"
#include "tests/support/CKRecordingMainWindowSink.h"
#include "tests/support/CKRecordingPresenter.h"
#include "tests/support/CKWatchdog.h"

namespace {

using Kind = CWRovanPlotKind;

// Records what an owner asks of its window.
class CKRecordingDialogView : public IRovanActivePlotsView, public IRovanProcFindView
{
public:
    // Each override only appends, so a test can compare the whole sequence of forms and calls an
    // owner produced.
    void ShowForm(const std::optional<CKRovanActivePlotsForm>& form) override { plotsForms.push_back(form); }
    void ShowForm(const CKRovanProcFindForm& form) override { findForms.push_back(form); }
    void HideDialog() override { calls.push_back("hide"); }
    void EnableDialog() override { calls.push_back("enable"); }

    std::vector<std::optional<CKRovanActivePlotsForm>> plotsForms;
    std::vector<CKRovanProcFindForm> findForms;
    std::vector<std::string> calls;
};

// What was posted to the main window, apart from the threads' ready reports.
std::vector<CWMainWindowMessage> Posted(const CKRecordingMainWindowSink& sink)
{
    std::vector<CWMainWindowMessage> posted = sink.Messages();
    // Drops WMU_THREAD_READY so the tests compare only the messages the dialogs themselves post.
    std::erase_if(posted, [](const CWMainWindowMessage& m) { return m.message == WMU_THREAD_READY; });
    return posted;
}

class CWRovanUIMgrTest : public testing::Test
{
protected:
    CKWatchdog watchdog;
    CKRecordingPresenter presenter;
    CKRecordingMainWindowSink sink;
    CKEventLog log;
    CKRecordingThreads threads { log };
    std::shared_ptr<CKRecordingDialogView> view = std::make_shared<CKRecordingDialogView>();
};

TEST_F(CWRovanUIMgrTest, UnknownDialogTypesAreReportedAndTheThreadGoesOn)
{
    CWRovanUIMgrThread thread(4, 4);
    ASSERT_TRUE(thread.Start());
    thread.PutMessage(TQMSG_SHOW_DIALOG, 0);
    thread.PutMessage(TQMSG_SHOW_DIALOG, 16);
    thread.SetParam(1, true);  // answered with no value: the queue is still served
    thread.PutMessage(TQMSG_QUIT);
    // The join succeeds only if the queue was still being served after both errors, so the quit
    // was reached.
    ASSERT_TRUE(thread.Join(std::chrono::seconds(10)));

    const std::vector<CKError> errors = presenter.Errors();
    ASSERT_EQ(errors.size(), 2u);
    for (const CKError& e : errors) {
        EXPECT_EQ(e.GetMessageUTF8(), "Unknown dialog type.");
        EXPECT_EQ(e.GetCallStack(),
            "CWRovanUIMgr::ShowDialog\nCWRovanUIMgrThread::OnMsgShowDialog\nCWRovanUIMgrThread::OnIdle\n");
    }
}

// The refresh callback runs only for a hidden window; a shown window is raised instead and not
// refreshed again.
TEST_F(CWRovanUIMgrTest, ShowsAHiddenWindowAndRaisesAShownOne)
{
    struct State : IRovanWindowState {
        bool IsShown() const override { return shown; }
        void Raise() override { ++raised; }
        bool shown = false;
        int raised = 0;
    };
    auto state = std::make_shared<State>();
    int refreshed = 0;
    CWRovanUIMgr manager(4, 4, threads.registry.uiMgrThread);
    manager.Create({ { UIMGR_DLG_ACTIVE_PLOTS, nullptr, state, [&] { ++refreshed; } } }, nullptr);

    manager.ShowDialog(UIMGR_DLG_ACTIVE_PLOTS);
    EXPECT_EQ(refreshed, 1);
    state->shown = true;
    manager.ShowDialog(UIMGR_DLG_ACTIVE_PLOTS);
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(state->raised, 1);
    manager.ShowDialog(UIMGR_DLG_AD9361);  // a slot without a window shows nothing
}

// Plot index 2 is the third set, which the log calls spectrum3, and form entry 2 selects sets 1 to
// 3. Twenty gets follow, set by set, with the five kinds in a fixed order.
TEST_F(CWRovanUIMgrTest, ActiveWindowsOpensWithTheHighestSetShowingAWindow)
{
    threads.Plot(Kind::Spectrum, 2).SetBoolAnswer(SPECTRUM_PARAM_VISIBLE, 0, true);
    CWRovanActivePlotsDlg dialog(threads.registry, 4);
    dialog.SetView(view);
    dialog.OnShowWindow();

    CKRovanActivePlotsForm expected;
    expected.setsEntry = 2;
    expected.kinds[static_cast<int>(Kind::Spectrum)] = true;
    ASSERT_EQ(view->plotsForms.size(), 1u);
    EXPECT_EQ(view->plotsForms[0], expected);

    std::vector<std::string> gets;
    for (int set = 1; set <= 4; ++set)
        for (const char* kind : { "td%d get 2[0]", "spectrum%d get 4[0]", "pers%d get 2[0]", "spgm%d get 2[0]",
                 "find%d get 2[0]" })
            gets.push_back(CKCFormat::Format(kind, set));
    EXPECT_EQ(log.Events(), gets);
}

TEST_F(CWRovanUIMgrTest, ActiveWindowsWithNothingVisibleSelectsTheFirstEntry)
{
    CWRovanActivePlotsDlg dialog(threads.registry, 4);
    dialog.SetView(view);
    dialog.OnShowWindow();
    ASSERT_EQ(view->plotsForms.size(), 1u);
    EXPECT_EQ(view->plotsForms[0], CKRovanActivePlotsForm {});
}

TEST_F(CWRovanUIMgrTest, ActiveWindowsApplySetsEveryWindowAndHidesSetsAboveTheSelection)
{
    CWRovanActivePlotsDlg dialog(threads.registry, 4);
    dialog.SetView(view);
    CWRovanActivePlotsDlg::ApplyValues values;
    values.form.setsEntry = 1;
    values.form.kinds[static_cast<int>(Kind::TimeDomain)] = true;
    values.form.kinds[static_cast<int>(Kind::Find)] = true;
    values.autoArrange = false;
    // With autoArrange off nothing reaches the main window; turning it on posts exactly one
    // WMU_ARRANGE_WINDOWS.
    dialog.OnApplyButton(values);

    std::vector<std::string> sets;
    for (int set = 1; set <= 4; ++set) {
        // Entry 1 shows sets 1 and 2: these take the ticked kinds, while sets 3 and 4 get 0 for
        // every kind.
        const bool shownSet = set <= 2;
        sets.push_back(CKCFormat::Format("td%d set 2[0]=%d", set, shownSet ? 1 : 0));
        sets.push_back(CKCFormat::Format("spectrum%d set 4[0]=0", set));
        sets.push_back(CKCFormat::Format("pers%d set 2[0]=0", set));
        sets.push_back(CKCFormat::Format("spgm%d set 2[0]=0", set));
        sets.push_back(CKCFormat::Format("find%d set 2[0]=%d", set, shownSet ? 1 : 0));
    }
    EXPECT_EQ(log.Events(), sets);
    EXPECT_EQ(view->calls, std::vector<std::string> { "hide" });
    EXPECT_TRUE(Posted(sink).empty());

    values.autoArrange = true;
    dialog.OnApplyButton(values);
    ASSERT_EQ(Posted(sink).size(), 1u);
    EXPECT_EQ(Posted(sink)[0].message, WMU_ARRANGE_WINDOWS);
}

TEST_F(CWRovanUIMgrTest, ActiveWindowsApplyThatFailsKeepsTheDialogOpen)
{
    // Plot index 1 is the second set, so the log stops at pers2, the failing set. Later sets are
    // not touched, and the view is enabled rather than hidden.
    threads.Plot(Kind::PersSpec, 1).FailParam(PLOT_PARAM_VISIBLE);
    CWRovanActivePlotsDlg dialog(threads.registry, 4);
    dialog.SetView(view);
    // Default values tick no kind, so every set written before the failure gets 0.
    dialog.OnApplyButton({});

    EXPECT_EQ(log.Events(), (std::vector<std::string> { "td1 set 2[0]=0", "spectrum1 set 4[0]=0", "pers1 set 2[0]=0",
                                "spgm1 set 2[0]=0", "find1 set 2[0]=0", "td2 set 2[0]=0", "spectrum2 set 4[0]=0",
                                "pers2 set 2[0]=0" }));
    EXPECT_EQ(view->calls, std::vector<std::string> { "enable" });
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_EQ(presenter.Errors()[0].GetMessageUTF8(), "Stand-in failure.");
    EXPECT_TRUE(Posted(sink).empty());
}

// The engine switch is read before the file name, and both reach the form.
TEST_F(CWRovanUIMgrTest, FindASignalReadsTheSwitchThenTheName)
{
    threads.Named(threads.registry.engineThread).SetBoolAnswer(ENGINE_PARAM_FIND_SIGNAL_ON, 0, true);
    threads.Named(threads.registry.dataMgrThread).SetStringAnswer(DATAMGR_PARAM_FILE_NAME, L"/ref/burst.iqbin");
    CWRovanProcFindDlg dialog(threads.registry);
    dialog.SetView(view);
    dialog.OnShowWindow();

    EXPECT_EQ(log.Events(), (std::vector<std::string> { "engine get 2[0]", "data get 1[0]" }));
    ASSERT_EQ(view->findForms.size(), 1u);
    EXPECT_EQ(view->findForms[0], (CKRovanProcFindForm { true, L"/ref/burst.iqbin" }));

    // No name back: the edit keeps its text.
    threads.Named(threads.registry.dataMgrThread).SetStringAnswer(DATAMGR_PARAM_FILE_NAME, L"");
    dialog.OnShowWindow();
    EXPECT_EQ(view->findForms[1], (CKRovanProcFindForm { true, std::nullopt }));
}

// A name is sent only when the switch is on; each apply hides the dialog whatever was sent.
TEST_F(CWRovanUIMgrTest, FindASignalSendsTheSwitchFirstAndTheNameOnlyWhenOn)
{
    CWRovanProcFindDlg dialog(threads.registry);
    dialog.SetView(view);
    dialog.OnApplyButton({ true, L"/ref/a.iqbin" });
    dialog.OnApplyButton({ false, L"/ref/b.iqbin" });
    EXPECT_EQ(log.Events(),
        (std::vector<std::string> { "engine set 2[0]=1", "data set 1[0]=/ref/a.iqbin", "engine set 2[0]=0" }));
    EXPECT_EQ(view->calls, (std::vector<std::string> { "hide", "hide" }));
}

// A failure on the file name enables the dialog instead of hiding it, and the error's call stack
// names the apply handler.
TEST_F(CWRovanUIMgrTest, FindASignalApplyThatFailsKeepsTheDialogOpen)
{
    threads.Named(threads.registry.dataMgrThread).FailParam(DATAMGR_PARAM_FILE_NAME);
    CWRovanProcFindDlg dialog(threads.registry);
    dialog.SetView(view);
    dialog.OnApplyButton({ true, L"/ref/a.iqbin" });
    EXPECT_EQ(view->calls, std::vector<std::string> { "enable" });
    ASSERT_EQ(presenter.Errors().size(), 1u);
    EXPECT_NE(presenter.Errors()[0].GetCallStack().find("CWRovanProcFindDlg::OnApplyButton"), std::string::npos);
}

struct SaveNameCase {
    std::string typed;
    std::string saved;
};

class CWRovanSaveNameTest : public testing::TestWithParam<SaveNameCase> {};

// Appends ".config" unless the name already ends in it. The match is case-sensitive, so ".CONFIG"
// gets a second extension; ".config" alone is kept, and "x" becomes "x.config".
TEST_P(CWRovanSaveNameTest, AppendsTheExtensionUnlessTheNameEndsInIt)
{
    EXPECT_EQ(CWRovanUIMgr::SaveFileName(GetParam().typed), GetParam().saved);
}

INSTANTIATE_TEST_SUITE_P(Names, CWRovanSaveNameTest,
    testing::Values(SaveNameCase { "/home/u/bench", "/home/u/bench.config" },
        SaveNameCase { "/home/u/bench.config", "/home/u/bench.config" },
        SaveNameCase { "/home/u/bench.CONFIG", "/home/u/bench.CONFIG.config" },
        SaveNameCase { ".config", ".config" }, SaveNameCase { "x", "x.config" }));

// The settings-file choosers answer on the manager's own thread; a chosen
// name begins the main window's chain, cancel posts nothing.
TEST_F(CWRovanUIMgrTest, SettingsFileDialogsHandTheChosenNameToTheMainWindow)
{
    // Answers each question at once on the asking thread with next; while next is empty, the
    // answer means cancel.
    struct Chooser : IRovanSettingsFileView {
        void AskSaveFileName(const std::string& defaultName, Answer answer) override
        {
            asked.push_back("save " + defaultName);
            answer(next);
        }
        void AskRecallFileName(const std::string& defaultName, Answer answer) override
        {
            asked.push_back("recall " + defaultName);
            answer(next);
        }
        std::vector<std::string> asked;
        std::optional<std::string> next;
    };
    auto chooser = std::make_shared<Chooser>();
    CWRovanUIMgrThread thread(4, 4);
    // The windows are set before Start, so the thread has its chooser from its first message.
    thread.SetWindows({}, chooser);
    ASSERT_TRUE(thread.Start());

    // next is still empty, so both of these first questions are cancelled and post nothing.
    thread.PutMessage(TQMSG_SHOW_DIALOG, UIMGR_DLG_SAVE_SETTINGS);  // cancelled
    thread.PutMessage(TQMSG_SHOW_DIALOG, UIMGR_DLG_RECALL_SETTINGS);
    thread.SetParam(1, true);
    chooser->next = "/tmp/x/bench";
    thread.PutMessage(TQMSG_SHOW_DIALOG, UIMGR_DLG_SAVE_SETTINGS);
    thread.PutMessage(TQMSG_SHOW_DIALOG, UIMGR_DLG_RECALL_SETTINGS);
    // Waits for two messages other than ready reports before sending the quit, since the choosers'
    // answers post from the manager thread.
    ASSERT_TRUE(sink.WaitFor([](const auto& messages) {
        return std::count_if(messages.begin(), messages.end(),
                   [](const CWMainWindowMessage& m) { return m.message != WMU_THREAD_READY; })
            >= 2;
    }));
    thread.PutMessage(TQMSG_QUIT);
    ASSERT_TRUE(thread.Join(std::chrono::seconds(10)));

    const std::vector<CWMainWindowMessage> posted = Posted(sink);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WMU_BEGIN_SAVE_SETTINGS);
    // The saved name gets the extension appended by SaveFileName, while the recalled name is
    // posted unchanged.
    EXPECT_EQ(posted[0].text, L"/tmp/x/bench.config");
    EXPECT_EQ(posted[1].message, WMU_BEGIN_RECALL_SETTINGS);
    EXPECT_EQ(posted[1].text, L"/tmp/x/bench");
    // The first question asked was the cancelled save, and the default name it offered already
    // ends in the extension.
    EXPECT_EQ(chooser->asked.front(), "save Velcor Halvery Settings.config");
    EXPECT_TRUE(presenter.Errors().empty());
}

} // namespace
