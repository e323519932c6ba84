// The hot routines of CKArrayMath on 2^20 samples, next to numpy doing the
// same work on the same data and a plain memcpy of the bytes each routine
// reads. Prints a table of times and ratios after the benchmark output.
// Every figure is the best of several repeats, as the numpy script takes it,
// so that other work on a shared machine does not decide the ratios.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/CKReferenceTimes.h"
#include "core/CKArrayMath.h"

namespace {

constexpr int n = 1 << 20;

struct Buffers {
    CKComplex* z = CKArrayMath::AllocComplex(n);
    CKComplex* w = CKArrayMath::AllocComplex(n);
    CKComplex* zOut = CKArrayMath::AllocComplex(n);
    float* x = CKArrayMath::AllocFloat(n);
    float* fOut = CKArrayMath::AllocFloat(n);
    std::int16_t* s = CKArrayMath::AllocShortInt(n);
    std::int16_t* sOut = CKArrayMath::AllocShortInt(n);
    char* copyFrom = static_cast<char*>(static_cast<void*>(CKArrayMath::AllocComplex(2 * n)));
    char* copyTo = static_cast<char*>(static_cast<void*>(CKArrayMath::AllocComplex(2 * n)));

    Buffers()
    {
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> level(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            z[i] = CKComplex(level(random), level(random));
            x[i] = z[i].re * 40000.0f;
        }
        for (int i = 0; i < n; ++i)
            w[i] = z[n - 1 - i];
        CKArrayMath::CopyArray(x, s, n);
        std::memset(copyFrom, 1, 16 * std::size_t(n));
    }
};

Buffers& Data()
{
    static Buffers buffers;
    return buffers;
}

struct Routine {
    const char* name;
    std::size_t bytesRead;
    std::function<void()> run;
};

std::vector<Routine> Routines()
{
    Buffers& d = Data();
    const std::size_t c = sizeof(CKComplex) * n;
    return {
        { "complex multiply", 2 * c, [&d] { CKArrayMath::ArrayMult(d.z, d.w, d.zOut, n); } },
        { "magnitude", c, [&d] { CKArrayMath::Magnitude(d.z, d.fOut, n); } },
        { "squared magnitude", c, [&d] { CKArrayMath::MagSqr(d.z, d.fOut, n); } },
        { "LogMagdBm", c, [&d] { CKArrayMath::LogMagdBm(d.z, d.fOut, n, -200.0f); } },
        { "phase", c, [&d] { CKArrayMath::PhaseDeg(d.z, d.fOut, n); } },
        { "unwrapped phase", c, [&d] { CKArrayMath::UnwrapPhaseDeg(d.z, d.fOut, n); } },
        { "float to int16", sizeof(float) * n, [&d] { CKArrayMath::CopyArray(d.x, d.sOut, n); } },
        { "int16 to float", sizeof(std::int16_t) * n, [&d] { CKArrayMath::CopyArray(d.s, d.fOut, n); } },
        { "sum", sizeof(float) * n, [&d] { benchmark::DoNotOptimize(CKArrayMath::Sum(d.x, n)); } },
        { "max with index", sizeof(float) * n,
            [&d] {
                int at = 0;
                benchmark::DoNotOptimize(CKArrayMath::FindMax(d.x, n, &at));
                benchmark::DoNotOptimize(at);
            } },
    };
}

std::string MemcpyName(std::size_t bytes)
{
    return "memcpy " + std::to_string(bytes >> 20) + " MiB";
}

// Runs the numpy script on the benchmark's own data; seconds per operation.
std::map<std::string, double> NumpyTimes()
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "array_math_bench.bin";
    {
        Buffers& d = Data();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(d.z), std::streamsize(sizeof(CKComplex)) * n);
        out.write(reinterpret_cast<const char*>(d.x), std::streamsize(sizeof(float)) * n);
        out.write(reinterpret_cast<const char*>(d.s), std::streamsize(sizeof(std::int16_t)) * n);
    }
    const std::map<std::string, double> times
        = CKReferenceTimes::Run("bench/array_math_numpy.py", file.string() + " " + std::to_string(n));
    std::filesystem::remove(file);
    return times;
}

constexpr int repeats = 7;

// Each benchmark runs several times and reports the fastest, besides the
// usual mean, median and deviation.
void BestOfRepeats(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(repeats)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Keeps each benchmark's best time per iteration, in seconds.
class Collector : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> seconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                seconds[run.run_name.function_name] = run.GetAdjustedRealTime() * 1e-3;
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    const std::vector<Routine> routines = Routines();
    std::map<std::size_t, bool> copies;
    for (const Routine& r : routines) {
        BestOfRepeats(benchmark::RegisterBenchmark(r.name, [&r](benchmark::State& state) {
            for (auto _ : state)
                r.run();
        }));
        copies[r.bytesRead] = true;
    }
    for (const auto& [bytes, unused] : copies)
        BestOfRepeats(
            benchmark::RegisterBenchmark(MemcpyName(bytes).c_str(), [bytes = bytes](benchmark::State& state) {
                Buffers& d = Data();
                for (auto _ : state) {
                    std::memcpy(d.copyTo, d.copyFrom, bytes);
                    benchmark::ClobberMemory();
                }
            }));

    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const std::map<std::string, double> numpy = NumpyTimes();

    std::printf("\n%-20s %10s %10s %12s %12s %14s\n", "routine", "ours ms", "numpy ms", "numpy/ours", "memcpy ms",
        "ours/memcpy");
    for (const Routine& r : routines) {
        const auto ours = collector.seconds.find(r.name);
        if (ours == collector.seconds.end())
            continue;
        const auto theirs = numpy.find(r.name);
        const double copy = collector.seconds[MemcpyName(r.bytesRead)];
        if (theirs != numpy.end())
            std::printf("%-20s %10.3f %10.3f %12.2f %12.3f %14.2f\n", r.name, ours->second * 1e3,
                theirs->second * 1e3, theirs->second / ours->second, copy * 1e3, ours->second / copy);
        else
            std::printf("%-20s %10.3f %10s %12s %12.3f %14.2f\n", r.name, ours->second * 1e3, "-", "-", copy * 1e3,
                ours->second / copy);
    }
    benchmark::Shutdown();
    return 0;
}
