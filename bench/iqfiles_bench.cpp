// Whole-file reads of large IQ files next to numpy doing the same work on the
// same files, with the ratio printed (ours / numpy; below 1 is faster):
//   a 100 MB .iqbin file (cold and warm page cache) against numpy.fromfile;
//   a 25-million-sample .wv file against numpy.fromfile and the int16 to
//   float conversion;
//   one-million-line VSA text and plain column files (information plus read)
//   against numpy.loadtxt.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadRSWvFile.h"

namespace {

constexpr int iqbinSamples = 100'000'000 / 8;
constexpr int wvSamples = 25'000'000;
constexpr int textLines = 1'000'000;

std::string folder;

std::string PathOf(const char* name)
{
    return folder + "/" + name;
}

// Drops a file's pages from the page cache (they are clean once written).
void DropCache(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void MakeFiles()
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    {
        std::ofstream out(PathOf("big.iqbin"), std::ios::binary);
        const int32_t header[2] = { 2, iqbinSamples };
        const double numbers[3] = { 1e6, 0.0, 1e9 };
        out.write(reinterpret_cast<const char*>(header), 8);
        out.write(reinterpret_cast<const char*>(numbers), 24);
        out.write(std::string(1024, '\0').data(), 1024);
        std::vector<float> chunk(1 << 20);
        for (int64_t done = 0; done < 2LL * iqbinSamples; done += static_cast<int64_t>(chunk.size())) {
            for (float& v : chunk)
                v = value(random);
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(std::min<int64_t>(chunk.size(), 2LL * iqbinSamples - done) * 4));
        }
    }
    {
        std::ofstream out(PathOf("big.wv"), std::ios::binary);
        out << "{TYPE: SMU-WV,0}{CLOCK:1000000}{SAMPLES:" << wvSamples << "}{WAVEFORM-" << 4LL * wvSamples + 1 << ":#";
        std::vector<int16_t> chunk(1 << 20);
        for (int64_t done = 0; done < 2LL * wvSamples; done += static_cast<int64_t>(chunk.size())) {
            for (int16_t& v : chunk)
                v = static_cast<int16_t>(value(random) * 32767.0f);
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(std::min<int64_t>(chunk.size(), 2LL * wvSamples - done) * 2));
        }
        out << "}";
    }
    {
        std::ofstream vsa(PathOf("vsa.txt"), std::ios::binary);
        std::ofstream columns(PathOf("columns.csv"), std::ios::binary);
        vsa << "XDelta\t1e-06\nInputCenter\t1e9\nFreqValidMin\t999.5e6\nFreqValidMax\t1000.5e6\nXStart\t0\nY\n";
        for (int i = 0; i < textLines; ++i) {
            const float re = value(random), im = value(random);
            vsa << CKCFormat::Format("%.6e\t%.6e\n", re, im);
            columns << CKCFormat::Format("%.6e,%.6e,%.6e\n", i * 1e-6, re, im);
        }
    }
    DropCache(PathOf("big.iqbin"));
}

// Seconds numpy takes for each job, best of three runs, keyed by job name.
std::map<std::string, double> NumpyTimes()
{
    const char* python = std::getenv("VH_PYTHON") ? std::getenv("VH_PYTHON") : "/usr/bin/python3";
    const std::string script = PathOf("numpy_jobs.py");
    std::ofstream(script) << R"(import os, sys, time
import numpy as np
d = sys.argv[1]
def drop(path):
    fd = os.open(path, os.O_RDONLY); os.fdatasync(fd); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED); os.close(fd)
def best(job, before=None, runs=3):
    times = []
    for _ in range(runs):
        if before: before()
        t = time.perf_counter(); job(); times.append(time.perf_counter() - t)
    return min(times)
