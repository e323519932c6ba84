// Whole-system figures of the program running against the board emulator,
// four receivers of 2^16 samples each and the plot windows at the sizes the
// arrange command gives twenty of them: the cycles per second with every
// plot visible against the slowest plot's rate when it is the only one
// visible (both in the same run, the windows keeping their size, in
// alternating phases so that a change of the machine's load biases neither),
// the GUI event loop's lateness, resident memory over the run and CPU time
// per cycle. The emulator runs in the same process, so the CPU time includes
// its share of serving the blocks.

#include "tests/e2e/CKEndToEndFixture.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <malloc.h>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CWRovanPlotKinds.h"
#include "app/CWRovanPlotLayout.h"
#include "app/CWRovanThreadRegistry.h"
#include "bench/support/CKAffinityCores.h"
#include "core/CKErrorDlg.h"
#include "core/gui/CWErrorDialog.h"
#include "core/gui/CWErrorPresenter.h"
#include "tests/e2e/CKBusyCores.h"
#include "tests/e2e/measures/CKStallSampler.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/gui/CWPlotHost.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kBigBlock = 1 << 16;
constexpr int kReceivers = 4;
// Each phase in which one plot is visible alone: a pause for the change to
// take hold, then the counted time.
constexpr auto kAloneSettle = 1s;
constexpr auto kAloneCounted = 4s;
// The alone phases and the phase with every plot visible alternate this often.
constexpr int kRounds = 3;

// How late a 5 ms timer on the GUI thread fires, every time it fires while
// recording: counted in bins of 0.1 ms (the last open-ended) besides the
// largest, so that the record does not grow with the run; the soak measures
// the program's resident memory, not its own.
class CKLatenessRecorder
{
public:
    explicit CKLatenessRecorder(CKStallSampler& stalls)
        : stalls(stalls)
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            this->stalls.Beat();
            Record(std::chrono::duration<double, std::milli>(now - last).count() - 5.0);
            last = now;
        });
    }
    void Start()
    {
        last = Clock::now();
        timer.start();
        stalls.SetWatching(true);
    }
    void Stop()
    {
        stalls.SetWatching(false);
        timer.stop();
    }
    // The upper edge of the bin that holds the p-quantile, at most the largest.
    double Percentile(double p) const
    {
        if (count == 0)
            return 0.0;
        const uint64_t rank = std::min(count - 1, static_cast<uint64_t>(p * static_cast<double>(count)));
        uint64_t below = 0;
        size_t bin = 0;
        while (below + bins[bin] <= rank)
            below += bins[bin++];
        return bin == kBins ? largest : std::min(largest, static_cast<double>(bin + 1) * kBinMs);
    }

private:
    static constexpr double kBinMs = 0.1;
    static constexpr size_t kBins = 20000;

    void Record(double ms)
    {
        const double bin = std::floor(std::max(ms, 0.0) / kBinMs);
        ++bins[bin < static_cast<double>(kBins) ? static_cast<size_t>(bin) : kBins];
        largest = count == 0 ? ms : std::max(largest, ms);
        ++count;
    }

    CKStallSampler& stalls;
    QTimer timer;
    Clock::time_point last;
    std::vector<uint64_t> bins = std::vector<uint64_t>(kBins + 1, 0);
    uint64_t count = 0;
    double largest = 0.0;
};

// The middle value (of an even count, the upper of the two middle ones).
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double ResidentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The process's resident memory by kind, and the heap's bytes in use, in MiB.
struct MemoryUse {
    double anonymous = 0.0;
    double file = 0.0;
    double shared = 0.0;
    double heapInUse = 0.0;
    double heapHeld = 0.0;

