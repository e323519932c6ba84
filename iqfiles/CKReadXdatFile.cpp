/*
 * Reads the Xdat format: a header file with quoted attributes and a data file of int16 pairs read
 * through dataFile. The attributes give the sample count, rate and scale, and optionally
 * attenuation, frequencies, encoding, marker count and times. ReadHeaderFile loads the whole
 * header text, and ParseHeader turns it into the member header by plain text search for name="
 * patterns rather than full XML parsing. GetFileInfo and ReadHeader both refresh header. ReadData
 * requires a header, reads only 16-bit data, and checks the count against dataFile.
 */
#include "iqfiles/CKReadXdatFile.h"

#include <cmath>
#include <string_view>

#include "core/CKCFormat.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

// Every name maker gets all three extensions together with the one it wants.
constexpr std::initializer_list<const char*> extensions = { ".XHDR", ".XDAT", ".XMRK" };
// How far past <marker_files> MarkerCount looks for the count.
constexpr size_t markerWindow = 16384;

// The text of an attribute's value: from after name=" to the closing quote
// (or the end of the text); false when the attribute is absent.
bool Attribute(std::string_view text, std::string_view name, std::string_view& value)
{
    const std::string pattern = std::string(name) + "=\"";
    // The first name=" anywhere in the text matches, including at the end of a longer name:
    // "samples" would match inside num_samples=". The leading space in MarkerCount's " count"
    // avoids that.
    const size_t found = text.find(pattern);
    if (found == std::string_view::npos)
        return false;
    const size_t start = found + pattern.size();
    const size_t end = text.find('"', start);
    // Without a closing quote the value runs to the end of the text.
    value = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return true;
}

template <class T> bool Number(std::string_view text, std::string_view name, T& value)
{
    std::string_view attribute;
    if (!Attribute(text, name, attribute))
        return false;
    size_t pos = 0;
    // The number is parsed from the start of the value; T picks the reader, with int64 for
    // anything that is not float or double.
    if constexpr (std::is_same_v<T, float>)
        return CKTextScan::ReadFloat(attribute, pos, value);
    else if constexpr (std::is_same_v<T, double>)
        return CKTextScan::ReadDouble(attribute, pos, value);
    else
        return CKTextScan::ReadInt64(attribute, pos, value);
}

// A frequency in Hz: the number times the unit written after it.
bool Frequency(std::string_view text, std::string_view name, double& value)
{
    std::string_view attribute;
    double number = 0.0;
    // The value is looked up twice, once for the number and once for the unit text after it.
    if (!Number(text, name, number) || !Attribute(text, name, attribute))
        return false;
    std::string unit;
    // The whole value is uppercased (ASCII only) and searched for the units in the order GHZ, MHZ,
    // KHZ: "2.4 GHz" gives 2.4e9, and a plain number or "Hz" keeps factor 1.
    for (char c : attribute)
        unit += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    double factor = 1.0;
    if (unit.find("GHZ") != std::string::npos)
        factor = 1e9;
    else if (unit.find("MHZ") != std::string::npos)
        factor = 1e6;
    else if (unit.find("KHZ") != std::string::npos)
        factor = 1e3;
    value = number * factor;
    return true;
}

// A time "year:day of year:hour:minute:seconds"; a field whose colon is
// missing stays 0.
bool Time(std::string_view text, std::string_view name, CKDateTime& dt)
{
    std::string_view attribute;
    if (!Attribute(text, name, attribute))
        return false;
    int32_t fields[4] = { 0, 0, 0, 0 };
    double seconds = 0.0;
    size_t pos = 0;
    // Four integer fields, then seconds as a double; a field ReadInt32 cannot parse stays 0, and
    // non-finite seconds become 0.
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            const size_t colon = attribute.find(':', pos);
            // A missing colon ends the scan, so the remaining fields stay 0: a value with only
            // year and day gives midnight.
            if (colon == std::string_view::npos)
                break;
            pos = colon + 1;
        }
        size_t at = pos;
        if (i < 4)
            CKTextScan::ReadInt32(attribute, at, fields[i]);
        else if (!CKTextScan::ReadDouble(attribute, at, seconds) || !std::isfinite(seconds))
            seconds = 0.0;
    }
    dt = CKDateTime();
    // fields[1] is the day of the year and fields[0] the year.
    dt.date.SetFromDayOfYear(fields[1], fields[0]);
    dt.time = CKTime { fields[2], fields[3], seconds };
    return true;
}

