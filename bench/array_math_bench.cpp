// The hot routines of CKArrayMath on 2^20 samples, next to numpy doing the
// same work on the same data (embedded in this process,
// bench/array_math_numpy.py) and to a plain memcpy of the bytes each routine
// reads, each pair timed in alternating batches (bench/support/CKComparison.h).

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/support/CKBenchPython.h"
#include "bench/support/CKComparison.h"
#include "core/CKArrayMath.h"

namespace {

// 2^20 = 1048576 values in every buffer.
constexpr int n = 1 << 20;

// Every buffer comes from CKArrayMath's allocators. The memcpy source and target hold 2n complex
// values, enough for the largest bytesRead, which is complex multiply reading two complex arrays.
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
    float sum = 0.0f;
    float max = 0.0f;
    int maxIndex = 0;

    Buffers()
    {
        // A fixed seed gives the same inputs on every run, for both this process and numpy.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> level(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            z[i] = CKComplex(level(random), level(random));
            // x is the real part scaled by 40000, so its values span -40000 to 40000; the int16
            // buffer s is filled from x below.
            x[i] = z[i].re * 40000.0f;
        }
        // w is z reversed, so the multiply pairs different samples rather than a value with
        // itself.
        for (int i = 0; i < n; ++i)
            w[i] = z[n - 1 - i];
        CKArrayMath::CopyArray(x, s, n);
        // Fills 16n bytes of the copy source with 1, so memcpy reads written memory.
        std::memset(copyFrom, 1, 16 * std::size_t(n));
    }
};

Buffers& Data()
{
    // A function-local static, built once on the first call, so Routines and main share the same
    // buffers.
    static Buffers buffers;
    return buffers;
}

struct Routine {
    const char* name;
    // The byte count the routine reads, which sets the size of the memcpy it is compared with.
    std::size_t bytesRead;
    std::function<void()> run;
    // Our output, as floats, after one run.
    std::function<std::vector<float>()> output;
};

std::vector<float> Floats(const float* data, int count)
{
    return std::vector<float>(data, data + count);
}

// Views each complex value as two interleaved floats, so count complex values yield 2 * count
// floats.
std::vector<float> Floats(const CKComplex* data, int count)
{
    return Floats(reinterpret_cast<const float*>(data), 2 * count);
}

std::vector<Routine> Routines()
{
    Buffers& d = Data();
    // c is the size in bytes of one complex array; complex multiply reads two of them, hence 2 *
    // c.
    const std::size_t c = sizeof(CKComplex) * n;
    // Shared by every routine that writes fOut, so all of them compare the same n floats.
    auto floatOut = [&d] { return Floats(d.fOut, n); };
    return {
        { "complex multiply", 2 * c, [&d] { CKArrayMath::ArrayMult(d.z, d.w, d.zOut, n); },
            [&d] { return Floats(d.zOut, n); } },
        { "magnitude", c, [&d] { CKArrayMath::Magnitude(d.z, d.fOut, n); }, floatOut },
        { "squared magnitude", c, [&d] { CKArrayMath::MagSqr(d.z, d.fOut, n); }, floatOut },
        { "LogMagdBm", c, [&d] { CKArrayMath::LogMagdBm(d.z, d.fOut, n, -200.0f); }, floatOut },
        { "phase", c, [&d] { CKArrayMath::PhaseDeg(d.z, d.fOut, n); }, floatOut },
        { "unwrapped phase", c, [&d] { CKArrayMath::UnwrapPhaseDeg(d.z, d.fOut, n); }, floatOut },
        { "float to int16", sizeof(float) * n, [&d] { CKArrayMath::CopyArray(d.x, d.sOut, n); },
            [&d] { return std::vector<float>(d.sOut, d.sOut + n); } },
        { "int16 to float", sizeof(std::int16_t) * n, [&d] { CKArrayMath::CopyArray(d.s, d.fOut, n); }, floatOut },
        { "sum", sizeof(float) * n, [&d] { d.sum = CKArrayMath::Sum(d.x, n); },
            [&d] { return std::vector<float> { d.sum }; } },
        { "max with index", sizeof(float) * n, [&d] { d.max = CKArrayMath::FindMax(d.x, n, &d.maxIndex); },
            [&d] { return std::vector<float> { d.max, static_cast<float>(d.maxIndex) }; } },
        { "max magnitude with index", c, [&d] { d.max = CKArrayMath::FindMaxMag(d.z, n, &d.maxIndex); },
            [&d] { return std::vector<float> { d.max, static_cast<float>(d.maxIndex) }; } },
        // The test every waveform read passes: all finite, so every sample is looked at.
        { "first non-finite sample", c, [&d] { d.maxIndex = CKArrayMath::FindNonFinite(d.z, n); },
            [&d] { return std::vector<float> { static_cast<float>(d.maxIndex) }; } },
    };
}

} // namespace

int main(int argc, char** argv)
{
    CKComparison::KeepAllocatorWarm();
    // An optional first argument is handed to CKComparison::SetFilter.
    if (argc > 1)
        CKComparison::SetFilter(argv[1]);
    std::printf("Each figure: the median over 15 rounds of the time ratio named in its table, with the first and\n"
                "third quartile; in each round a batch of ours and a batch of the reference (each >= 20 ms) run in\n"
                "turn, alternating which goes first, after both were warmed up; numpy runs embedded in this\n"
                "process. Times are this process's CPU time (one thread on each side; the machine is shared).\n"
                "Outputs are compared before timing (memcpy has none).\n\n");
    Buffers& d = Data();
    CKBenchPython numpy("bench/array_math_numpy.py");
    numpy.SetArray("z", d.z, n);
    numpy.SetArray("x", d.x, n);
    // The int16 samples are copied into a float vector, and that float copy is what reaches numpy
    // as s.
    const std::vector<float> shorts(d.s, d.s + n);
    numpy.SetArray("s", shorts.data(), n);
    numpy.Load();

    CKComparison againstNumpy(
        "CKArrayMath against numpy on 2^20 values (speed-up: numpy / ours)", CKComparison::Clock::processCPU);
    CKComparison againstCopy(
        "CKArrayMath against memcpy of the bytes each routine reads (ours / memcpy)", CKComparison::Clock::processCPU);
    for (const Routine& r : Routines()) {
        r.run();
        // Each routine's reference is looked up as cases['name'], so every Routine name must match
        // a key the numpy script defines.
        const auto reference = numpy.Get(std::string("cases['") + r.name + "']");
        againstNumpy.SpeedUp(r.name, r.run, r.output(), "numpy", reference, reference.Result(), 0.0,
            std::string(r.name) == "sum" ? 1e-6 : 1e-5);
        const std::size_t bytes = r.bytesRead;
        // Shifting right by 20 turns bytes into whole MiB, for example 4 MiB for 2^20 floats. The
        // memcpy side has no output to compare, hence the empty outputs.
        againstCopy.Overhead(r.name, r.run, {}, "memcpy " + std::to_string(bytes >> 20) + " MiB",
            [&d, bytes] { std::memcpy(d.copyTo, d.copyFrom, bytes); }, {}, 0.0, 0.0);
    }
    const bool agree = againstNumpy.Print();
    againstCopy.Print();
    std::printf("\nNo targets: the figures show where each routine stands against numpy and the memory bandwidth.\n");
    // The exit code is 1 only when the numpy comparison reports a disagreement; the memcpy table's
    // result does not affect it.
    return agree ? 0 : 1;
}
