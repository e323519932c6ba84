#include "app/gui/tests/CKAppFixture.h"

#include <QTest>
#include <QTimer>

#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


namespace {

// A board address that takes connections and never answers: a listening
// socket that never accepts.
class CKDeafListener
{
public:
    explicit CKDeafListener(const char* address)
    {
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(socketFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in place {};
        place.sin_family = AF_INET;
        place.sin_port = htons(30431);
        inet_pton(AF_INET, address, &place.sin_addr);
        listening = bind(socketFd, reinterpret_cast<sockaddr*>(&place), sizeof place) == 0 && listen(socketFd, 4) == 0;
    }
    ~CKDeafListener() { Close(); }
    void Close()
    {
        if (socketFd >= 0)
            close(socketFd);
        socketFd = -1;
    }

    bool listening = false;

private:
    int socketFd = -1;
};

// Measures how late a 5 ms timer on the GUI thread fires.
class CKLatenessProbe
{
public:
    CKLatenessProbe()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const auto now = std::chrono::steady_clock::now();
            worst = std::max(worst, now - last - std::chrono::milliseconds(5));
            last = now;
        });
        last = std::chrono::steady_clock::now();
        timer.start();
    }

    std::chrono::steady_clock::duration worst {};

private:
    QTimer timer;
    std::chrono::steady_clock::time_point last;
};

using CWRovanAppLatenessTest = CKAppFixture;

// The GUI thread never waits on a worker: through start-up with the real
// managers, a connection to a board that never answers, and exit, its
// events are never held up by more than 50 ms.
TEST_F(CWRovanAppLatenessTest, TheEventLoopNeverStalls)
{
    CKDeafListener board("127.0.0.93");
    ASSERT_TRUE(board.listening);
    WriteStartupFile("Instr:Polydyne:Model = 12\r\nInstr:Polydyne:Connection type = 1\r\n"
                     "Instr:Polydyne:IP address = \"127.0.0.93\"\r\nInstr:Polydyne:0:Rcvr on = 1\r\n");
    const CWRovanThreadFactory program = CWRovanThreadFactory::Program();
    factory.makeDataMgr = program.makeDataMgr;
    factory.makeMultiDataMgr = program.makeMultiDataMgr;
    factory.makeInstrMgr = program.makeInstrMgr;
    factory.makeEngine = program.makeEngine;

    // The event loop starts once InitInstance has built the main window, and
    // paints it first; from then on it must never stall.
    Launch();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
    std::optional<CKLatenessProbe> probe;
    probe.emplace();
    WaitUntilReady();
    Window().Command(32778)->trigger();  // Start: the engine has the board connected
    PumpFor(std::chrono::milliseconds(1000));
    Window().close();
    ASSERT_TRUE(PumpUntil([&] { return Window().ShutDownOver(); }));
    const auto worst = probe->worst;
    probe.reset();
    // The connection was still waiting for the board all along.
    EXPECT_TRUE(presenter.Errors().empty());
    board.Close();
    EXPECT_EQ(app->ExitThreads(std::chrono::seconds(10)), 0);
    EXPECT_FALSE(presenter.Errors().empty());

    const auto worstMs = std::chrono::duration_cast<std::chrono::microseconds>(worst).count() / 1000.0;
    std::printf("GUI event loop: worst lateness %.1f ms\n", worstMs);
    EXPECT_LT(worst, std::chrono::milliseconds(50)) << worstMs << " ms";
}

} // namespace
