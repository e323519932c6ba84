// Whole-file reads of large IQ files next to numpy doing the same work on the
// same files, embedded in this process (bench/iqfiles_numpy.py) and timed in
// turn with ours (bench/support/CKComparison.h); the figure is the speed-up
// numpy time / our time:
//   a 100 MB .iqbin file (cold and warm page cache) against numpy.fromfile;
//   a 25-million-sample .wv file against numpy.fromfile and the int16 to
//   float conversion;
//   one-million-line VSA text and plain column files (information plus read)
//   against numpy.loadtxt.
#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "bench/support/CKBenchPython.h"
#include "bench/support/CKComparison.h"
#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKAgilentVSATxtFile.h"
#include "iqfiles/CKGenericTxtIQInputFile.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKReadRSWvFile.h"

namespace {

// Each .iqbin sample is two 4-byte floats, so 12,500,000 samples give 100,000,000 bytes of sample
// data.
constexpr int iqbinSamples = 100'000'000 / 8;
// Two int16 values per sample, so 25 million samples give 100,000,000 data bytes in the .wv file.
constexpr int wvSamples = 25'000'000;
constexpr int textLines = 1'000'000;

// Set once in main from mkdtemp, before MakeFiles or any reader calls PathOf.
std::string folder;

std::string PathOf(const char* name)
{
    return folder + "/" + name;
}

// Drops a file's pages from the page cache (they are clean once written).
void DropCache(const std::string& path)
{
    // If the open fails, the function does nothing and reports nothing.
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd >= 0) {
        // Syncing first leaves only clean pages, which POSIX_FADV_DONTNEED can drop; a length of 0
        // covers the file to its end.
        fdatasync(fd);
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void MakeFiles()
{
    // A fixed seed makes the files the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    {
        std::ofstream out(PathOf("big.iqbin"), std::ios::binary);
        // The header as written is two int32, three doubles and 1024 zero bytes, so the samples
        // start at byte 1056.
        const int32_t header[2] = { 2, iqbinSamples };
        const double numbers[3] = { 1e6, 0.0, 1e9 };
        out.write(reinterpret_cast<const char*>(header), 8);
        out.write(reinterpret_cast<const char*>(numbers), 24);
        out.write(std::string(1024, '\0').data(), 1024);
        std::vector<float> chunk(1 << 20);
        // The 25,000,000 floats go out in chunks of 2^20, and the min trims the last chunk: 24
        // chunks, the last holding 25,000,000 - 23 x 1,048,576 = 882,752 floats.
        for (int64_t done = 0; done < 2LL * iqbinSamples; done += static_cast<int64_t>(chunk.size())) {
            for (float& v : chunk)
                v = value(random);
            out.write(reinterpret_cast<const char*>(chunk.data()),
                      static_cast<std::streamsize>(std::min<int64_t>(chunk.size(), 2LL * iqbinSamples - done) * 4));
        }
    }
    {
        std::ofstream out(PathOf("big.wv"), std::ios::binary);
        // The declared waveform length is the 4 x 25,000,000 sample bytes plus the '#' that
        // precedes them.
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
    // Only the .iqbin pages are dropped; the other files stay in the cache as they were written.
    DropCache(PathOf("big.iqbin"));
}

// The samples as floats when 'out' is given (outside the timing).
void Keep(const CKComplex* data, int n, std::vector<float>* out)
{
    // Timed calls pass null, so the copy only costs time when outputs are captured for comparison.
    if (out) {
        const float* values = reinterpret_cast<const float*>(data);
        out->assign(values, values + 2 * static_cast<std::size_t>(n));
    }
}

// Runs a reader once, outside the timing, and returns its samples for the output comparison.
std::vector<float> Output(void (*read)(std::vector<float>*))
{
    std::vector<float> values;
    read(&values);
    return values;
}

// Reads the whole file, information first, as the data managers do.
void ReadIQBin(bool cold, std::vector<float>* out)
{
    const std::string path = PathOf("big.iqbin");
    // For cold reads the cache drop is inside the timed call, as the printed text states.
    if (cold)
        DropCache(path);
    CKIQBinFile reader;
    CKIQFileInfo info;
    reader.SetFileName(CKUtf8::Decode(path).c_str());
    // The file information is read before the data, as in the other readers.
    reader.GetFileInfo(path.c_str(), &info);
    reader.ReadFromFile();
    Keep(reader.data->GetData(), reader.data->GetNumPoints(), out);
}

void ReadWv(std::vector<float>* out)
{
    CKReadRSWvFile reader;
    CKIQFileInfo info;
    reader.SetFileName(CKUtf8::Decode(PathOf("big.wv")).c_str());
    reader.GetFileInfo(&info);
    reader.ReadData();
    Keep(reader.data->GetData(), reader.data->GetNumPoints(), out);
}

void ReadVSAText(std::vector<float>* out)
{
    CKAgilentVSATxtFile reader;
    CKIQFileInfo info;
    reader.SetFileName(CKUtf8::Decode(PathOf("vsa.txt")).c_str());
    reader.GetFileInfo(reader.GetFileName().UTF8().c_str(), &info);
    reader.ReadData();
    Keep(reader.data->GetData(), reader.data->GetNumPoints(), out);
}

void ReadColumns(std::vector<float>* out)
{
    CKGenericTxtIQInputFile reader;
    CKIQFileInfo info;
    reader.SetFileName(CKUtf8::Decode(PathOf("columns.csv")).c_str());
    reader.lineFormat = 5;
    reader.GetFileInfo(&info);
    reader.ReadData();
    Keep(reader.GetData(), reader.GetNumPoints(), out);
}

// Every thread of the process (and every thread started later) on the first
// allowed processor only, or back on all of them.
void UseOneCore(bool one)
{
    // The first call saves the original affinity, so a later call with false restores it even
    // after the process was narrowed to one CPU.
    static cpu_set_t all;
    static bool saved = false;
    if (!saved) {
        sched_getaffinity(0, sizeof all, &all);
        saved = true;
    }
    cpu_set_t set = all;
    if (one) {
        CPU_ZERO(&set);
        // The lowest-numbered allowed CPU is picked.
        for (int cpu = 0; cpu < CPU_SETSIZE; cpu++)
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &set);
                break;
            }
    }
    // sched_setaffinity applies to one thread id, so each task under /proc/self/task is set in
    // turn; errors are ignored.
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        sched_setaffinity(std::stoi(task.path().filename().string()), sizeof set, &set);
}

} // namespace

