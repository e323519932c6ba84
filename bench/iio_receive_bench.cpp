// One reception of 4 channels (two AD9361 receivers, I and Q) of 2^20 samples
// each from the board emulator through the driver, next to libiio's own
// iio_readdev reading the same bytes (the driver's whole buffer) from the
// same emulator. Prints the ratio of the two times after the benchmark output.

#include <benchmark/benchmark.h>

#include "core/CKUtf8.h"
#include "instrument/CKInstrIIOPolydyne.h"
#include "tests/emulator/CKIIOEmulator.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr int kSamples = 1 << 20;

CKIIOEmulator& Emulator()
{
    static CKIIOEmulator emulator(CKIIOBoard::Make(CKIIOFamily::AD9361));
    return emulator;
}

void BM_DriverReceive(benchmark::State& state)
{
    const std::filesystem::path baseband = std::filesystem::temp_directory_path() / "vh-iio-receive-bench";
    std::filesystem::create_directories(baseband);
    std::ofstream(baseband / "AD9361_20Msps.ftr") << "filter\n";
    CKInstrIIOPolydyne driver(4, 4);
    driver.SetBasebandDir(CKUtf8::Decode(baseband.string()).c_str());
    CKInstrIIOPolydyneSettings s(4, 4);
    s.applyModel = s.applyConnection = s.applyRcvrs = true;
    s.model = 12;
    s.SetIPAddress(CKUtf8::Decode(Emulator().HostPort()).c_str());
    s.rcvrNumSamples = kSamples;
    s.rcvrs[0].on = s.rcvrs[1].on = true;
    driver.SetSettings(&s);
    driver.Receive();   // connects and sets up outside the timing
    for (auto _ : state)
        driver.Receive();
    std::filesystem::remove_all(baseband);
    state.SetBytesProcessed(state.iterations() * int64_t(2) * kSamples * 4 * 2);
}

// The same bytes as one driver reception: its buffer holds 2 x 2^20 samples
// of the four channels.
void BM_IioReaddev(benchmark::State& state)
{
    const std::string samples = std::to_string(2 * kSamples);
    const std::string command = "iio_readdev -u " + Emulator().Uri() + " -b " + samples + " -s " + samples
                                + " cf-ad9361-lpc voltage0 voltage1 voltage2 voltage3 > /dev/null 2>&1";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("iio_readdev failed");
    state.SetBytesProcessed(state.iterations() * int64_t(2) * kSamples * 4 * 2);
}

BENCHMARK(BM_DriverReceive)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_IioReaddev)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each benchmark's mean real time per iteration.
class Collector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    Emulator().Start();
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const double driver = collector.times["BM_DriverReceive/min_time:2.000/real_time"];
    const double readdev = collector.times["BM_IioReaddev/min_time:2.000/real_time"];
    if (driver > 0 && readdev > 0)
        std::printf("\nReceive through the driver / iio_readdev of the same bytes: %.3f (target <= 1.3)\n",
                    driver / readdev);
    benchmark::Shutdown();
    Emulator().Stop();
    return 0;
}
