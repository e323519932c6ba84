// The transforms and the spectral measurements next to their references:
// CKFFT against a bare fftwf_execute of the same FFTW plan (2^10 .. 2^20
// points), the averaged spectrum of a 2^20-sample block against
// scipy.signal.welch with the same segments, and the spectrogram of a
// 2^16-sample block against scipy.signal.stft on the same grid. Prints a
// table of times and ratios after the benchmark output.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/CKReferenceTimes.h"
#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKComplex.h"
#include "dsp/CKAltTDSpgm.h"
#include "dsp/CKAvgSpectrum.h"
#include "dsp/CKComplexBuffer.h"
#include "dsp/CKFFT.h"
#include "dsp/CKFFTPlanCache.h"

namespace {

constexpr double fs = 1e6;
constexpr int avgBlock = 1 << 20;
constexpr int spgmBlock = 1 << 16;
// The spectrogram: 10 kHz with the 70 dB Gaussian (185 points), 1024
// columns over the whole band, 499 rows 131 samples apart.
constexpr int spgmColumns = 1024;
constexpr int spgmRows = 499;
constexpr int spgmStep = 131;

const std::vector<CKComplex>& Samples()
{
    static const std::vector<CKComplex> samples = [] {
        std::vector<CKComplex> x(avgBlock);
        std::mt19937 random(4321);
        std::normal_distribution<float> normal;
        for (CKComplex& z : x)
            z = CKComplex(normal(random), normal(random));
        return x;
    }();
    return samples;
}

void BM_CKFFTCompute(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CKFFT fft;
    for (auto _ : state) {
        fft.Compute(Samples().data(), n, 1);
        benchmark::DoNotOptimize(fft.GetOutput());
    }
}

void BM_CKFFTComputeInPlace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CKComplexBuffer data = AllocComplexBuffer(n);
    std::memcpy(data.get(), Samples().data(), sizeof(CKComplex) * n);
    CKFFT fft;
    for (auto _ : state) {
        fft.ComputeInPlace(data.get(), n, 1);
        benchmark::ClobberMemory();
    }
}

// The same cached plans executed on their own, on aligned buffers.
void BM_FFTWExecute(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CKComplexBuffer in = AllocComplexBuffer(n);
    CKComplexBuffer out = AllocComplexBuffer(n);
    std::memcpy(in.get(), Samples().data(), sizeof(CKComplex) * n);
    auto* fin = reinterpret_cast<fftwf_complex*>(in.get());
    auto* fout = reinterpret_cast<fftwf_complex*>(out.get());
    fftwf_plan plan = CKFFTPlanCache::Instance().GetPlan(n, FFTW_FORWARD, fin, fout);
    for (auto _ : state) {
        fftwf_execute_dft(plan, fin, fout);
        benchmark::ClobberMemory();
    }
}

void BM_FFTWExecuteInPlace(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CKComplexBuffer data = AllocComplexBuffer(n);
    std::memcpy(data.get(), Samples().data(), sizeof(CKComplex) * n);
    auto* fdata = reinterpret_cast<fftwf_complex*>(data.get());
    fftwf_plan plan = CKFFTPlanCache::Instance().GetPlan(n, FFTW_FORWARD, fdata, fdata);
    for (auto _ : state) {
        fftwf_execute_dft(plan, fdata, fdata);
        benchmark::ClobberMemory();
    }
}

CKCArrayTD& Block(int n)
{
    static std::map<int, CKCArrayTD> blocks;
    CKCArrayTD& block = blocks[n];
    if (block.GetNumPoints() != n)
        block.Set(Samples().data(), n, fs, 0.0);
    return block;
}

void BM_AvgSpectrum(benchmark::State& state)
{
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(&Block(avgBlock));
    for (auto _ : state) {
        spectrum.Compute();
        benchmark::DoNotOptimize(spectrum.GetOutput()->GetData());
    }
}

void SetUpSpectrogram(CKAltTDSpgm& spectrogram)
{
    spectrogram.SetDSPWindowShape(DSPWINDOW_GAUSSIAN_70DB);
    spectrogram.SetParameters(false, spgmRows + 1, spgmColumns, -fs / 2, fs / 2 - fs / spgmColumns,
        static_cast<double>(spgmStep) * spgmRows / fs, 1e4);
    spectrogram.SetInputData(&Block(spgmBlock));
}