int main(int argc, char** argv)
{
    CKComparison::KeepAllocatorWarm();
    if (argc > 1)
        CKComparison::SetFilter(argv[1]);
    // mkdtemp replaces the XXXXXX in this buffer, so it must be a writable array.
    char pattern[] = "/tmp/vh-iqbench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    folder = pattern;
    MakeFiles();
    std::printf("Each figure: the median over the rounds of (numpy time / our time), with the first and third\n"
                "quartile; in each round one read by us and one by numpy run in turn, alternating which goes first,\n"
                "after both were warmed up; numpy runs embedded in this process, the allocator kept warm for both.\n"
                "Cold reads drop the file's pages from the page cache inside the timing on both sides. Outputs\n"
                "are compared before timing.\n\n");
    CKBenchPython numpy("bench/iqfiles_numpy.py");
    // The folder must be set before Load so that the script sees it.
    numpy.SetString("folder", folder);
    numpy.Load();

    CKComparison table("Whole-file reads against numpy");
    table.SetRounds(7);
    // Get yields the numpy side to time, and Result its output for the comparison.
    const auto cold = numpy.Get("iqbin(True)");
    // In the trailing pair, 0.0 as the first value means no target, and the second is the
    // comparison tolerance; the .iqbin reads compare exactly.
    table.SpeedUp("100 MB .iqbin, cold cache", [] { ReadIQBin(true, nullptr); },
        Output([](std::vector<float>* out) { ReadIQBin(true, out); }), "numpy.fromfile", cold,
        cold.Result(), 0.0, 0.0);
    const auto warm = numpy.Get("iqbin(False)");
    table.SpeedUp("100 MB .iqbin, warm cache", [] { ReadIQBin(false, nullptr); },
        Output([](std::vector<float>* out) { ReadIQBin(false, out); }), "numpy.fromfile", warm,
        warm.Result(), 0.0, 0.0);
    const auto wv = numpy.Get("wv()");
    table.SpeedUp("25 M-sample .wv", [] { ReadWv(nullptr); }, Output(ReadWv), "numpy.fromfile, astype", wv,
        wv.Result(), 0.0, 1e-6);
    const auto vsa = numpy.Get("vsa_text()");
    // Fetched once so both VSA rows compare against the same numpy output.
    const std::vector<float> vsaNumpy = vsa.Result();
    table.SpeedUp("1 M-line VSA text", [] { ReadVSAText(nullptr); }, Output(ReadVSAText), "numpy.loadtxt", vsa,
        vsaNumpy, 10.0, 1e-6);
    // Every thread, including any that numpy runs, is restricted, so neither side can spread the
    // parsing across cores.
    UseOneCore(true);
    table.SpeedUp("1 M-line VSA text, one core", [] { ReadVSAText(nullptr); }, Output(ReadVSAText),
        "numpy.loadtxt", vsa, vsaNumpy, 3.0, 1e-6);
    // All CPUs are restored before the column read so that it runs unrestricted.
    UseOneCore(false);
    const auto columns = numpy.Get("columns()");
    table.SpeedUp("1 M-line columns (time, I, Q)", [] { ReadColumns(nullptr); }, Output(ReadColumns),
        "numpy.loadtxt", columns, columns.Result(), 0.0, 1e-6);

    // Print reports whether all outputs agreed, and the exit status follows it.
    const bool agree = table.Print();
    std::printf("\nTargets: the VSA text read at least 10x faster than numpy.loadtxt, and at least 3x on one core;\n"
                "the other reads are shown without a target.\n");
    // The temporary folder and its files of about 300 MB are removed.
    std::filesystem::remove_all(folder);
    return agree ? 0 : 1;
}
