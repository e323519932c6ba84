/*
 * Reads and writes the two-file R&S pair: a text header of braced tags with clock, reference
 * level, frequency and date, and a data file of int16 I, Q pairs. Reading goes through
 * GetFileInfo, which parses the header and sets the public fields that ReadData then passes to
 * dataFile to fill data. Writing stages a header in headerFile and samples in outputFile, and
 * CloseDataFile commits the two together. The helpers at the top convert between the header's
 * REFLEVEL in dBm and the per-count scale, using a full-scale count of 32767.
 */
#include "iqfiles/CKRSWvdhFile.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "core/CKArrayMath.h"
#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKInt16Samples.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

constexpr std::initializer_list<const char*> extensions = { ".WVH", ".WVD" };
constexpr float fullScale = 32767.0f;

// The level in dBm of an amplitude by the system's power rule (A^2 / 100 W),
// -200 for none; the level of a full-scale sample for a scale; and back.
float LevelOfAmplitude(float amplitude)
{
    // Example: amplitude 1 gives 0.01 W, and 10 × log10(0.01) = -20, plus 30 gives 10 dBm. Zero or
    // NaN fails the power > 0 test and gives -200.
    const float power = amplitude * amplitude / 100.0f;
    return power > 0.0f ? 10.0f * std::log10(power) + 30.0f : -200.0f;
}

float LevelOfScale(float scale)
{
    // A scale of 1/32767 puts a full-scale count at amplitude 1, which is 10 dBm.
    return LevelOfAmplitude(scale * fullScale);
}

float ScaleOfLevel(float level)
{
    // Inverse of LevelOfScale: 10 dBm gives 10^(-2) W, times 100 is 1, and its square root is 1,
    // so the scale is 1/32767.
    return std::sqrt(100.0f * std::pow(10.0f, (level - 30.0f) / 10.0f)) / fullScale;
}

// The current UTC date and time as the header writes it.
std::string UtcNowTag()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc {};
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets; month and day are written
    // without padding, the time fields with two digits.
    gmtime_r(&now, &utc);
    return CKCFormat::Format("{DATE:%d-%d-%d;%02d:%02d:%02d}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                             utc.tm_hour, utc.tm_min, utc.tm_sec);
}

// The error of a header that could not replace the old one. The old data
// file is then put back; where that fails too, it is kept under a name of
// its own, which the last line gives.
CKError HeaderFailure(const CKOutputFile& headerFile, const CKOutputFile& dataFile)
{
    CKError error = headerFile.Failure("Error writing to R&S wvh header file.", CKERR_FILE_WRITE);
    // The extra line is added only when the output data file reports a kept old file.
    if (!dataFile.KeptOldFile().empty())
        error.AddMessageLine("The previous R&S wvd data file could not be put back; it is kept as "
            + dataFile.KeptOldFile());
    return error;
}

} // namespace

CKRSWvdhFile::CKRSWvdhFile()
    : dataFile(extensions, L".wvd", "R&S wvd data file")
{
}

// The output files discard themselves: a pair left unclosed replaces nothing.
CKRSWvdhFile::~CKRSWvdhFile() = default;

void CKRSWvdhFile::CloseDataFile()
{
    CKTraced("CKRSWvdhFile::CloseDataFile", [&] {
        // The read side is closed whatever happens below.
        dataFile.Close();
        // A header saved without samples (an empty block) gets an empty data
        // file: alone it would name the old data file.
        if (headerFile.IsOpen() && !outputFile.IsOpen()) {
            // If creating the empty data file fails, the staged header is discarded so that no
            // half pair can be committed, and the error is passed on.
            try {
                CreateDataFile();
            } catch (...) {
                headerFile.Discard();
                throw;
            }
        }
        // The pair replaces the old pair whole, or not at all.
        const CKOutputFile* failed = CKOutputFile::CommitTogether({ &outputFile, &headerFile });
        // CommitTogether names the file whose commit failed; each file gets its own message, and a
        // header failure also tells where an old data file was kept.
        if (failed == &outputFile)
            throw outputFile.Failure("Error writing data to R&S wvd data file.", CKERR_FILE_WRITE);
        if (failed == &headerFile)
            throw HeaderFailure(headerFile, outputFile);
    });
}

bool CKRSWvdhFile::IsWvdhFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, extensions);
}

void CKRSWvdhFile::MakeBaseFileName(std::wstring& name)
{
    CKIQFileNames::MakeBaseFileName(name, extensions);
}