void BM_Spectrogram(benchmark::State& state)
{
    CKAltTDSpgm spectrogram;
    SetUpSpectrogram(spectrogram);
    for (auto _ : state) {
        spectrogram.Compute();
        benchmark::DoNotOptimize(spectrogram.GetDataPtr());
    }
}

// Runs the scipy script on the benchmark's own block with the settings the
// measurements used; seconds per call.
std::map<std::string, double> ScipyTimes()
{
    CKAvgSpectrum spectrum;
    spectrum.SetInputData(&Block(avgBlock));
    spectrum.Compute();
    const int nfft = spectrum.GetNumFreqs() - 1; // the grid includes both ends of the band

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "dsp_transforms_bench.bin";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(Samples().data()), std::streamsize(sizeof(CKComplex)) * avgBlock);
    }
    CKAltTDSpgm spectrogram;
    SetUpSpectrogram(spectrogram);
    spectrogram.Compute();
    const std::map<std::string, double> times = CKReferenceTimes::Run("bench/dsp_transforms_scipy.py",
        CKCFormat::Format("%s fs=%.17g avgBlock=%d avgLen=%d avgHop=%d numAvgs=%d avgNfft=%d spgmBlock=%d spgmLen=%d "
                          "spgmStep=%d spgmNfft=%d",
            file.c_str(), fs, avgBlock, spectrum.GetWindowLength(), spectrum.GetHop(), spectrum.GetNumAvgs(), nfft,
            spgmBlock, spectrogram.GetWindowLength(), spectrogram.GetTimeStepIncrement(), spgmColumns));
    std::filesystem::remove(file);
    return times;
}

void PrintRow(const std::string& what, double ours, double reference, const char* referenceName, double ratio)
{
    if (ours > 0.0 && reference > 0.0)
        std::printf("%-30s %10.1f %10.1f  %-14s %8.2f\n", what.c_str(), ours * 1e6, reference * 1e6, referenceName,
            ratio);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<benchmark::internal::Benchmark*> all;
    for (auto* bm : { benchmark::RegisterBenchmark("CKFFT::Compute", BM_CKFFTCompute),
             benchmark::RegisterBenchmark("CKFFT::ComputeInPlace", BM_CKFFTComputeInPlace),
             benchmark::RegisterBenchmark("fftwf_execute", BM_FFTWExecute),
             benchmark::RegisterBenchmark("fftwf_execute in place", BM_FFTWExecuteInPlace) })
        all.push_back(bm->RangeMultiplier(2)->Range(1 << 10, 1 << 20));
    all.push_back(benchmark::RegisterBenchmark("CKAvgSpectrum 2^20", BM_AvgSpectrum));
    all.push_back(benchmark::RegisterBenchmark("CKAltTDSpgm 2^16", BM_Spectrogram));
    for (auto* bm : all)
        bm->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

    benchmark::Initialize(&argc, argv);
    // The machine is shared, so single runs scatter: take the median of the repetitions.
    CKReferenceTimes::Collector collector("median");
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::map<std::string, double> scipy = ScipyTimes();
    auto& ours = collector.seconds;

    std::printf("\n%-30s %10s %10s  %-14s %8s\n", "CKFFT, forward", "ours us", "ref us", "reference", "ours/ref");
    for (int n = 1 << 10; n <= 1 << 20; n *= 2) {
        const std::string size = CKCFormat::Format("/%d", n);
        const double outOfPlace = ours["fftwf_execute" + size];
        const double inPlace = ours["fftwf_execute in place" + size];
        PrintRow("CKFFT::Compute" + size, ours["CKFFT::Compute" + size], outOfPlace, "out of place",
            ours["CKFFT::Compute" + size] / outOfPlace);
        PrintRow("CKFFT::ComputeInPlace" + size, ours["CKFFT::ComputeInPlace" + size], inPlace, "in place",
            ours["CKFFT::ComputeInPlace" + size] / inPlace);
    }
    std::printf("\n%-30s %10s %10s  %-14s %8s\n", "measurement", "ours us", "ref us", "reference", "ref/ours");
    const double avg = ours["CKAvgSpectrum 2^20"];
    const double spgm = ours["CKAltTDSpgm 2^16"];
    PrintRow("CKAvgSpectrum 2^20", avg, scipy["welch"], "scipy welch", scipy["welch"] / avg);
    PrintRow("CKAltTDSpgm 2^16", spgm, scipy["stft"], "scipy stft", scipy["stft"] / spgm);
    benchmark::Shutdown();
    return 0;
}
