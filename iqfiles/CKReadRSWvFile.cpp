/*
 * Reads one R&S .wv file. ParseHeader walks the braced tags byte by byte through a ByteCursor up
 * to the WAVEFORM tag. It keeps in a Header only the values of CLOCK, FREQUENCY, SAMPLES and DATE,
 * and the offset of the first sample. GetFileInfo checks that header, works out the sample count
 * and stores the fields ReadData needs; ReadData then opens the file again and reads the planned
 * pairs from that offset. GetFileInfo must run before ReadData, which checks dataOffset to tell
 * whether it has.
 */
#include "iqfiles/CKReadRSWvFile.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKInt16Samples.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKTextScan.h"
#include "core/CKTraced.h"

namespace {

// Names of up to 256 characters are accepted; a longer one is an error.
constexpr size_t maxTagName = 256;
// Only this much of a used tag's value is kept; tag values in these files are short.
constexpr size_t maxTagValue = 1023;

CKError BadTags()
{
    return CKError("The tags of the R&S wv file are not well formed.");
}

// Sequential reading of the file's bytes through a buffer, with skips.
class ByteCursor
{
public:
    // next and filled start out equal, so the first Get reads a 64 KiB buffer from offset 0.
    explicit ByteCursor(const CKInputFile& file) : file(file), buffer(1 << 16) {}

    // The next byte, or -1 at the end of the file.
    int Get()
    {
        if (next == filled) {
            // bufferStart moves past the bytes already used; after a Seek, filled is 0, so the
            // read starts at the seek position. At the end of the file, every further call also
            // returns -1.
            bufferStart += static_cast<int64_t>(filled);
            next = 0;
            filled = file.ReadAt(bufferStart, buffer.data(), buffer.size());
            if (filled == 0)
                return -1;
        }
        // The cast keeps bytes 0x80 to 0xFF positive, so only the end of the file gives -1.
        return static_cast<unsigned char>(buffer[next++]);
    }

    // The offset of the byte that the next Get returns.
    int64_t Position() const { return bufferStart + static_cast<int64_t>(next); }