    static MemoryUse Now()
    {
        MemoryUse use;
        std::ifstream status("/proc/self/status");
        std::string key;
        double kib = 0.0;
        while (status >> key) {
            if (key == "RssAnon:" && status >> kib)
                use.anonymous = kib / 1024.0;
            else if (key == "RssFile:" && status >> kib)
                use.file = kib / 1024.0;
            else if (key == "RssShmem:" && status >> kib)
                use.shared = kib / 1024.0;
        }
        const struct mallinfo2 heap = mallinfo2();
        use.heapInUse = (heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        use.heapHeld = (heap.arena + heap.hblkhd) / (1024.0 * 1024.0);
        return use;
    }
    void Print(const char* when) const
    {
        std::printf("  %-8s anonymous %.1f, file %.1f, shared %.1f MiB; heap %.1f MiB in use of %.1f held\n", when,
            anonymous, file, shared, heapInUse, heapHeld);
    }
};

double CpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The machine's load averages over 1, 5 and 15 minutes.
std::array<double, 3> LoadAverages()
{
    std::ifstream loadavg("/proc/loadavg");
    std::array<double, 3> load {};
    loadavg >> load[0] >> load[1] >> load[2];
    return load;
}

// Runs the GUI thread's event loop as the program does (it sleeps while
// nothing is due, unlike a polling pump) until done() or the limit, looking
// at done() every 20 ms.
bool RunEventLoopUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (done() || Clock::now() > deadline)
            loop.quit();
    });
    look.start(20);
    loop.exec();
    return done();
}

// An AD9081 board (four receive paths), receive only (the tone's rate is
// one of the AD9361's), all four receivers on with 2^16 samples each, every
// plot window of every set shown, the main window the size of a laptop's
// screen (the rectangle is top, left, bottom, right) so that the arranged
// plots are about 320 x 150.
std::string AllReceiversAllPlots(const std::string& mainSettings)
{
    std::string settings = mainSettings;
    settings.replace(settings.find("Model = 12"), 10, "Model = 9");
    const std::string smallWindow = "MainWindow:Rect = 40 30 640 730";
    settings.replace(settings.find(smallWindow), smallWindow.size(), "MainWindow:Rect = 0 0 768 1366");
    const std::string xmtrOn = "Instr:Polydyne:0:Xmtr on = 1\r\n";
    settings.erase(settings.find(xmtrOn), xmtrOn.size());
    for (int k = 1; k < kReceivers; ++k)
        settings += "Instr:Polydyne:" + std::to_string(k) + ":Rcvr on = 1\r\n";
    for (int set = 1; set <= kRovanNumPlotSets; ++set)
        for (const char* kind : { "PlotTD", "PlotSpectrum", "PlotPersSpec", "PlotSpgm", "PlotFind" })
            settings += kind + std::to_string(set) + ":Visible = 1\r\n";
    return settings;
}

class CKEndToEndMeasures : public CKEndToEndFixture
{
protected:
    // Cycles the engine has run: each one reads one buffer holding a block of
    // every receiver.
    uint64_t Cycles() { return emulator.Buffer("axi-ad9081-rx-hpc").samplesRead / (kReceivers * kBigBlock); }

    // Shows the plots for which shown(kind, set index) holds and hides the
    // others, as the Active Windows dialog does: a waiting visibility set to
    // each plot thread, made from a task while the GUI thread runs its loop.
    // The windows keep their place and size.
    void ShowPlots(const std::function<bool(CWRovanPlotKind, int)>& shown)
    {
        const CWRovanThreadRegistry& registry = app->Registry();
        auto done = std::async(std::launch::async, [&] {
            registry.ForEachPlotBySet(CWRovanPlotKinds::kLayoutOrder,
                [&](CWRovanPlotKind kind, int set, CWUIThread* thread) {
                    thread->SetParam(CWRovanPlotKinds::Info(kind).visibleParam, shown(kind, set));
                });
        });
        ASSERT_TRUE(RunEventLoopUntil([&] { return done.wait_for(0s) == std::future_status::ready; }, 20s));
        done.get();
    }

    // Cycles per second over the given time, the GUI thread running its loop.
    double CyclesPerSecondOver(std::chrono::milliseconds counted)
    {
        RunEventLoopUntil([] { return false; }, kAloneSettle);
        const uint64_t before = Cycles();
        const auto start = Clock::now();
        RunEventLoopUntil([] { return false; }, counted);
        return (Cycles() - before) / std::chrono::duration<double>(Clock::now() - start).count();
    }

    // Until every plot window is where Arrange Windows puts it in the main
    // window's plot area (the plot threads place them between their steps).
    bool WaitUntilArranged()
    {
        CWRovanPlotLayout::Visibility visible {};
        for (auto& set : visible)
            set.fill(true);
        CWRovanMainWndw& window = *app->MainWindow();
        const std::vector<CWRovanPlotLayout::Placement> placements =
            CWRovanPlotLayout::Arrange(visible, window.UsableArea());
        return RunEventLoopUntil([&] {
            return std::all_of(placements.begin(), placements.end(), [&](const CWRovanPlotLayout::Placement& p) {
                const CKRect r = window.ClientToArea(p.rect);
                return app->PlotView(p.kind, p.setIndex)->geometry()
                    == QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
            });
        }, 60s);
    }

