// Start pressed while the program is still starting: the window says that
// the start-up settings are being loaded, and the run begins once they are
// applied, with the transmitter and receiver they turn on; never the error
// that none is on.

#include "tests/e2e/CKEndToEndFixture.h"

namespace {

class CKEndToEndStartup : public CKEndToEndFixture
{
protected:
    QString Loading() const { return QString::fromStdWString(CWRovanMainWndw::kLoadingText); }

    // Start pressed once ready() holds, while the start-up settings are
    // still being loaded: the run goes, and nothing is refused.
    void PressStartWhen(const std::function<bool()>& ready)
    {
        WriteStartupFile(MainScenarioSettings());
        Launch();
        ASSERT_TRUE(PumpUntil(ready, std::chrono::seconds(20)));
        EXPECT_EQ(Pane(2), Loading());
        EXPECT_TRUE(WaitForBlocksAfter([this] { app->MainWindow()->DoToolbarStart(); }));
        EXPECT_TRUE(app->MainWindow()->StartupSettingsApplied());
        EXPECT_NE(Pane(2), Loading());
        ExpectNoErrors();
        EXPECT_EQ(Exit(), 0);
    }
};

TEST_F(CKEndToEndStartup, StartPressedBeforeTheThreadsAreReadyRunsOnceTheSettingsAreApplied)
{
    PressStartWhen([] { return true; });
}

TEST_F(CKEndToEndStartup, StartPressedDuringTheStartupRecallRunsOnceItIsOver)
{
    PressStartWhen([this] { return app->MainWindow()->AllThreadsReady() && app->MainWindow()->SettingsChainRunning(); });
}

} // namespace