    void Seek(int64_t position)
    {
        // The buffer is dropped; a position past the end makes the next Get return -1.
        bufferStart = position;
        next = filled = 0;
    }

private:
    const CKInputFile& file;
    std::vector<char> buffer;
    int64_t bufferStart = 0;
    size_t next = 0;
    size_t filled = 0;
};

// A tag name with a length ("WAVEFORM-9"): the name before the last '-' and
// the length after it; length -1 when the name has none.
void SplitName(std::string& name, int64_t& length)
{
    length = -1;
    const size_t dash = name.rfind('-');
    // With no dash, or nothing after the dash, there is no length and the name is left as it is.
    if (dash == std::string::npos || dash + 1 == name.size())
        return;
    int64_t value = 0;
    size_t pos = dash + 1;
    // A non-digit after the dash, as in "TYPE-A", also means no length; only an all-digit tail
    // that ReadInt64 rejects is an error.
    for (size_t i = pos; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9')
            return;
    if (!CKTextScan::ReadInt64(name, pos, value) || pos != name.size())
        throw BadTags();
    length = value;
    name.erase(dash);
}

std::string Trimmed(const std::string& text)
{
    // Only spaces are trimmed; an all-space name becomes empty.
    const size_t first = text.find_first_not_of(' ');
    const size_t last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

} // namespace

// The values of the tags the reader uses.
struct CKReadRSWvFile::Header
{
    bool hasClock = false;
    double clock = 0.0;
    double frequency = 0.0;
    bool hasSamples = false;
    int64_t samples = 0;
    CKDateTime date;
    int64_t dataOffset = 0;
    int64_t waveformBytes = -1; // bytes of samples the WAVEFORM length gives; -1 without one

    void Take(const std::string& name, const std::string& value)
    {
        // Each tag is read as "NAME:value"; numbers start at the first digit.
        const std::string text = name + ":" + value;
        // hasClock follows the last CLOCK tag: a later one that fails to parse clears it.
        if (name == "CLOCK")
            hasClock = CKTextScan::KeywordDouble(text, "CLOCK:", clock, true);
        else if (name == "FREQUENCY")
            CKTextScan::KeywordDouble(text, "FREQUENCY:", frequency, true);
        else if (name == "SAMPLES")
            hasSamples = CKTextScan::KeywordInt64(text, "SAMPLES:", samples, true);
        else if (name == "DATE")
            ParseDate(text.c_str(), &date);
    }
};

CKReadRSWvFile::Header CKReadRSWvFile::ParseHeader(const CKInputFile& file)
{
    Header header;
    ByteCursor cursor(file);
    for (;;) {
        int c = cursor.Get();
        // Blanks and line breaks may separate tags.
        while (c == ' ' || c == '\r' || c == '\n' || c == '\t')
            c = cursor.Get();
        // The end of the file before WAVEFORM is reported as a missing tag; any other text outside
        // braces is reported as bad tags.
        if (c == -1)
            throw CKError("The WAVEFORM tag was not found in the R&S wv file.");
        if (c != '{')
            throw BadTags();
        std::string name;
        for (c = cursor.Get(); c != ':'; c = cursor.Get()) {
            // A brace or the end of the file inside a name means the colon is missing.
            if (c == -1 || c == '{' || c == '}' || name.size() >= maxTagName)
                throw BadTags();
            name += static_cast<char>(c);
        }
        // A tag's length counts bytes from here, just after the colon.
        const int64_t afterColon = cursor.Position();
        int64_t length;
        // The length is split off before trimming, so "WAVEFORM-9" compares as "WAVEFORM".
        SplitName(name, length);
        name = Trimmed(name);

        if (name == "WAVEFORM") {
            // The samples follow the '#' after blanks.
            for (c = cursor.Get(); c == ' '; c = cursor.Get()) { }
            if (c != '#')
                throw BadTags();
            header.dataOffset = cursor.Position();
            if (length >= 0) {
                // The length also covers the blanks and the '#': with length 10 and a value
                // starting " #", dataOffset is afterColon + 2 and waveformBytes is 8, which is two
                // pairs.
                header.waveformBytes = length - (header.dataOffset - afterColon);
                if (header.waveformBytes < 0)
                    throw BadTags();
            }
            // Parsing ends here; the closing brace and anything after the samples are not read.
            return header;
        }
        if (length >= 0) {
            // Skip the value by its length up to the closing brace.
            cursor.Seek(afterColon + length);
            if (cursor.Get() != '}')
                throw BadTags();
            continue;
        }
        std::string value;
        for (c = cursor.Get(); c != '}'; c = cursor.Get()) {
            if (c == -1)
                throw BadTags();
            // Bytes past maxTagValue are still consumed up to the brace but are not kept.
            if (value.size() < maxTagValue)
                value += static_cast<char>(c);
        }
        header.Take(name, value);
    }
}

bool CKReadRSWvFile::ParseDate(const char* text, CKDateTime* dt)
{
    return text != nullptr && dt != nullptr && CKTextScan::ParseDateTime(text, "DATE:", ';', *dt);
}

void CKReadRSWvFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKReadRSWvFile::SetFileName", [&] {
        fileName.clear();
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        fileName = name;
    });
}

void CKReadRSWvFile::GetFileInfo(CKIQFileInfo* info)
{
    CKTraced("CKReadRSWvFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (fileName.empty())
            throw CKError("Programming error: file name must be set before calling GetFileInfo().");
        GetFileInfo(fileName.c_str(), info);
    });
}

