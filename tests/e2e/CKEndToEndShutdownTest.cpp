#include "tests/e2e/CKEndToEndFixture.h"

#include <atomic>
#include <thread>
#include <vector>

#include "bench/support/CKAffinityCores.h"

namespace {

using namespace std::chrono_literals;

using CKEndToEndShutdown = CKEndToEndFixture;

// One spinning thread per core this process may use, at the priority of
// the thread that makes them: the program's threads compete for every core
// as on a machine busy with other work.
class CKBusyCores
{
public:
    CKBusyCores()
    {
        for (unsigned i = 0; i < AffinityCores(); ++i)
            spinners.emplace_back([this] {
                while (!stop.load(std::memory_order_relaxed)) {
                }
            });
    }
    ~CKBusyCores()
    {
        stop = true;
        for (std::thread& spinner : spinners)
            spinner.join();
    }
    CKBusyCores(const CKBusyCores&) = delete;
    CKBusyCores& operator=(const CKBusyCores&) = delete;

private:
    std::atomic<bool> stop { false };
    std::vector<std::thread> spinners;
};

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