    // The canvas size of the first visible plot window.
    QSize ArrangedCanvasSize() const
    {
        for (CWPlotHost* host : app->MainWindow()->findChildren<CWPlotHost*>())
            if (host->isVisible())
                return host->Canvas()->size();
        return {};
    }
};

// VH_E2E_SECONDS sets the length of the run with every plot visible (20 s
// unless given); the soak runs ten minutes. Before it, each plot kind of
// set 1 is shown alone for a few seconds, then none.
TEST_F(CKEndToEndMeasures, WholeSystemRun)
{
    const char* given = std::getenv("VH_E2E_SECONDS");
    const int seconds = given ? std::atoi(given) : 20;
    emulator.SetBoard(CKIIOBoard::Make(CKIIOFamily::AD9081));
    emulator.ServeBelowTheGUI();
    WriteStartupFile(AllReceiversAllPlots(MainScenarioSettings(kBigBlock)));
    StartProgram();
    app->MainWindow()->DoToolbarArrangeWindows();
    app->MainWindow()->DoToolbarStart();
    ASSERT_TRUE(RunEventLoopUntil([&] { return Cycles() >= 3 || !presenter.Errors().empty(); }, 30s));
    ExpectNoErrors();
    ASSERT_GE(Cycles(), 3u);
    ASSERT_TRUE(WaitUntilArranged());
    const QSize canvas = ArrangedCanvasSize();
    const std::array<double, 3> loadAtStart = LoadAverages();
    std::printf("Load average at the start %.2f %.2f %.2f\n", loadAtStart[0], loadAtStart[1], loadAtStart[2]);

    // The rate each plot allows when it is the only one visible, and the rate
    // with all twenty, in alternating phases.
    struct Alone {
        const char* name;
        CWRovanPlotKind kind;
        std::vector<double> rates;
    };
    std::vector<Alone> alone { { "time domain", CWRovanPlotKind::TimeDomain, {} },
        { "spectrum", CWRovanPlotKind::Spectrum, {} }, { "persistence", CWRovanPlotKind::PersSpec, {} },
        { "spectrogram", CWRovanPlotKind::Spgm, {} }, { "find signal", CWRovanPlotKind::Find, {} } };
    double noPlot = 0.0;
    std::vector<double> allRates, slowestRates, ratios;
    std::vector<const char*> slowestNames;
    // What the GUI thread waited on whenever its loop stalled for 40 ms.
    CKStallSampler stalls(40ms);
    CKLatenessRecorder lateness(stalls);
    double elapsed = 0.0;
    uint64_t ran = 0;
    double cpu = 0.0;
    const auto settledAfter = std::min(std::chrono::seconds(60), std::chrono::seconds(seconds) / 4);
    double residentSettled = 0.0;
    MemoryUse useSettled;
    double residentPeak = 0.0;
    for (int round = 0; round < kRounds; ++round) {
        const Alone* slowest = nullptr;
        for (Alone& plot : alone) {
            ShowPlots([&](CWRovanPlotKind kind, int set) { return kind == plot.kind && set == 0; });
            plot.rates.push_back(CyclesPerSecondOver(kAloneCounted));
            if (!slowest || plot.rates.back() < slowest->rates.back())
                slowest = &plot;
        }
        if (round == 0) {
            ShowPlots([](CWRovanPlotKind, int) { return false; });
            noPlot = CyclesPerSecondOver(kAloneCounted);
        }

        ShowPlots([](CWRovanPlotKind, int) { return true; });
        RunEventLoopUntil([] { return false; }, kAloneSettle);
        lateness.Start();
        const auto start = Clock::now();
        const uint64_t cyclesAtStart = Cycles();
        const double cpuAtStart = CpuSeconds();
        const double elapsedBefore = elapsed;
        const auto phase = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::seconds(seconds))
            / kRounds;
        RunEventLoopUntil([&] {
            const auto now = Clock::now();
            // The emulator's command log would grow with every block.
            emulator.ClearLogs();
            residentPeak = std::max(residentPeak, ResidentMiB());
            if (residentSettled == 0.0 && now - start + std::chrono::duration<double>(elapsedBefore) >= settledAfter) {
                residentSettled = ResidentMiB();
                useSettled = MemoryUse::Now();
            }
            return now >= start + phase;
        }, phase + 5s);
        lateness.Stop();
        const double phaseSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        const uint64_t phaseCycles = Cycles() - cyclesAtStart;
        elapsed += phaseSeconds;
        ran += phaseCycles;
        cpu += CpuSeconds() - cpuAtStart;
        allRates.push_back(phaseCycles / phaseSeconds);
        slowestRates.push_back(slowest->rates.back());
        slowestNames.push_back(slowest->name);
        ratios.push_back(allRates.back() / slowestRates.back());
    }
    const double residentEnd = ResidentMiB();
    const MemoryUse useEnd = MemoryUse::Now();
    const std::array<double, 3> loadAtEnd = LoadAverages();

    app->MainWindow()->DoToolbarStop();
    EXPECT_TRUE(WaitEngineState(ENGINE_STATE_STOPPED, 20s));
    EXPECT_EQ(Exit(), 0);
    ExpectNoErrors();

    const double all = ran / elapsed;
    const double cpuPerCycle = cpu / std::max<uint64_t>(ran, 1);
    const double ratio = Median(ratios);
    const double slowestRate = Median(slowestRates);
    // The run cannot beat its work spread over the cores the process may use
    // (its affinity mask): at the slowest plot's rate it would need rate x
    // CPU per cycle cores. On a shared machine (see the load averages) it has
    // fewer.
    const unsigned cores = AffinityCores();
    const double busy = cpu / elapsed;
    const double ceiling = std::min(1.0, cores / (slowestRate * cpuPerCycle));
    const double growth = (residentEnd - residentSettled) / residentSettled;
    std::printf("4 receivers x 2^16, plots %d x %d, cycles per second by round:\n", canvas.width(), canvas.height());
    for (const Alone& plot : alone) {
        std::printf("  %-12s alone ", plot.name);
        for (double rate : plot.rates)
            std::printf(" %8.2f", rate);
        std::printf("\n");
    }
    std::printf("  all 20 visible    ");
    for (double rate : allRates)
        std::printf(" %8.2f", rate);
    std::printf("  (%.0f s in all)\n", elapsed);
    std::printf("  no plot visible    %8.2f\n", noPlot);
    std::printf("ratio all 20 / slowest alone by round:");
    for (size_t r = 0; r < ratios.size(); ++r)
        std::printf(" %.2f (%s)", ratios[r], slowestNames[r]);
    std::printf("\nrate all 20 / rate of the slowest plot alone: median %.2f, target >= 0.8; share of the %u cores"
                " kept busy %.2f\n",
        ratio, cores, busy / cores);
    std::printf("CPU %.1f ms per cycle (%.2f cores busy), all 20 at %.2f cycles per second\n", 1000.0 * cpuPerCycle,
        busy, all);
    std::printf("the ratio cannot exceed %.2f on %u idle cores (affinity)\n", ceiling, cores);
    std::printf("GUI event loop lateness: p99 %.1f ms, max %.1f ms\n", lateness.Percentile(0.99),
        lateness.Percentile(1.0));
    std::printf("Resident memory: %.1f MiB settled, %.1f MiB at the end (%+.1f %%), peak %.1f MiB\n", residentSettled,
        residentEnd, 100.0 * growth, residentPeak);
    useSettled.Print("settled");
    useEnd.Print("end");
    std::printf("Load average at the end %.2f %.2f %.2f\n", loadAtEnd[0], loadAtEnd[1], loadAtEnd[2]);
    stalls.Finish();
    std::printf("%s", stalls.Report().c_str());
    EXPECT_GT(ran, 0u);
    // The targets hold for the soak; a short run only reports its figures.
    if (seconds >= 600) {
        EXPECT_LT(lateness.Percentile(0.99), 20.0);
        EXPECT_LT(lateness.Percentile(1.0), 50.0);
        EXPECT_LT(growth, 0.02);
    }
}