std::wstring CKRSWvdhFile::MakeHeaderFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".wvh");
}

std::wstring CKRSWvdhFile::MakeDataFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".wvd");
}

float CKRSWvdhFile::ComputeScaleFactor(float peak)
{
    // The peak times √2 (3 dB) becomes the full-scale amplitude, so the round trip through the
    // level gives about peak × 1.4142135 / 32767; peak 1 gives about 1.414 / 32767. A negative
    // peak acts as its magnitude, and a zero peak gives -200 dBm and so a tiny positive scale, not
    // zero.
    return ScaleOfLevel(LevelOfAmplitude(peak * 1.4142135f));
}

bool CKRSWvdhFile::ParseDate(const char* line, CKDateTime* dt)
{
    return line != nullptr && dt != nullptr && CKTextScan::ParseDateTime(line, "DATE", ';', *dt);
}

void CKRSWvdhFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKRSWvdhFile::SetFileName", [&] {
        // Closing first commits any pair being written under the old name before the base name
        // changes.
        CloseDataFile();
        dataFile.SetBaseName(name);
    });
}

void CKRSWvdhFile::SetTimeOrigin(const CKDateTime* dt)
{
    // A null dt keeps the origin already set.
    if (dt != nullptr)
        timeOrigin = *dt;
}

void CKRSWvdhFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKRSWvdhFile::GetFileInfo", [&] {
        dataFile.RequireInfoRequest(info);
        // The header name comes from the base name set by SetFileName.
        GetFileInfo(MakeHeaderFileName(dataFile.BaseName()).c_str(), info);
    });
}

void CKRSWvdhFile::GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info)
{
    CKTraced("CKRSWvdhFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (headerName == nullptr)
            throw CKError("Null pointer to file name.");
        CKInputFile header;
        // headerName goes through MakeHeaderFileName, so the file opened has the .wvh extension.
        if (!header.Open(CKUtf8::Encode(MakeHeaderFileName(headerName))))
            throw CKError("Error opening R&S wvh header file.");

        bool hasType = false, hasComponents = false, hasClock = false, hasFrequency = false, hasLevel = false,
             hasDate = false;
        double clock = 0.0, frequency = 0.0;
        float level = 0.0f;
        CKDateTime date;
        CKLineReader lines(header, "R&S wvh header file");
        std::string_view line;
        // The loop stops once type, components, clock, frequency and date have all been seen, or
        // at the end of the header. Each line is tested for every tag, since WriteHeader puts them
        // all on one line; once a flag is set, later lines are not parsed for that tag, so the
        // first value is kept.
        while (!(hasType && hasClock && hasFrequency && hasComponents && hasDate) && lines.Next(line)) {
            hasType = hasType || line.find("TYPE:RAW16LE") != std::string_view::npos;
            hasComponents = hasComponents || line.find("COMPONENTS:IQ") != std::string_view::npos;
            hasClock = hasClock || CKTextScan::KeywordDouble(line, "CLOCK", clock);
            hasLevel = hasLevel || CKTextScan::KeywordFloat(line, "REFLEVEL", level);
            hasFrequency = hasFrequency || CKTextScan::KeywordDouble(line, "FREQUENCY", frequency);
            // The line is copied into a std::string so that ParseDate gets a nul-terminated text.
            hasDate = hasDate || ParseDate(std::string(line).c_str(), &date);
        }
        header.Close();
        // Only type and clock are required; a header without COMPONENTS, FREQUENCY or DATE still
        // passes, with frequency 0 and a default date.
        if (!hasType)
            throw CKError("The data type descriptor \"{TYPE:RAW16LE}\" was not found in the R&S wvh header file.");
        if (!hasClock)
            throw CKError("The parameter \"CLOCK\" was not found in the R&S wvh header file.");
        // Written as !(clock > 0.0) so that NaN fails too.
        if (!(clock > 0.0) || !std::isfinite(clock))
            throw CKError("The parameter \"CLOCK\" is not a valid sample rate in the R&S wvh header file.");
        // Without REFLEVEL a full-scale count reads as 1.0, the same as a level of 10 dBm.
        const float newScale = hasLevel ? ScaleOfLevel(level) : 1.0f / fullScale;
        if (!(newScale > 0.0f) || !std::isfinite(newScale))
            throw CKError("The parameter \"REFLEVEL\" is out of range in the R&S wvh header file.");
        if (!std::isfinite(frequency))
            throw CKError("The parameter \"FREQUENCY\" is out of range in the R&S wvh header file.");

        // The header holds no sample count; the count comes from dataFile.
        const int64_t count = dataFile.CountPairs();
        // Bandwidth is 80% of the clock: 10 MHz gives 8 MHz.
        info->SetCapture(count, clock, frequency, newScale, 0.8 * clock, date);

        // These fields change only after every check has passed, so a failed read leaves the
        // values of the last good header.
        numSamples = count;
        scale = newScale;
        sampleRate = clock;
        centerFreq = frequency;
        bandwidth = 0.8 * clock;
        timeOfFirstSample = 0.0;
        SetTimeOrigin(&date);
    });
}

