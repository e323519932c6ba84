// Runs one routine of CKArrayMath on a raw little-endian file for the numpy
// cross-check (core/tests/crosscheck_array_math.py):
//
//     array_math_probe ROUTINE IN OUT
//
// ROUTINE   IN                              OUT
// phase     complex64                       float32 degrees (PhaseDeg)
// unwrap    complex64                       float32 degrees (UnwrapPhaseDeg)
// deriv     complex64 at 1 MHz                float32 Hz (DerivUnwrapPhaseDeg)
// logmag    complex64                       float32 dBm, floor -200 (LogMagdBm)
// product   complex64 a, then as many b     complex64 b * a (ArrayMult)
// toshort   float32                         int16 (CopyArray)
// toint     float64                         int32 (CopyArray)

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/CKArrayMath.h"
#include "core/CKError.h"

namespace {

using M = CKArrayMath;

// The sample rate the derivative of the unwrapped phase is taken at, Hz.
constexpr double kDerivSampleRate = 1e6;

template <class T>
std::vector<T> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.is_open() || bytes.empty() || bytes.size() % sizeof(T) != 0)
        throw std::runtime_error("cannot read " + path + " as whole elements");
    std::vector<T> values(bytes.size() / sizeof(T));
    std::memcpy(static_cast<void*>(values.data()), bytes.data(), bytes.size());
    return values;
}

template <class T>
void WriteAll(const std::string& path, const std::vector<T>& values)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()), std::streamsize(values.size() * sizeof(T)));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void Run(const std::string& routine, const std::string& in, const std::string& out)
{
    if (routine == "phase" || routine == "unwrap" || routine == "deriv" || routine == "logmag") {
        const auto z = ReadAll<CKComplex>(in);
        std::vector<float> result(z.size());
        const int n = int(z.size());
        if (routine == "phase")
            M::PhaseDeg(z.data(), result.data(), n);
        else if (routine == "unwrap")
            M::UnwrapPhaseDeg(z.data(), result.data(), n);
        else if (routine == "deriv")
            M::DerivUnwrapPhaseDeg(z.data(), result.data(), n, kDerivSampleRate);
        else
            M::LogMagdBm(z.data(), result.data(), n, -200.0f);
        WriteAll(out, result);
    } else if (routine == "product") {
        const auto ab = ReadAll<CKComplex>(in);
        const int n = int(ab.size() / 2);
        std::vector<CKComplex> result(n);
        M::ArrayMult(ab.data(), ab.data() + n, result.data(), n);
        WriteAll(out, result);
    } else if (routine == "toshort") {
        const auto x = ReadAll<float>(in);
        std::vector<std::int16_t> result(x.size());
        M::CopyArray(x.data(), result.data(), int(x.size()));
        WriteAll(out, result);
    } else if (routine == "toint") {
        const auto x = ReadAll<double>(in);
        std::vector<std::int32_t> result(x.size());
        M::CopyArray(x.data(), result.data(), int(x.size()));
        WriteAll(out, result);
    } else {
        throw std::runtime_error("unknown routine " + routine);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: array_math_probe ROUTINE IN OUT\n");
        return 2;
    }
    try {
        Run(argv[1], argv[2], argv[3]);
    } catch (CKError& e) {
        std::fprintf(stderr, "%s\n", e.GetMessageUTF8().c_str());
        return 1;
    } catch (std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