// Start pressed with the board gone, five times, on cores kept busy by as
// many spinning threads as the process may use: the error dialogs are shown
// for real (offscreen) and the user closes each half a second after it
// shows. Reports the dialogs per Start and how late the GUI event loop ran
// meanwhile, with what it waited on whenever it stalled for 40 ms.
TEST_F(CKEndToEndMeasures, FailedStartsUnderLoad)
{
    constexpr int kStarts = 5;
    WriteStartupFile(MainScenarioSettings());
    StartProgram();
    emulator.Stop();
    CKErrorDlg::SetPresenter(std::make_shared<CWErrorPresenter>());
    const CKBusyCores busy;
    CKStallSampler stalls(40ms);
    CKLatenessRecorder lateness(stalls);
    std::vector<int> dialogs;
    lateness.Start();
    for (int start = 0; start < kStarts; ++start) {
        app->MainWindow()->DoToolbarStart();
        int shown = 0;
        const CWErrorDialog* open = nullptr;
        Clock::time_point openedAt;
        // The presenter pauses 1.5 s between two dialogs: 6 s see them all.
        RunEventLoopUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<CWErrorDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (dialog != open) {
                    open = dialog;
                    openedAt = Clock::now();
                    ++shown;
                } else if (Clock::now() - openedAt >= 500ms) {
                    dialog->accept();
                }
            }
            return false;
        }, 6s);
        dialogs.push_back(shown);
    }
    lateness.Stop();
    CKErrorDlg::SetPresenter(nullptr);
    EXPECT_EQ(Exit(), 0);

    const std::array<double, 3> load = LoadAverages();
    std::printf("Failed Starts on %u busy cores, error dialogs per Start:", AffinityCores());
    for (int n : dialogs)
        std::printf(" %d", n);
    std::printf("\nGUI event loop lateness: p99 %.1f ms, max %.1f ms\n", lateness.Percentile(0.99),
        lateness.Percentile(1.0));
    std::printf("Load average at the end %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    stalls.Finish();
    std::printf("%s", stalls.Report().c_str());
}

