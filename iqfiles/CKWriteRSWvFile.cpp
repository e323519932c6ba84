/*
 * Writes a single R&S waveform file in two calls. WriteHeader creates the file and writes the
 * type, date and clock tags from sampleRate and dateTime. WriteData adds the level offsets, the
 * frequency and the sample block scaled to 16-bit full scale, then commits. sampleRate and
 * dateTime must be set before WriteHeader, and centerFreq before WriteData.
 */
#include "iqfiles/CKWriteRSWvFile.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKInt16Samples.h"
#include "iqfiles/CKIQFileNames.h"
#include "core/CKTraced.h"

namespace {

constexpr float fullScale = 32767.0f;

CKError WriteError(const CKOutputFile& file)
{
    return file.Failure("Error writing to R&S wv file.", CKERR_FILE_WRITE);
}

bool IsZero(const CKDateTime& dt)
{
    return dt.date.day == 0 && dt.date.month == 0 && dt.date.year == 0 && dt.time.hour == 0 && dt.time.minute == 0
        && std::fabs(dt.time.second) < 1e-9;
}

std::string DateTag(const std::optional<CKDateTime>& given)
{
    CKDateTime dt;
    // An all-zero date counts as none, so the current UTC time is used; tm_mon counts from 0 and
    // tm_year from 1900, hence the adjustments.
    if (given && !IsZero(*given)) {
        dt = *given;
    } else {
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc {};
        gmtime_r(&now, &utc);
        dt = CKDateTime { { utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900 }, { utc.tm_hour, utc.tm_min, double(utc.tm_sec) } };
    }
    // Seconds are truncated, so 12.7 s is written as 12.
    return CKCFormat::Format("{DATE:%04d-%02d-%02d;%02d:%02d:%02d}", dt.date.year, dt.date.month, dt.date.day,
                             dt.time.hour, dt.time.minute, static_cast<int>(dt.time.second));
}

// "{LEVEL OFFS:rms,peak}": how far the RMS and the peak magnitude of the
// stored samples lie below full scale, in dB.
std::string LevelOffsetTag(const CKComplex* samples, int count, float peak, float factor)
{
    if (!(peak > 0.0f))
        return "{LEVEL OFFS:0.0, 0.0}";
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<double>(samples[i].re) * samples[i].re + static_cast<double>(samples[i].im) * samples[i].im;
    // WriteData passes factor = 32767 / peak, so storedPeak is full scale and the peak offset is 0
    // dB. Samples alternating between magnitude 1 and 0 give rms = 0.7071 × 32767 and an RMS
    // offset near 3.01 dB. count is positive here because WriteData returns early otherwise.
    const double rms = std::sqrt(sum / count) * factor;
    const double storedPeak = static_cast<double>(peak) * factor;
    return CKCFormat::Format("{LEVEL OFFS:%f, %f}", 20.0 * std::log10(fullScale / rms),
                             20.0 * std::log10(fullScale / storedPeak));
}

} // namespace

bool CKWriteRSWvFile::IsWvFileName(const wchar_t* name)
{
    // A name that contains .WVD or .WVH is refused even though it passes the .WV test.
    return CKIQFileNames::ContainsExtension(name, { ".WV" })
        && !CKIQFileNames::ContainsExtension(name, { ".WVD", ".WVH" });
}

void CKWriteRSWvFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKWriteRSWvFile::SetFileName", [&] {
        // Cleared before the null test, so a failed call leaves no earlier name behind.
        fileName.clear();
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        fileName = name;
    });
}

void CKWriteRSWvFile::WriteHeader()
{
    CKTraced("CKWriteRSWvFile::WriteHeader", [&] {
        if (fileName.empty())
            throw CKError("Programming error: file name must be set before calling WriteHeader().");
        if (!file.Create(CKUtf8::Encode(fileName)))
            throw file.Failure("Error creating R&S wv file.");
        if (!file.Write("{TYPE: SMU-WV,0}") || !file.Write(DateTag(dateTime))
            || !file.Write(CKCFormat::Format("{CLOCK:%.6lf}", sampleRate)))
            throw WriteError(file);
    });
}

void CKWriteRSWvFile::WriteData(const CKCArrayTD* array)
{
    CKTraced("CKWriteRSWvFile::WriteData", [&] {
        if (array == nullptr)
            throw CKError("Null pointer to input data.");
        if (!file.IsOpen())
            throw CKError("Error opening R&S wv file to write data.");
        const int count = array->GetNumPoints();
        const CKComplex* samples = array->GetData();
        const std::string frequency = CKCFormat::Format("{FREQUENCY:%.6lf}", centerFreq);
        // An empty array still gives a finished file, with zero level offsets and no SAMPLES or
        // WAVEFORM tags.
        if (count <= 0) {
            if (!file.Write("{LEVEL OFFS:0.0, 0.0}") || !file.Write(frequency) || !file.Commit())
                throw WriteError(file);
            return;
        }
        const float peak = CKArrayMath::FindMaxMag(samples, count);
        const float factor = peak > 0.0f ? fullScale / peak : 0.0f;
        // 4LL keeps the waveform length in 64 bits; 1000 samples give WAVEFORM-4001.
        if (!file.Write(LevelOffsetTag(samples, count, peak, factor)) || !file.Write(frequency)
            || !file.Write(CKCFormat::Format("{SAMPLES:%d}{WAVEFORM-%lld:#", count, 4LL * count + 1)))
            throw WriteError(file);
        if (!CKInt16Samples::Write(file, samples, count, factor))
            throw file.Failure("Error writing data to R&S wv file.", CKERR_FILE_WRITE);
        if (!file.Write("}") || !file.Commit())
            throw WriteError(file);
    });
}
