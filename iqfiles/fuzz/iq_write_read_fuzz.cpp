// Writes fuzzed samples with fuzzed settings in every format the program
// writes, reads each file back through the program's own reader and requires
// the samples it wrote, within what the format keeps of them: float32 files
// exactly, text to its seven significant digits, 16-bit files to one step of
// their scale. A writer may refuse its input with a CKError; a file it has
// written must read back.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "core/CKCArrayTD.h"
#include "core/CKError.h"
#include "iqfiles/CKADIVSATxtFile.h"
#include "iqfiles/CKIQBinFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQTxtFile.h"
#include "iqfiles/CKRSWvdhFile.h"
#include "iqfiles/CKReadRSWvFile.h"
#include "iqfiles/CKWriteRSWvFile.h"
#include "iqfiles/fuzz/IQFuzzFiles.h"

namespace {

constexpr size_t kSettingsBytes = 16;
constexpr int kMaxSamples = 4096;

// Values too large for any writer's arithmetic, and those that are no
// numbers, are left out of the samples.
float Finite(float x)
{
    return std::isfinite(x) ? std::clamp(x, -1e30f, 1e30f) : 0.0f;
}

struct Case
{
    CKCArrayTD samples;
    double sampleRate;
    double centerFreq;
};

// The first 16 bytes give the sample rate (1 Hz to about 4.3 GHz, in mHz) and
// the centre frequency (integer Hz, either sign); the rest are float I, Q pairs.
bool MakeCase(const uint8_t* data, size_t size, Case& c)
{
    if (size < kSettingsBytes + 8)
        return false;
    uint32_t rateMilliHz;
    int64_t freqHz;
    std::memcpy(&rateMilliHz, data, 4);
    std::memcpy(&freqHz, data + 8, 8);
    c.sampleRate = 1.0 + rateMilliHz;
    c.centerFreq = static_cast<double>(freqHz % 100000000000LL);
    const int n = static_cast<int>(std::min<size_t>((size - kSettingsBytes) / 8, kMaxSamples));
    std::vector<CKComplex> z(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        float pair[2];
        std::memcpy(pair, data + kSettingsBytes + 8 * i, 8);
        z[i] = CKComplex(Finite(pair[0]), Finite(pair[1]));
    }
    c.samples.Set(z.data(), n, c.sampleRate, 0.0);
    c.samples.SetCenterFreq(c.centerFreq);
    return true;
}

// Aborts unless read holds the samples of written, each value within
// tolerance(value written).
void RequireSamples(const CKCArrayTD& written, const CKCArrayTD* read, const std::function<double(float)>& tolerance,
                    double readScale = 1.0)
{
    if (read == nullptr || read->GetNumPoints() != written.GetNumPoints())
        std::abort();
    for (int i = 0; i < written.GetNumPoints(); ++i) {
        const CKComplex w = written.GetData()[i];
        const CKComplex r = read->GetData()[i];
        if (std::fabs(r.re * readScale - w.re) > tolerance(w.re) || std::fabs(r.im * readScale - w.im) > tolerance(w.im))
            std::abort();
    }
}

// Runs a write; false when the writer refused the input.
template <class Write> bool Written(Write write)
{
    try {
        write();
        return true;
    } catch (CKError&) {
        return false;
    }
}

// Reads back; a file the program wrote that its reader refuses is a fault.
template <class Read> void ReadBack(Read read)
{
    try {
        read();
    } catch (CKError&) {
        std::abort();
    }
}

// The largest vector magnitude of the samples.
double PeakMagnitude(const CKCArrayTD& a)
{
    double peak = 0.0;
    for (int i = 0; i < a.GetNumPoints(); ++i)
        peak = std::max(peak, std::hypot(double(a.GetData()[i].re), double(a.GetData()[i].im)));
    return peak;
}

// Text keeps seven significant digits ("%e"); subnormal values keep less.
double TextTolerance(float x)
{
    return 6e-7 * std::fabs(x) + 1e-44;
}

void OwnFormats(const Case& c)
{
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    CKIQBinFile bin;
    bin.SetFileName(files.Wide("w.iqbin").c_str());
    if (Written([&] { bin.WriteToFile(&c.samples); }))
        ReadBack([&] {
            CKIQFileInfo info;
            bin.GetFileInfo(bin.GetFileName().UTF8().c_str(), &info);
            bin.blockRead = false;
            bin.ReadFromFile();
            RequireSamples(c.samples, bin.data.get(), [](float) { return 0.0; });
        });

    CKIQTxtFile txt;
    txt.SetFileName(files.Wide("w.iqtxt").c_str());
    if (Written([&] { txt.WriteToFile(&c.samples); }))
        ReadBack([&] {
            CKIQFileInfo info;
            txt.GetFileInfo(txt.GetFileName().UTF8().c_str(), &info);
            txt.blockRead = false;
            txt.ReadFromFile();
            RequireSamples(c.samples, txt.data.get(), TextTolerance);
        });
}

// within := the samples with every value limited to [-limit, limit], and
// those smaller than floor in size set to 0.
void Clamp(const CKCArrayTD& samples, float limit, float floor, CKCArrayTD& within)
{
    within.Set(&samples);
    const auto limited = [&](float x) { return std::fabs(x) < floor ? 0.0f : std::clamp(x, -limit, limit); };
    for (int i = 0; i < within.GetNumPoints(); ++i) {
        CKComplex& z = within.GetData()[i];
        z = CKComplex(limited(z.re), limited(z.im));
    }
}

void VsaText(const Case& c)
{
    // The format takes values over 10 for integer counts.
    CKCArrayTD within;
    Clamp(c.samples, 10.0f, 0.0f, within);
    CKADIVSATxtFile vsa;
    vsa.SetFileName(IQFuzzFiles::Get().Wide("w.txt").c_str());
    if (Written([&] { vsa.WriteToFile(&within); }))
        ReadBack([&] {
            CKIQFileInfo info;
            vsa.GetFileInfo(vsa.GetFileName().UTF8().c_str(), &info);
            vsa.ReadData();
            RequireSamples(within, vsa.data.get(), TextTolerance);
        });
}

void RSFormats(const Case& c)
{
    // Levels and magnitudes are reckoned in single precision: the squares of
    // the samples must stay finite, and not vanish.
    CKCArrayTD samples;
    Clamp(c.samples, 1e15f, 1e-15f, samples);
    const IQFuzzFiles& files = IQFuzzFiles::Get();
    const double peak = PeakMagnitude(samples);

    // .wv: scaled to full scale at the largest magnitude; read at full scale 1.
    CKWriteRSWvFile wv;
    wv.sampleRate = c.sampleRate;
    wv.centerFreq = c.centerFreq;
    wv.SetFileName(files.Wide("w.wv").c_str());
    if (Written([&] {
            wv.WriteHeader();
            wv.WriteData(&samples);
        }))
        ReadBack([&] {
            CKReadRSWvFile reader;
            CKIQFileInfo info;
            reader.SetFileName(files.Wide("w.wv").c_str());
            reader.GetFileInfo(&info);
            reader.ReadData();
            const double step = peak / 32767.0;
            RequireSamples(samples, reader.data.get(), [&](float x) { return step + 1e-6 * std::fabs(x); },
                           peak > 0.0 ? peak : 1.0);
        });

    // .wvh/.wvd: the scale of the peak, kept by the header's level to 0.01 dB.
    CKRSWvdhFile wvdh;
    wvdh.sampleRate = c.sampleRate;
    wvdh.centerFreq = c.centerFreq;
    wvdh.scale = CKRSWvdhFile::ComputeScaleFactor(static_cast<float>(peak));
    if (Written([&] {
            wvdh.SetFileName(files.Wide("w.wvh").c_str());
            wvdh.WriteHeader();
            wvdh.WriteData(&samples);
            wvdh.CloseDataFile();
        }))
        ReadBack([&] {
            CKRSWvdhFile reader;
            CKIQFileInfo info;
            reader.SetFileName(files.Wide("w.wvh").c_str());
            reader.GetFileInfo(&info);
            reader.blockRead = false;
            reader.ReadData();
            const double step = reader.scale;
            RequireSamples(samples, reader.data.get(), [&](float x) { return step + 1.2e-3 * std::fabs(x); });
        });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Case c;
    if (!MakeCase(data, size, c))
        return 0;
    OwnFormats(c);
    VsaText(c);
    RSFormats(c);
    return 0;
}