iqbin = os.path.join(d, 'big.iqbin')
wv = os.path.join(d, 'big.wv')
offset = open(wv, 'rb').read(200).index(b'#') + 1
print('iqbin_cold', best(lambda: np.fromfile(iqbin, dtype=np.float32, offset=1056), lambda: drop(iqbin)))
print('iqbin_warm', best(lambda: np.fromfile(iqbin, dtype=np.float32, offset=1056)))
print('wv', best(lambda: np.fromfile(wv, dtype='<i2', count=2 * 25000000, offset=offset).astype(np.float32) * np.float32(1 / 32767)))
print('vsa_text', best(lambda: np.loadtxt(os.path.join(d, 'vsa.txt'), skiprows=6, dtype=np.float32), runs=1))
print('columns', best(lambda: np.loadtxt(os.path.join(d, 'columns.csv'), delimiter=',', dtype=np.float64), runs=1))
)";
    std::map<std::string, double> times;
    FILE* pipe = popen((std::string(python) + " " + script + " " + folder).c_str(), "r");
    if (pipe == nullptr)
        return times;
    char name[64];
    double seconds;
    while (std::fscanf(pipe, "%63s %lf", name, &seconds) == 2)
        times[name] = seconds;
    pclose(pipe);
    return times;
}

std::map<std::string, double> ours; // best seconds per job

void Record(benchmark::State& state, const char* job, double seconds)
{
    auto [it, inserted] = ours.emplace(job, seconds);
    if (!inserted && seconds < it->second)
        it->second = seconds;
    state.SetIterationTime(seconds);
}

template <class Body> double Timed(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void IQBinWholeRead(benchmark::State& state, bool cold)
{
    const std::string path = PathOf("big.iqbin");
    for (auto _ : state) {
        if (cold)
            DropCache(path);
        CKIQBinFile reader;
        CKIQFileInfo info;
        Record(state, cold ? "iqbin_cold" : "iqbin_warm", Timed([&] {
                   reader.SetFileName(CKUtf8::Decode(path).c_str());
                   reader.GetFileInfo(path.c_str(), &info);
                   reader.ReadFromFile();
               }));
        benchmark::DoNotOptimize(reader.data->GetData());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(iqbinSamples) * 8);
}

void WvWholeRead(benchmark::State& state)
{
    const std::wstring path = CKUtf8::Decode(PathOf("big.wv"));
    for (auto _ : state) {
        CKReadRSWvFile reader;
        CKIQFileInfo info;
        Record(state, "wv", Timed([&] {
                   reader.SetFileName(path.c_str());
                   reader.GetFileInfo(&info);
                   reader.ReadData();
               }));
        benchmark::DoNotOptimize(reader.data->GetData());
    }
}

void VSATextInfoAndRead(benchmark::State& state)
{
    const std::wstring path = CKUtf8::Decode(PathOf("vsa.txt"));
    for (auto _ : state) {
        CKAgilentVSATxtFile reader;
        CKIQFileInfo info;
        Record(state, "vsa_text", Timed([&] {
                   reader.SetFileName(path.c_str());
                   reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info);
                   reader.ReadData();
               }));
        benchmark::DoNotOptimize(reader.data->GetData());
    }
}

void ColumnsInfoAndRead(benchmark::State& state)
{
    const std::wstring path = CKUtf8::Decode(PathOf("columns.csv"));
    for (auto _ : state) {
        CKGenericTxtIQInputFile reader;
        CKIQFileInfo info;
        Record(state, "columns", Timed([&] {
                   reader.SetFileName(path.c_str());
                   reader.lineFormat = 5;
                   reader.GetFileInfo(&info);
                   reader.ReadData();
               }));
        benchmark::DoNotOptimize(reader.GetData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    char pattern[] = "/tmp/vh-iqbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    folder = pattern;
    MakeFiles();

    benchmark::RegisterBenchmark("IQBinWholeRead/100MB/cold", IQBinWholeRead, true)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("IQBinWholeRead/100MB/warm", IQBinWholeRead, false)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("WvWholeRead/25M", WvWholeRead)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("VSATextInfoAndRead/1M", VSATextInfoAndRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ColumnsInfoAndRead/1M", ColumnsInfoAndRead)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const std::map<std::string, double> numpy = NumpyTimes();
    std::printf("\n%-12s %12s %12s %10s\n", "job", "ours ms", "numpy ms", "ratio");
    for (const auto& [job, seconds] : ours) {
        const auto it = numpy.find(job);
        const double reference = it == numpy.end() ? 0.0 : it->second;
        std::printf("%-12s %12.1f %12.1f %10.3f\n", job.c_str(), seconds * 1e3, reference * 1e3,
                    reference > 0.0 ? seconds / reference : 0.0);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
