// The processing chain's heavy operators on 2^20-sample blocks, next to
// numpy/scipy doing the same work on the same data and taps, each pair timed
// in this one process in alternating batches (bench/support/CKComparison.h;
// scipy runs embedded, bench/dsp_chain_scipy.py). The outputs are compared
// before timing.

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/CKBenchPython.h"
#include "bench/support/CKComparison.h"
#include "core/CKCArrayTD.h"
#include "dsp/CKCInterpolate.h"
#include "dsp/CKCLowPassFIR.h"
#include "dsp/CKCorrelate.h"
#include "dsp/CKFilterTables.h"
#include "dsp/CKSampleRateMgr.h"

namespace {

constexpr int n = 1 << 20;
constexpr int m = 10000;
// The same type picks the taps handed to scipy and the filter of both CKCLowPassFIR and the
// receive chain, so both sides filter with identical taps.
constexpr int lowPassType = 10;
constexpr double fs = 1e6;
constexpr double shift = 123456.0;
// Each SpeedUp gets this as its tolerance when it checks our output against scipy's before timing.
constexpr double tolerance = 1e-4;

struct Data {
    CKCArrayTD block;
    std::vector<CKComplex> reference;

    Data()
    {
        // The fixed seed makes every run generate the same block, so outputs and timings repeat
        // from run to run.
        std::mt19937 random(2024);
        std::normal_distribution<float> normal(0.0f, 1.0f);
        std::vector<CKComplex> x(n);
        // Which of the two draws becomes the real part is unspecified in C++, but scipy is handed
        // this very block, so both sides still see the same data.
        for (auto& v : x)
            v = CKComplex(normal(random), normal(random));
        block.Set(x.data(), n, fs, 0.0);
        // The reference is a copy of x[300000, 310000), which lies inside the 2^20-sample block,
        // so the correlation case matches the block against a stretch of itself.
        reference.assign(x.begin() + 300000, x.begin() + 300000 + m);
    }
};

Data& TheData()
{
    // Built on the first call only; later calls return the same block.
    static Data data;
    return data;
}

std::vector<float> Floats(const CKComplex* data, int count)
{
    // 2 * count floats are allocated, so the memcpy fills them exactly when a CKComplex is two
    // floats; for example, count 3 gives 6 floats.
    std::vector<float> values(2 * static_cast<std::size_t>(count));
    std::memcpy(values.data(), data, sizeof(CKComplex) * count);
    return values;
}

std::vector<float> Floats(const CKCArrayTD* array)
{
    return Floats(array->GetData(), array->GetNumPoints());
}

} // namespace

int main(int argc, char** argv)
{
    CKComparison::KeepAllocatorWarm();
    // An optional first argument is handed to SetFilter, which narrows the cases that run.
    if (argc > 1)
        CKComparison::SetFilter(argv[1]);
    std::printf("Each figure: the median over 15 rounds of (scipy time / our time), with the first and third\n"
                "quartile; in each round a batch of our calls and a batch of scipy's (each >= 20 ms) run in turn,\n"
                "alternating which goes first, after both were warmed up, scipy embedded in this process, single\n"
                "precision on both sides, the allocator kept warm for both. Times are this process's CPU time:\n"
                "both sides compute on one thread, and the machine is shared. Outputs are compared first.\n\n");
    const Data& d = TheData();
    CKBenchPython scipy("bench/dsp_chain_scipy.py");
    scipy.SetArray("x", d.block.GetData(), n);
    scipy.SetArray("r", d.reference.data(), m);
    scipy.SetArray("low_pass", CKFilterTables::GetLowPassTaps(lowPassType), CKFilterTables::numLowPassTaps);
    scipy.SetArray("interp7", CKFilterTables::interpolateBy7, std::size(CKFilterTables::interpolateBy7));
    scipy.SetArray("decim2", CKFilterTables::decimateBy2, std::size(CKFilterTables::decimateBy2));
    scipy.SetValue("fs", fs);
    scipy.SetValue("shift", shift);
    scipy.Load();

    CKComparison table("The processing chain against scipy (2^20 samples)", CKComparison::Clock::processCPU);

    CKCLowPassFIR lowPass;
    lowPass.SetType(lowPassType);
    lowPass.SetInput(&d.block);
    // One call before timing fills the output that SpeedUp compares with scipy's result; the timed
    // lambda below then repeats the same call.
    lowPass.Compute();
    const auto lowPassRef = scipy.Get("low_pass_case");
    // 1.0 is this case's target speed-up, as printed at the end, and tolerance bounds the output
    // comparison.
    table.SpeedUp("low-pass 239 taps", [&] { lowPass.Compute(); }, Floats(lowPass.GetOutput()),
        "scipy oaconvolve, wrapped", lowPassRef, lowPassRef.Result(), 1.0, tolerance);

    CKCInterpolate interpolate;
    interpolate.SetInterpolationRate(7);
    // This Compute takes its input on each call rather than through a setter, so the timed lambda
    // passes the block again.
    interpolate.Compute(&d.block);
    const auto interpolateRef = scipy.Get("interpolate_case");
    table.SpeedUp("interpolate by 7", [&] { interpolate.Compute(&d.block); }, Floats(interpolate.GetOutput()),
        "scipy upfirdn re, im, wrapped", interpolateRef, interpolateRef.Result(), 1.5, tolerance);

    CKCorrelate correlate;
    correlate.Compute(d.block.GetData(), n, d.reference.data(), m);
    const auto correlateRef = scipy.Get("correlate_case");
    // 2.0 is the target here; the output length comes from GetNumPoints, not from n or m.
    table.SpeedUp("correlate, 10^4 reference", [&] { correlate.Compute(d.block.GetData(), n, d.reference.data(), m); },
        Floats(correlate.GetCorrelation(), correlate.GetNumPoints()), "scipy correlate fft, normalised", correlateRef,
        correlateRef.Result(), 2.0, tolerance);

    // As the engine sets a receiver up: the frequency shift first.
    CKSampleRateMgrSettings settings;
    settings.doFreqShiftFirst = true;
    settings.decimationOn = true;
    settings.decimationRate = 2;
    settings.freqShiftOn = true;
    settings.freqShiftValue = shift;
    settings.filterOn = true;
    settings.filterType = lowPassType;
    CKSampleRateMgr chain;
    chain.SetSettings(&settings);
    chain.input = &d.block;
    // As in the other cases, one run fills the output so it can be compared before timing.
    chain.ComputeAll();
    const auto chainRef = scipy.Get("receive_chain");
    table.SpeedUp("receive chain, shift first, /2, low-pass", [&] { chain.ComputeAll(); }, Floats(chain.GetOutput()),
        "numpy shift, oaconvolve twice", chainRef, chainRef.Result(), 3.0, tolerance);

    // Print reports whether every case's outputs agreed, and that result becomes the exit code: 1
    // if any case disagreed.
    const bool agree = table.Print();
    // The printed targets match the figures passed to SpeedUp: 1.0, 1.5, 2.0 and 3.0.
    std::printf("\nTargets (speed-up over scipy, median): low-pass >= 1, interpolation >= 1.5, correlation >= 2,\n"
                "receive chain >= 3. 'met' / 'MISSED' above judge the median.\n");
    return agree ? 0 : 1;
}
