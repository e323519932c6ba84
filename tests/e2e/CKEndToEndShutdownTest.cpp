#include "tests/e2e/CKEndToEndFixture.h"

#include "tests/e2e/CKBusyCores.h"

namespace {

using namespace std::chrono_literals;

using CKEndToEndShutdown = CKEndToEndFixture;

// A receiver block interpolated a million times (the fewest samples the
// board sends, 32, become 32 million): the run makes blocks that take
// seconds to process and draw, longer still on busy cores. The user
// presses Start, then Stop, and once the engine has stopped closes the
// window while the plots still draw the last block: every thread ends
// within the program's time limit.
TEST_F(CKEndToEndShutdown, EveryThreadEndsInTimeWhenClosedWhileAHugeBlockIsDrawn)
{
    WriteStartupFile(MainScenarioSettings(-5) +
        "Rcvr:0:SampleRateMgr:Interpolation on = 1\r\n"
        "Rcvr:0:SampleRateMgr:Interpolation rate = 1000000\r\n");
    StartProgram();
    CKBusyCores busy;
    app->MainWindow()->DoToolbarStart();
    PumpFor(1500ms);
    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 60s));
    EXPECT_EQ(Exit(CWRovanApp::kJoinLimit), 0);
}

} // namespace
