// The processing chain's heavy operators on 2^20-sample blocks, next to
// numpy/scipy doing the same work on the same data and taps
// (bench/dsp_chain_scipy.py). Prints a table of times and ratios after the
// benchmark output.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/CKReferenceTimes.h"
#include "core/CKCArrayTD.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCLowPassFIR.h"
#include "dsp/CKCorrelate.h"
#include "dsp/CKFilterTables.h"
#include "dsp/CKSampleRateMgr.h"

namespace {

constexpr int n = 1 << 20;
constexpr int m = 10000;
constexpr int lowPassType = 10;

struct Data {
    CKCArrayTD block;
    std::vector<CKComplex> reference;

    Data()
    {
        std::mt19937 random(2024);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<CKComplex> x(n);
        for (auto& v : x)
            v = CKComplex(normal(random), normal(random));
        block.Set(x.data(), n, 1e6, 0.0);
        reference.assign(x.begin() + 300000, x.begin() + 300000 + m);
    }
};

Data& TheData()
{
    static Data data;
    return data;
}

struct Operation {
    const char* name;
    double target; // the least acceptable scipy / ours ratio
    std::function<void(benchmark::State&)> run;
};

void LowPass(benchmark::State& state)
{
    CKCLowPassFIR lowPass;
    lowPass.SetType(lowPassType);
    lowPass.SetInput(&TheData().block);
    for (auto _ : state)
        lowPass.Compute();
}

void InterpolateBy7(benchmark::State& state)
{
    CKCInterpolate interpolate;
    interpolate.SetInterpolationRate(7);
    for (auto _ : state)
        interpolate.Compute(&TheData().block);
}

void Correlate(benchmark::State& state)
{
    CKCorrelate correlate;
    const Data& d = TheData();
    for (auto _ : state)
        correlate.Compute(d.block.GetData(), n, d.reference.data(), m);
}

void ReceiveChain(benchmark::State& state)
{
    CKSampleRateMgrSettings settings;
    settings.decimationOn = true;
    settings.decimationRate = 2;
    settings.freqShiftOn = true;
    settings.freqShiftValue = 123456.0;
    settings.filterOn = true;
    settings.filterType = lowPassType;
    CKSampleRateMgr chain;
    chain.SetSettings(&settings);
    chain.input = &TheData().block;
    for (auto _ : state)
        chain.ComputeAll();
}

const std::vector<Operation> operations = {
    { "low-pass 239 taps", 1.0, LowPass },
    { "interpolate by 7", 1.5, InterpolateBy7 },
    { "correlate, 10^4 reference", 2.0, Correlate },
    { "receive chain", 3.0, ReceiveChain },
};

// Writes the block, the reference and the taps for the scipy script.
std::map<std::string, double> ScipyTimes()
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dsp_chain_bench.bin";
    {
        const Data& d = TheData();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(d.block.GetData()), std::streamsize(sizeof(CKComplex)) * n);
        out.write(reinterpret_cast<const char*>(d.reference.data()), std::streamsize(sizeof(CKComplex)) * m);
        out.write(reinterpret_cast<const char*>(CKFilterTables::GetLowPassTaps(lowPassType)),
            std::streamsize(sizeof(float)) * CKFilterTables::numLowPassTaps);
        out.write(reinterpret_cast<const char*>(CKFilterTables::interpolateBy7), sizeof CKFilterTables::interpolateBy7);
        out.write(reinterpret_cast<const char*>(CKFilterTables::decimateBy2), sizeof CKFilterTables::decimateBy2);
    }
    auto times = CKReferenceTimes::Run(
        "bench/dsp_chain_scipy.py", file.string() + " " + std::to_string(n) + " " + std::to_string(m));
    std::filesystem::remove(file);
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    for (const Operation& op : operations)
        benchmark::RegisterBenchmark(op.name, op.run)->Unit(benchmark::kMillisecond)->MinTime(1.0);
    benchmark::Initialize(&argc, argv);
    CKReferenceTimes::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    const std::map<std::string, double> scipy = ScipyTimes();

    std::printf("\n%-28s %10s %10s %12s %8s\n", "operation (2^20 samples)", "ours ms", "scipy ms", "scipy/ours",
        "target");
    for (const Operation& op : operations) {
        const auto ours = collector.seconds.find(op.name);
        const auto theirs = scipy.find(op.name);
        if (ours == collector.seconds.end() || theirs == scipy.end())
            continue;
        const double ratio = theirs->second / ours->second;
        std::printf("%-28s %10.2f %10.2f %12.2f %7.1fx %s\n", op.name, ours->second * 1e3, theirs->second * 1e3,
            ratio, op.target, ratio >= op.target ? "met" : "MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
