#include "iqfiles/CKADIDpgTxtFile.h"

#include <cmath>

#include "core/CKArrayMath.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

constexpr const char* fileKind = "input file";

void Open(CKInputFile& file, const std::wstring& name)
{
    // The wide name is passed as UTF-8.
    if (!file.Open(CKUtf8::Encode(name)))
        throw CKError("Error opening input file.");
}

// The number a line begins with (after blanks); false when it has none.
bool LineValue(std::string_view line, float& value)
{
    size_t pos = 0;
    return CKTextScan::ReadFloat(line, pos, value);
}

// The next value of the file, lines without a number skipped.
float NextValue(CKLineReader& lines)
{
    std::string_view line;
    float value;
    while (lines.Next(line))
        if (LineValue(line, value))
            return value;
    throw CKError("Error reading data from file.");
}

} // namespace

void CKADIDpgTxtFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKADIDpgTxtFile::SetFileName", [&] {
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        fileName = name;
        // A new name makes the cached sample count and peak stale.
        paramsRead = false;
    });
}

void CKADIDpgTxtFile::SetFileSampleRate(double rate)
{
    CKTraced("CKADIDpgTxtFile::SetFileSampleRate", [&] {
        // !(rate > 0.0) also rejects NaN, and isfinite rejects infinity.
        if (!(rate > 0.0) || !std::isfinite(rate))
            throw CKError("Sample rate being set to an invalid value.");
        sampleRate = rate;
    });
}

void CKADIDpgTxtFile::ReadFileParams()
{
    CKTraced("CKADIDpgTxtFile::ReadFileParams", [&] {
        // Cleared first, so a failing scan leaves the parameters unread.
        paramsRead = false;
        if (fileName.empty())
            throw CKError("Programming error: File name must be set before calling ReadFileParams().");
        CKInputFile file;
        Open(file, fileName);
        CKLineReader lines(file, fileKind);
        std::string_view line;
        int64_t values = 0;
        float largest = 0.0f;
        float value;
        while (lines.Next(line)) {
            if (!LineValue(line, value))
                continue;
            ++values;
            // The peak is taken after scaling and never falls below 0.
            largest = std::fmax(largest, std::fabs(value * scale));
        }
        // Fewer than two numbers give no sample. An odd count drops the last number; for example,
        // 7 numbers give 3 samples.
        if (values / 2 == 0)
            throw CKError("No valid data found in input file.");
        numSamples = values / 2;
        peak = largest;
        // For example, a 20 MHz sample rate gives a bandwidth of 16 MHz.
        bandwidth = 0.8 * sampleRate;
        paramsRead = true;
    });
}

void CKADIDpgTxtFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKADIDpgTxtFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (!paramsRead)
            ReadFileParams();
        info->isComplex = true;
        info->isFloatData = true;
        info->numSamples = numSamples;
        info->sampleRate = sampleRate;
        info->centerFreq = centerFreq;
        info->bandwidth = bandwidth;
        // The reported scale is 1 because ReadData applies the scale to every sample as it reads.
        info->scale = 1.0f;
        info->captureDateTime = CKDateTime();
        info->referenceDateTime = CKDateTime();
    });
}

void CKADIDpgTxtFile::ReadData()
{
    CKTraced("CKADIDpgTxtFile::ReadData", [&] {
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        if (!paramsRead)
            ReadFileParams();
        // Checked before the narrowing to int below.
        if (numSamples > CKArrayMath::maxComplex)
            throw CKError("File too large to read whole.");
        CKInputFile file;
        Open(file, fileName);
        CKLineReader lines(file, fileKind);
        const int count = static_cast<int>(numSamples);
        data->SetSize(count);
        data->SetSampleRate(sampleRate);
        data->SetCenterFreq(centerFreq);
        data->SetSpan(bandwidth);
        CKComplex* samples = data->GetData();
        try {
            if (mode == 2) {
                for (int i = 0; i < count; ++i)
                    samples[i].re = NextValue(lines) * scale;
                for (int i = 0; i < count; ++i)
                    samples[i].im = NextValue(lines) * scale;
            } else {
                // i advances only when a pair is stored. The Q must be on the very next line; the
                // next line that holds a number is not searched for.
                for (int i = 0; i < count;) {
                    const float re = NextValue(lines);
                    std::string_view line;
                    if (!lines.Next(line))
                        throw CKError("Error reading data from file.");
                    float im;
                    // An I whose next line holds no number is dropped.
                    if (LineValue(line, im))
                        samples[i++] = CKComplex(re * scale, im * scale);
                }
            }
        } catch (CKError&) {
            // A partly filled block is cleared before the error is passed on.
            data->Clear();
            throw;
        }
    });
}
