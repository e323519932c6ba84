// Whole-system figures of the program running against the board emulator:
// cycles per second, the GUI event loop's lateness, resident memory over the
// run and CPU time per cycle. The emulator runs in the same process, so the
// CPU time includes its share of serving the blocks.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kBigBlock = 1 << 16;

// How late a 5 ms timer on the GUI thread fires, every time it fires.
class CKLatenessRecorder
{
public:
    CKLatenessRecorder()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            lateness.push_back(std::chrono::duration<double, std::milli>(now - last).count() - 5.0);
            last = now;
        });
        last = Clock::now();
        timer.start();
    }
    double Percentile(double p) const
    {
        std::vector<double> sorted = lateness;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 0.0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))];
    }

private:
    QTimer timer;
    Clock::time_point last;
    std::vector<double> lateness;
};

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// An AD9081 board (four receive paths), receive only (the tone's rate is
// one of the AD9361's), all four receivers on with 2^16 samples each, every
// plot window of every set shown.
std::string AllReceiversAllPlots(const std::string& mainSettings)
{
    std::string settings = mainSettings;
    settings.replace(settings.find("Model = 12"), 10, "Model = 9");
    const std::string xmtrOn = "Instr:Polydyne:0:Xmtr on = 1\r\n";
    settings.erase(settings.find(xmtrOn), xmtrOn.size());
    for (int k = 1; k < 4; ++k)
        settings += "Instr:Polydyne:" + std::to_string(k) + ":Rcvr on = 1\r\n";
    for (int set = 1; set <= 4; ++set)
        for (const char* kind : { "PlotTD", "PlotSpectrum", "PlotPersSpec", "PlotSpgm", "PlotFind" })
            settings += kind + std::to_string(set) + ":Visible = 1\r\n";
    return settings;
}

using CKEndToEndMeasures = CKEndToEndFixture;

// VH_E2E_SECONDS sets the length of the run (20 s unless given); the soak
// runs ten minutes.
TEST_F(CKEndToEndMeasures, WholeSystemRun)
{
    const char* given = std::getenv("VH_E2E_SECONDS");
    const int seconds = given ? std::atoi(given) : 20;
    emulator.SetBoard(CKIIOBoard::Make(CKIIOFamily::AD9081));
    // The program's own plot threads: nothing of the harness keeps a record
    // that grows with the run.
    factory.makePlot = CWRovanThreadFactory::Program().makePlot;
    WriteStartupFile(AllReceiversAllPlots(MainScenarioSettings(kBigBlock)));
    StartProgram();
    app->MainWindow()->DoToolbarArrangeWindows();
    app->MainWindow()->DoToolbarStart();
    const auto cycles = [this] { return emulator.Buffer("axi-ad9081-rx-hpc").samplesRead / kBigBlock; };
    ASSERT_TRUE(PumpUntil([&] { return cycles() >= 3; }, 30s))
        << emulator.Buffer("axi-ad9081-rx-hpc").samplesRead << " "
        << (presenter.Errors().empty() ? "" : presenter.Errors()[0].GetMessageUTF8() + presenter.Errors()[0].GetCallStack());

    CKLatenessRecorder lateness;
    const auto start = Clock::now();
    const uint64_t cyclesAtStart = cycles();
    const double cpuAtStart = CpuSeconds();
    const auto settled = start + std::min(std::chrono::seconds(60), std::chrono::seconds(seconds) / 4);
    double residentSettled = 0.0;
    double residentPeak = 0.0;
    PumpUntil([&] {
        const auto now = Clock::now();
        // The emulator's command log would grow with every block.
        emulator.ClearLogs();
        residentPeak = std::max(residentPeak, ResidentMiB());
        if (residentSettled == 0.0 && now >= settled)
            residentSettled = ResidentMiB();
        return now >= start + std::chrono::seconds(seconds);
    }, std::chrono::seconds(seconds + 5));
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const uint64_t ran = cycles() - cyclesAtStart;
    const double cpu = CpuSeconds() - cpuAtStart;
    const double residentEnd = ResidentMiB();

    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();

    const double growth = (residentEnd - residentSettled) / residentSettled;
    std::printf("4 receivers x 2^16, %.0f s: %.2f cycles/s, CPU %.1f ms per cycle\n", elapsed, ran / elapsed,
        1000.0 * cpu / std::max<uint64_t>(ran, 1));
    std::printf("GUI event loop lateness: p99 %.1f ms, max %.1f ms\n", lateness.Percentile(0.99),
        lateness.Percentile(1.0));
    std::printf("Resident memory: %.1f MiB settled, %.1f MiB at the end (%+.1f %%), peak %.1f MiB\n", residentSettled,
        residentEnd, 100.0 * growth, residentPeak);
    EXPECT_GT(ran, 0u);
    // The targets hold for the soak; a short run only reports its figures.
    if (seconds >= 600) {
        EXPECT_LT(lateness.Percentile(0.99), 20.0);
        EXPECT_LT(lateness.Percentile(1.0), 50.0);
        EXPECT_LT(growth, 0.05);
    }
}

} // namespace
