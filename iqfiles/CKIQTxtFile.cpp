/*
 * Reads and writes ".iqtxt" files through a CKInputFile and a CKLineReader. ReadFileParams opens
 * the file, checks its first line, then takes NumSamples, SampleRate and CenterFreq from the next
 * three lines and checks all three before storing any; GetFileInfo runs it and then fills info.
 * ReadFromFile reopens the file named in fileName, skips the four header lines and parses one I, Q
 * pair per line into the span that PlanRead chooses. WriteToFile writes the same header and then
 * the samples through a CKTextOut, flushing each time its buffer is full.
 */
#include "iqfiles/CKIQTxtFile.h"

#include <cmath>
#include <string_view>

#include "core/CKCFormat.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/CKTextOut.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

// CKLineReader puts this in its "Line too long in ..." error.
constexpr const char* fileKind = "IQTxt file";

void OpenText(CKInputFile& file, const std::string& utf8Name)
{
    // A name that does not open and a name that is not a regular file give the same error here.
    if (!file.Open(utf8Name))
        throw CKError("Error opening IQTxt input file.");
}

// Reads one header line; missing: the message for that line.
std::string_view HeaderLine(CKLineReader& lines, const char* missing)
{
    std::string_view line;
    // A file that ends before this line gives the caller's message for that line, not an empty
    // value.
    if (!lines.Next(line))
        throw CKError(missing);
    return line;
}

// The value right after keyword in line, "Error reading/parsing <keyword>".
template <class T> T HeaderValue(std::string_view line, const char* keyword)
{
    // The keyword may stand anywhere in the line, and parsing starts right after its last
    // character: for "NumSamples 1000", pos is 0 + 10 = 10, the space before the number.
    const size_t found = line.find(keyword);
    if (found == std::string_view::npos)
        throw CKError(CKCFormat::Format("Error reading from IQTxt file. (Error reading %s.)", keyword).c_str());
    size_t pos = found + std::string_view(keyword).size();
    T value {};
    bool parsed;
    // Only int64_t goes through ReadInt64; every other T, here double, goes through ReadDouble.
    if constexpr (std::is_same_v<T, int64_t>)
        parsed = CKTextScan::ReadInt64(line, pos, value);
    else
        parsed = CKTextScan::ReadDouble(line, pos, value);
    if (!parsed)
        throw CKError(CKCFormat::Format("Error reading from IQTxt file. (Error parsing %s.)", keyword).c_str());
    return value;
}

// Passes the version line and the three value lines unparsed, so the next line read is the first
// sample.
void SkipHeader(CKLineReader& lines)
{
    HeaderLine(lines, "Error reading from IQTxt file. (Error reading first line.)");
    for (int i = 0; i < 3; ++i)
        HeaderLine(lines, "Error reading from IQTxt file. (Error reading header.)");
}

} // namespace

CKIQTxtFile::CKIQTxtFile()
    : CKOwnFormatFile("CKIQTxtFile")
{
}

bool CKIQTxtFile::IsIQTxtFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, { ".IQTXT" });
}