// Bits per integer from data_encoding ("int16"); 16 when absent.
int32_t Resolution(std::string_view text)
{
    std::string_view attribute;
    int32_t bits = 16;
    if (!Attribute(text, "data_encoding", attribute))
        return bits;
    // "int16" gives 16 and "int8" gives 8; a value without "int", or without a number after it,
    // gives 16.
    const size_t found = attribute.find("int");
    size_t pos = found + 3;
    if (found == std::string_view::npos || !CKTextScan::ReadInt32(attribute, pos, bits))
        return 16;
    return bits;
}

int32_t MarkerCount(std::string_view text)
{
    const size_t open = text.find("<marker_files>");
    const size_t close = text.find("</marker_files>");
    // Both tags are needed, with the closing one after the opening one; otherwise there are no
    // markers.
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        return 0;
    // The search for the count stays inside the element and within its first 16384 bytes.
    const std::string_view element = text.substr(open, std::min(close - open, markerWindow));
    std::string_view attribute;
    int32_t count = 0;
    size_t pos = 0;
    if (Attribute(element, " count", attribute))
        CKTextScan::ReadInt32(attribute, pos, count);
    return count;
}

CKReadXdatFile::Header ParseHeader(std::string_view text)
{
    CKReadXdatFile::Header header;
    // samples, sample_rate and scale_factor are required; the rest are optional.
    if (!Number(text, "samples", header.numSamples))
        throw CKError("The number of samples was not found in the Xdat header file.");
    if (!Number(text, "sample_rate", header.sampleRate))
        throw CKError("The sample rate was not found in the Xdat header file.");
    if (!Number(text, "scale_factor", header.scale))
        throw CKError("The scale factor was not found in the Xdat header file.");
    if (header.numSamples < 0)
        throw CKError("The number of samples is negative in the Xdat header file.");
    if (!(header.sampleRate > 0.0) || !std::isfinite(header.sampleRate))
        throw CKError("The sample rate is out of range in the Xdat header file.");
    // ReadData multiplies the scale by 65536, so that product must also be finite: 1e35 overflows
    // float and is refused.
    if (header.scale == 0.0f || !std::isfinite(header.scale * 65536.0f))
        throw CKError("The scale factor is out of range in the Xdat header file.");
    // attenuation and center_frequency keep the Header's starting values when absent.
    Number(text, "attenuation", header.attenuation);
    Frequency(text, "center_frequency", header.centerFreq);
    // Bandwidth comes from span first, then acquisition_bandwidth, then the sample rate.
    if (!Frequency(text, "span", header.bandwidth) && !Frequency(text, "acquisition_bandwidth", header.bandwidth))
        header.bandwidth = header.sampleRate;
    if (!std::isfinite(header.centerFreq) || !std::isfinite(header.bandwidth) || !std::isfinite(header.attenuation))
        throw CKError("A frequency or the attenuation is out of range in the Xdat header file.");
    header.resolution = Resolution(text);
    header.numMarkers = MarkerCount(text);
    CKDateTime calibration;
    const bool hasCalibration = Time(text, "time_calibration", calibration);
    // The capture time falls back to time_calibration. The reference time prefers time_calibration
    // and falls back to the capture time; with neither present, both stay default.
    if (!Time(text, "start_capture", header.captureTime) && hasCalibration)
        header.captureTime = calibration;
    header.referenceTime = hasCalibration ? calibration : header.captureTime;
    return header;
}

} // namespace

CKReadXdatFile::CKReadXdatFile()
    : dataFile(extensions, L".xdat", "Xdat data file")
{
}

void CKReadXdatFile::MakeBaseFileName(std::wstring& name)
{
    CKIQFileNames::MakeBaseFileName(name, extensions);
}