void CKReadRSWvFile::GetFileInfo(const wchar_t* name, CKIQFileInfo* info)
{
    CKTraced("CKReadRSWvFile::GetFileInfo", [&] {
        if (info == nullptr)
            throw CKError("Null pointer to file info.");
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        // Nothing of an earlier header may survive a failed read of this one.
        dataOffset = 0;
        numSamples = 0;
        sampleRate = 0.0;

        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(name)))
            throw CKError("Error opening R&S wv file.");
        // An empty file is refused before parsing.
        if (file.Size() == 0)
            throw CKError("Error reading from R&S wv file.");
        const Header header = ParseHeader(file);
        if (!header.hasClock)
            throw CKError("The parameter \"CLOCK\" was not found in the R&S wv file.");
        if (!(header.clock > 0.0) || !std::isfinite(header.clock))
            throw CKError("The parameter \"CLOCK\" is not a valid sample rate in the R&S wv file.");
        if (!std::isfinite(header.frequency))
            throw CKError("The parameter \"FREQUENCY\" is out of range in the R&S wv file.");
        // Each pair is two int16 values, 4 bytes: a size of 1000 with dataOffset 100 gives 225
        // pairs, and a trailing partial pair is dropped.
        const int64_t available = (file.Size() - header.dataOffset) / 4;
        int64_t count = available;
        // The count comes from the WAVEFORM length if there is one, else from SAMPLES, else from
        // all bytes after the first sample.
        if (header.waveformBytes >= 0)
            count = header.waveformBytes / 4;
        else if (header.hasSamples)
            count = header.samples;
        // A negative count can only come from SAMPLES.
        if (count < 0 || count > available)
            throw CKError("The R&S wv file holds fewer samples than its WAVEFORM tag gives.");
        // When the WAVEFORM length set the count, SAMPLES must agree with it.
        if (header.hasSamples && header.samples != count)
            throw CKError("The SAMPLES tag does not match the length of the WAVEFORM tag in the R&S wv file.");

        info->isComplex = true;
        info->numSamples = count;
        info->sampleRate = header.clock;
        info->centerFreq = header.frequency;
        // ReadData scales the counts by 1/32767 itself; the info gives scale 1.
        info->scale = 1.0f;
        info->bandwidth = 0.8 * header.clock;
        info->timeOfFirstSample = 0.0;
        info->captureDateTime = header.date;
        info->referenceDateTime = header.date;

        // The fields are set only after all checks. dataOffset, reset to 0 above, is nonzero from
        // here on because it lies past a '#'.
        numSamples = count;
        sampleRate = header.clock;
        centerFreq = header.frequency;
        bandwidth = 0.8 * header.clock;
        timeOfFirstSample = 0.0;
        timeOrigin = header.date;
        dataOffset = header.dataOffset;
    });
}

void CKReadRSWvFile::ReadData()
{
    CKTraced("CKReadRSWvFile::ReadData", [&] {
        // dataOffset stays 0 until GetFileInfo has succeeded.
        if (sampleRate == 0.0 || dataOffset == 0)
            throw CKError("Programming error: ReadHeader() must be called before calling ReadData() for R&S wv files.");
        if (!data)
            data = std::make_unique<CKCArrayTD>();
        const CKBlockRead plan
            = CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, sampleRate, timeOfFirstSample);
        // The file is opened again on each ReadData.
        CKInputFile file;
        if (!file.Open(CKUtf8::Encode(fileName)))
            throw CKError("Error opening R&S wv file.");
        plan.Run(*data, sampleRate, centerFreq, [&](CKComplex* destination) {
            // Pair readStart begins 4 × readStart bytes past dataOffset: with dataOffset 102 and
            // readStart 10, the read starts at byte 142.
            if (!CKInt16Samples::Read(file, dataOffset + 4 * plan.readStart, plan.readCount, 1.0f / 32767.0f,
                                      destination))
                throw CKError("Error reading data from R&S wv file.");
        });
        // Without a date the block gets a default date.
        data->dateTime = timeOrigin.value_or(CKDateTime());
    });
}