void CKIQTxtFile::ReadFileParams(const char* utf8Name)
{
    CKTraced("CKIQTxtFile::ReadFileParams", [&] {
        // Cleared first, so a call that throws leaves the parameters marked as not read, even
        // though the old values stay in the members.
        paramsRead = false;
        if (utf8Name == nullptr)
            throw CKError("Null pointer to file name.");
        CKInputFile file;
        OpenText(file, utf8Name);
        CKLineReader lines(file, fileKind);
        const std::string_view first = HeaderLine(lines, "Error reading from IQTxt file. (Error reading first line.)");
        if (first.find("IQTxt v1") == std::string_view::npos)
            throw CKError("File is not a correctly formatted IQTxt file. (First line should be \"IQTxt v1\".)");
        const char* missingHeader = "Error reading from IQTxt file. (Error reading header.)";
        // The three values must come in this order, each on its own line.
        const int64_t count = HeaderValue<int64_t>(HeaderLine(lines, missingHeader), "NumSamples");
        const double rate = HeaderValue<double>(HeaderLine(lines, missingHeader), "SampleRate");
        const double center = HeaderValue<double>(HeaderLine(lines, missingHeader), "CenterFreq");
        // Every sample line takes at least four bytes ("0 0" and a line end).
        if (count < 0 || count > file.Size() / 4)
            throw CKError("Invalid number of samples for an IQTxt file.");
        // NaN fails the comparison, so it is refused here along with zero, negative and infinite
        // rates.
        if (!(rate > 0.0) || !std::isfinite(rate))
            throw CKError("Invalid sample rate for an IQTxt file.");
        if (!std::isfinite(center))
            throw CKError("Invalid center frequency for an IQTxt file.");
        // Reached only when every check has passed; for example, NumSamples 1000 needs a file of
        // at least 4000 bytes.
        numSamples = count;
        sampleRate = rate;
        centerFreq = center;
        paramsRead = true;
    });
}

void CKIQTxtFile::GetFileInfo(const char* utf8Name, CKIQFileInfo* info)
{
    CKTraced("CKIQTxtFile::GetFileInfo", [&] {
        ReadFileParams(utf8Name);
        // The file is parsed before info is checked, so a file error is reported ahead of a null
        // info.
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        FillInfo(info);
    });
}

void CKIQTxtFile::ReadFromFile()
{
    CKTraced("CKIQTxtFile::ReadFromFile", [&] {
        // The format records no time of first sample, so 0.0 is given here.
        const CKBlockRead plan = PlanRead(0.0);
        CKInputFile file;
        OpenText(file, fileName.UTF8());
        CKLineReader lines(file, fileKind);
        SkipHeader(lines);
        // With readStart 100 and readCount 50, the first 100 data lines are passed over and the
        // next 50 are parsed into destination[0] to destination[49].
        plan.Run(*data, sampleRate, centerFreq, [&](CKComplex* destination) {
            std::string_view line;
            for (int64_t i = 0; i < plan.readStart; ++i)
                if (!lines.Next(line))
                    throw CKError("Error reading data from IQTxt file.");
            for (int64_t i = 0; i < plan.readCount; ++i) {
                if (!lines.Next(line))
                    throw CKError("Error reading data from IQTxt file.");
                size_t pos = 0;
                if (!CKTextScan::ReadFloat(line, pos, destination[i].re)
                    || !CKTextScan::ReadFloat(line, pos, destination[i].im))
                    throw CKError("Error parsing data in IQTxt file.");
            }
        });
    });
}

void CKIQTxtFile::WriteToFile(const CKCArrayTD* array)
{
    CKTraced("CKIQTxtFile::WriteToFile", [&] {
        CheckWrite(array);

        CKTextOut text;
        if (!text.Create(fileName.UTF8()))
            throw text.Failure("Error creating the output IQTxt file.");
        // This writes the layout ReadFileParams expects, with CR LF line ends that CKLineReader
        // strips; "%12d" pads the count, so 1000 is written as "NumSamples" followed by eight
        // spaces and "1000".
        text.Append(CKCFormat::Format("IQTxt v1\r\nNumSamples %12d\r\nSampleRate %.3lf\r\nCenterFreq %.3lf\r\n",
                                      array->GetNumPoints(), array->GetSampleRate(), array->GetCenterFreq()));
        bool written = true;
        const CKComplex* samples = array->GetData();
        // The loop stops after the first flush that fails.
        for (int i = 0; i < array->GetNumPoints() && written; ++i) {
            text.AppendPair(samples[i], ' ');
            if (text.BufferFull())
                written = text.Flush();
        }
        // Because of the short-circuit, Commit runs only when every flush succeeded.
        if (!written || !text.Commit())
            throw text.Failure("Error writing to the IQTxt file.", CKERR_FILE_WRITE);
    });
}