// Save Startup Settings, again and again, into a user folder that holds
// 100,000 other files, and then while another process writes to the same
// disk and syncs it: how long the GUI event loop was held meanwhile (how
// late a 5 ms timer fired), the largest over each series of saves, with
// what it waited on whenever it stalled for 40 ms.
TEST_F(CKEndToEndMeasures, SettingsSavesIntoACrowdedFolderAndOntoABusyDisk)
{
    constexpr int kSaves = 10;
    constexpr int kCrowd = 100000;
    WriteStartupFile(MainScenarioSettings());
    for (int i = 0; i < kCrowd; ++i)
        std::ofstream(UserFolder() / ("other " + std::to_string(i) + ".txt"));
    StartProgram();
    CKStallSampler stalls(40ms);
    const auto series = [&](const char* what) {
        CKLatenessRecorder lateness(stalls);
        lateness.Start();
        for (int save = 0; save < kSaves; ++save) {
            const int ended = app->MainWindow()->SettingsChainsEnded();
            app->MainWindow()->DoMenuFileSaveStartupSettings();
            ASSERT_TRUE(RunEventLoopUntil([&] { return app->MainWindow()->SettingsChainsEnded() > ended; }, 60s));
        }
        lateness.Stop();
        std::printf("%d saves %s: GUI event loop lateness p50 %.1f ms, max %.1f ms\n", kSaves, what,
            lateness.Percentile(0.5), lateness.Percentile(1.0));
    };
    series("into a folder of 100,000 files");
    // Another program writes 64 MiB blocks to the same disk and syncs each.
    const std::string junk = (UserFolder() / "writer.bin").string();
    const pid_t writer = fork();
    if (writer == 0) {
        execlp("sh", "sh", "-c", ("while :; do dd if=/dev/zero of='" + junk + "' bs=1M count=64 conv=fsync "
            "status=none; done").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(writer, 0);
    series("beside a writer that syncs the same disk");
    kill(writer, SIGTERM);
    waitpid(writer, nullptr, 0);
    const std::array<double, 3> load = LoadAverages();
    std::printf("Load average at the end %.2f %.2f %.2f on %u cores\n", load[0], load[1], load[2], AffinityCores());
    EXPECT_EQ(Exit(), 0);
    stalls.Finish();
    std::printf("%s", stalls.Report().c_str());
}

} // namespace