void CKRSWvdhFile::OpenDataFile()
{
    CKTraced("CKRSWvdhFile::OpenDataFile", [&] {
        // Closing first commits any pair being written.
        CloseDataFile();
        dataFile.Open();
    });
}

void CKRSWvdhFile::CreateDataFile()
{
    CKTraced("CKRSWvdhFile::CreateDataFile", [&] {
        dataFile.Close();
        // Any unfinished output data file is dropped before a new one is created; the header
        // staged by WriteHeader is kept.
        outputFile.Discard();
        dataFile.RequireName("CreateDataFile");
        const std::string name = CKUtf8::Encode(MakeDataFileName(dataFile.BaseName()));
        if (!outputFile.Create(name))
            throw outputFile.Failure(("Error creating R&S wvd data file: " + name).c_str());
    });
}

void CKRSWvdhFile::ReadData()
{
    CKTraced("CKRSWvdhFile::ReadData", [&] {
        // GetFileInfo stores only a positive rate and scale, so zero here means that no header was
        // read and neither value was set.
        if (scale == 0.0f || sampleRate == 0.0)
            throw CKError("Programming error: ReadHeader() must be called before calling ReadData() for R&S wvd data "
                          "files.");
        if (!dataFile.IsOpen())
            OpenDataFile();
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, sampleRate, timeOfFirstSample);
        // scale turns each int16 count into a sample value.
        dataFile.Read(*data, plan, sampleRate, centerFreq, scale);
        // Without a time origin the block gets a default date.
        data->dateTime = timeOrigin.value_or(CKDateTime());
    });
}

void CKRSWvdhFile::WriteHeader()
{
    CKTraced("CKRSWvdhFile::WriteHeader", [&] {
        dataFile.RequireName("WriteHeader");
        // The header is only staged here; CloseDataFile replaces the old one.
        if (!headerFile.Create(CKUtf8::Encode(MakeHeaderFileName(dataFile.BaseName()))))
            throw headerFile.Failure("Error creating R&S wvh header file.");
        // All tags go on one line. REFLEVEL comes from scale, so 1/32767 gives {REFLEVEL:10.00};
        // with two decimals, a header read back may give a slightly different scale.
        const std::string text = "{TYPE:RAW16LE}{COMPONENTS:IQ}{RESOLUTION:16}" + UtcNowTag()
            + CKCFormat::Format("{CLOCK:%.6lf}{REFLEVEL:%.2f}{FREQUENCY:%.6lf}", sampleRate,
                                static_cast<double>(LevelOfScale(scale)), centerFreq);
        if (!headerFile.Write(text)) {
            CKError failure = headerFile.Failure("Error writing to R&S wvh header file.", CKERR_FILE_WRITE);
            // Discarding leaves headerFile closed, so CloseDataFile neither creates an empty data
            // file for it nor commits it.
            headerFile.Discard();
            throw failure;
        }
    });
}

void CKRSWvdhFile::WriteData(const CKCArrayTD* array)
{
    CKTraced("CKRSWvdhFile::WriteData", [&] {
        if (array == nullptr)
            throw CKError("Null pointer to input data.");
        // An empty block returns before the scale check and creates no data file; CloseDataFile
        // then creates an empty one if a header is staged.
        if (array->GetNumPoints() <= 0)
            return;
        if (scale == 0.0f)
            throw CKError("Programming error: Scale factor must be set before calling WriteData() for R&S wvd data "
                          "files.");
        // The data file is created on the first non-empty block, and later blocks follow in the
        // same file.
        if (!outputFile.IsOpen())
            CreateDataFile();
        // Values are multiplied by 1/scale to give counts: with scale 1/32767, a value of 1.0
        // becomes 32767.
        if (!CKInt16Samples::Write(outputFile, array->GetData(), array->GetNumPoints(), 1.0f / scale))
            throw outputFile.Failure("Error writing data to R&S wvd data file.", CKERR_FILE_WRITE);
    });
}
