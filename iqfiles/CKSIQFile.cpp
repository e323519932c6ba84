/*
 * Reads SIQ captures: GetFileInfo scans the text header line by line into an SIQHeader, checks it,
 * counts the I/Q pairs of the data file and both fills the info and keeps rate, scale, frequencies
 * and time origin in the reader. ReadData depends on those kept values: it throws until a header
 * read has left a nonzero scale and rate, then opens the data file if needed, plans the block and
 * reads it through the data file helper. The static name helpers map a name with either recognized
 * suffix to the header or data file name.
 */
#include "iqfiles/CKSIQFile.h"

#include <cmath>

#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

constexpr std::initializer_list<const char*> extensions = { ".SIQH", ".SIQD" };

// The header values, each with whether it was found.
struct SIQHeader
{
    bool designation = false, numberFormat = false, endianSeen = false, bigEndian = false;
    bool hasScale = false, hasRate = false, hasCenter = false, hasBandwidth = false, hasTime = false;
    float scale = 0.0f;
    double rate = 0.0, center = 0.0, bandwidth = 0.0;
    CKDateTime time;

    // bigEndian is left out: it is settled together with endianSeen, and once all these flags are
    // set no later line can change a value, so GetFileInfo stops reading.
    bool Complete() const
    {
        return designation && numberFormat && endianSeen && hasScale && hasRate && hasCenter && hasBandwidth && hasTime;
    }

    // Each value comes from the first line that yields it; once a flag is set the || skips the
    // parse, so later lines never overwrite it. One line may supply several values.
    void Scan(std::string_view line)
    {
        designation = designation || line.find("RSASIQHT:") != std::string_view::npos;
        numberFormat = numberFormat || line.find("NumberFormat:IQ-Int16") != std::string_view::npos;
        // Only the first DataEndian line decides; any text other than "DataEndian:Big" there
        // counts as little-endian.
        if (!endianSeen && line.find("DataEndian") != std::string_view::npos) {
            endianSeen = true;
            bigEndian = line.find("DataEndian:Big") != std::string_view::npos;
        }
        hasScale = hasScale || CKTextScan::KeywordFloat(line, "DataScale", scale);
        hasRate = hasRate || CKTextScan::KeywordDouble(line, "SampleRate", rate);
        hasCenter = hasCenter || CKTextScan::KeywordDouble(line, "CenterFrequency", center);
        hasBandwidth = hasBandwidth || CKTextScan::KeywordDouble(line, "AcqBandwidth", bandwidth);
        hasTime = hasTime || CKTextScan::ParseDateTime(line, "TimeRefWallTime", 'T', time);
    }

    // A missing endianness, center frequency, bandwidth or time is accepted: they stay
    // little-endian, 0, 0 and a default CKDateTime.
    void Check() const
    {
        if (!designation)
            throw CKError("The file designation \"RSASIQHT\" was not found in the SIQ file.");
        if (!numberFormat)
            throw CKError("The number format was not found, or was not a known format, in the SIQ file.");
        if (!hasScale)
            throw CKError("The parameter \"DataScale\" was not found in the SIQ file.");
        if (!hasRate)
            throw CKError("The parameter \"SampleRate\" was not found in the SIQ file.");
        if (bigEndian)
            throw CKError("The SIQ file holds big-endian data (DataEndian:Big), which cannot be read.");
        // A zero scale is also what ReadData takes as no header read yet.
        if (scale == 0.0f || !std::isfinite(scale))
            throw CKError("The parameter \"DataScale\" is out of range in the SIQ file.");
        // Written as !(rate > 0.0) so that a NaN rate is rejected too.
        if (!(rate > 0.0) || !std::isfinite(rate))
            throw CKError("The parameter \"SampleRate\" is out of range in the SIQ file.");
        if (!std::isfinite(center) || !std::isfinite(bandwidth))
            throw CKError("The parameter \"CenterFrequency\" or \"AcqBandwidth\" is out of range in the SIQ file.");
    }
};

} // namespace

CKSIQFile::CKSIQFile()
    : dataFile(extensions, L".siqd", "SIQ data file")
{
}

bool CKSIQFile::IsSIQFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, extensions);
}

void CKSIQFile::MakeBaseFileName(std::wstring& name)
{
    CKIQFileNames::MakeBaseFileName(name, extensions);
}

std::wstring CKSIQFile::MakeHeaderFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".siqh");
}

std::wstring CKSIQFile::MakeDataFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".siqd");
}

// False, with dt untouched, when either pointer is null or the line has no parsable date after the
// keyword.
bool CKSIQFile::ParseTimeRefWallTime(const char* line, CKDateTime* dt)
{
    return line != nullptr && dt != nullptr && CKTextScan::ParseDateTime(line, "TimeRefWallTime", 'T', *dt);
}

void CKSIQFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKSIQFile::SetFileName", [&] { dataFile.SetBaseName(name); });
}

void CKSIQFile::SetTimeOrigin(const CKDateTime* dt)
{
    if (dt != nullptr)
        timeOrigin = *dt;
}

void CKSIQFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKSIQFile::GetFileInfo", [&] {
        dataFile.RequireInfoRequest(info);
        // The header name is derived from the base name that SetFileName stored.
        GetFileInfo(MakeHeaderFileName(dataFile.BaseName()).c_str(), info);
    });
}

void CKSIQFile::GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info)
{
    CKTraced("CKSIQFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (headerName == nullptr)
            throw CKError("Null pointer to file name.");
        SIQHeader header;
        {
            CKInputFile file;
            // The name goes through MakeHeaderFileName, so a data file name or a base name opens
            // the matching header as well.
            if (!file.Open(CKUtf8::Encode(MakeHeaderFileName(headerName))))
                throw CKError("Error opening SIQ header file.");
            CKLineReader lines(file, "SIQ header file");
            std::string_view line;
            // End of file also ends the loop; Check then names the first missing value.
            while (!header.Complete() && lines.Next(line))
                header.Scan(line);
        }
        header.Check();
        // The sample count comes from the size of the data file, not from the header.
        const int64_t count = dataFile.CountPairs();
        info->SetCapture(count, header.rate, header.center, header.scale, header.bandwidth, header.time);

        // The reader keeps these values only after Check and the count have succeeded, so a
        // failing header leaves the earlier ones in place.
        numSamples = count;
        scale = header.scale;
        sampleRate = header.rate;
        centerFreq = header.center;
        bandwidth = header.bandwidth;
        // SIQ captures always start at time 0; this is the offset the block plan is given.
        timeOfFirstSample = 0.0;
        SetTimeOrigin(&header.time);
    });
}

void CKSIQFile::OpenDataFile()
{
    CKTraced("CKSIQFile::OpenDataFile", [&] { dataFile.Open(); });
}

void CKSIQFile::ReadData()
{
    CKTraced("CKSIQFile::ReadData", [&] {
        // Zero scale or rate marks that no header has been read yet.
        if (scale == 0.0f || sampleRate == 0.0)
            throw CKError("Programming error: ReadHeader() must be called before calling ReadData() for SIQ data files.");
        if (!dataFile.IsOpen())
            OpenDataFile();
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, sampleRate, timeOfFirstSample);
        dataFile.Read(*data, plan, sampleRate, centerFreq, scale);
        // Without a time origin the block gets a default CKDateTime.
        data->dateTime = timeOrigin.value_or(CKDateTime());
    });
}