std::wstring CKReadXdatFile::MakeHeaderFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".xhdr");
}

std::wstring CKReadXdatFile::MakeDataFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".xdat");
}

std::wstring CKReadXdatFile::MakeMarkerFileName(const std::wstring& name)
{
    return CKIQFileNames::WithExtension(name, extensions, L".xmrk");
}

void CKReadXdatFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKReadXdatFile::SetFileName", [&] { dataFile.SetBaseName(name); });
}

void CKReadXdatFile::ReadHeaderFile(const std::wstring& headerName)
{
    // headerName is given the .xhdr extension first.
    const std::string name = CKUtf8::Encode(MakeHeaderFileName(headerName));
    CKInputFile file;
    if (!file.Open(name))
        throw CKError(CKCFormat::FormatW("Error opening Xdat header file: %s", name.c_str()).c_str());
    const int64_t size = file.Size();
    // The size is checked before the whole file is read into one string.
    if (size > maxHeaderSize)
        throw CKError("The Xdat header file is too large.");
    std::string text(static_cast<size_t>(size), '\0');
    // A short read is an error, since the parser needs the whole text.
    if (file.ReadAt(0, text.data(), text.size()) != text.size())
        throw CKError("Error reading from Xdat header file.");
    // header is replaced only when parsing succeeds; a failure leaves the earlier header in place.
    header = ParseHeader(text);
}

void CKReadXdatFile::ReadHeader()
{
    CKTraced("CKReadXdatFile::ReadHeader", [&] {
        dataFile.RequireName("ReadHeader");
        // ReadHeaderFile stores the header that ReadData uses.
        ReadHeaderFile(dataFile.BaseName());
    });
}

void CKReadXdatFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKReadXdatFile::GetFileInfo", [&] {
        dataFile.RequireInfoRequest(info);
        GetFileInfo(MakeHeaderFileName(dataFile.BaseName()).c_str(), info);
    });
}

void CKReadXdatFile::GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info)
{
    CKTraced("CKReadXdatFile::GetFileInfo", [&] {
        if (headerName == nullptr)
            throw CKError("Null pointer to file name.");
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        // Like ReadHeader, this refreshes the header that ReadData uses, so either path prepares a
        // read.
        ReadHeaderFile(headerName);
        info->isComplex = true;
        info->numSamples = header.numSamples;
        info->sampleRate = header.sampleRate;
        info->centerFreq = header.centerFreq;
        info->scale = header.scale;
        info->attenuation = header.attenuation;
        info->bandwidth = header.bandwidth;
        info->numMarkers = header.numMarkers;
        info->captureDateTime = header.captureTime;
        info->referenceDateTime = header.referenceTime;
    });
}

void CKReadXdatFile::OpenDataFile()
{
    CKTraced("CKReadXdatFile::OpenDataFile", [&] { dataFile.Open(); });
}

void CKReadXdatFile::ReadData()
{
    CKTraced("CKReadXdatFile::ReadData", [&] {
        // ParseHeader refuses a zero scale and a non-positive rate, so any header it returned
        // passes this check.
        if (header.scale == 0.0f || header.sampleRate == 0.0)
            throw CKError("Programming error: ReadHeader() must be called before calling ReadData() for Xdat data files.");
        // Other encodings are parsed but cannot be read.
        if (header.resolution != 16)
            throw CKError("Reading of Xdat data files is only supported for 16-bit sample resolutions.");
        if (!dataFile.IsOpen())
            OpenDataFile();
        // The header's count must fit in the data file.
        if (header.numSamples > dataFile.NumPairs())
            throw CKError("The Xdat data file holds fewer samples than its header gives.");
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        // The time of the first sample is always 0 here.
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, header.numSamples, header.sampleRate, 0.0);
        // Read is given scale_factor × 65536, so a scale_factor of 1/65536 becomes 1.
        dataFile.Read(*data, plan, header.sampleRate, header.centerFreq, header.scale * 65536.0f);
        // The block takes the capture time, not the reference time.
        data->dateTime = header.captureTime;
    });
}
