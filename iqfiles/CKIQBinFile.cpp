/*
 * Reads and writes ".iqbin" files by copying the header field by field and moving the float32
 * sample pairs between the file and the array unconverted. GetFileInfo checks the header against
 * the file size and keeps its values. ReadFromFile reopens the file, rereads the header for its
 * version's data offset and reads the planned block. WriteToFile writes version 2 with a
 * zero-filled header extra that holds the record when there is one.
 */
#include "iqfiles/CKIQBinFile.h"

#include <bit>
#include <cmath>
#include <cstring>

#include "core/CKOutputFile.h"
#include "core/CKTraced.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKIQFileInfo.h"
#include "iqfiles/CKIQFileNames.h"

// The memcpy of native values matches the file's little-endian layout only on a little-endian
// host.
static_assert(std::endian::native == std::endian::little, "the .iqbin layout is little-endian");

// The 32-byte header as it lies in the file.
struct CKIQBinFile::Header
{
    // A new header is version 2, so WriteToFile always writes the 1024-byte extra.
    int32_t version = 2;
    int32_t numSamples = 0;
    double sampleRate = 0.0;
    double timeOfFirstSample = 0.0;
    double centerFreq = 0.0;

    // Reads the header and checks the version.
    void Read(const CKInputFile& file)
    {
        uint8_t bytes[headerSize];
        if (file.ReadAt(0, bytes, sizeof bytes) != sizeof bytes)
            throw CKError("Error reading the header from an IQ binary file.");
        std::memcpy(&version, bytes, 4);
        std::memcpy(&numSamples, bytes + 4, 4);
        std::memcpy(&sampleRate, bytes + 8, 8);
        std::memcpy(&timeOfFirstSample, bytes + 16, 8);
        std::memcpy(&centerFreq, bytes + 24, 8);
        // Only versions 1 and 2 have a known layout.
        if (version != 1 && version != 2)
            throw CKError("Invalid file version for an IQ binary file.");
    }

    std::string Bytes() const
    {
        std::string bytes(headerSize, '\0');
        std::memcpy(bytes.data(), &version, 4);
        std::memcpy(bytes.data() + 4, &numSamples, 4);
        std::memcpy(bytes.data() + 8, &sampleRate, 8);
        std::memcpy(bytes.data() + 16, &timeOfFirstSample, 8);
        std::memcpy(bytes.data() + 24, &centerFreq, 8);
        return bytes;
    }
};

int64_t CKIQBinFile::DataOffset(int32_t version)
{
    // Version 1 data starts at byte 32, version 2 data at 32 + 1024 = 1056.
    return version == 1 ? headerSize : headerSize + extraSize;
}

CKIQBinFile::CKIQBinFile()
    : CKOwnFormatFile("CKIQBinFile")
{
}

bool CKIQBinFile::IsIQBinFile(const wchar_t* name)
{
    return CKIQFileNames::ContainsExtension(name, { ".IQBIN" });
}

void CKIQBinFile::GetFileInfo(const char* utf8Name, CKIQFileInfo* info)
{
    CKTraced("CKIQBinFile::GetFileInfo", [&] {
        // Cleared and the record reset before any check, so a failed call leaves no header marked
        // read and a version 1 file leaves a reset record.
        paramsRead = false;
        if (modFileInfo)
            modFileInfo->Reset();
        else
            modFileInfo = std::make_unique<CKModFileInfo>();
        if (utf8Name == nullptr)
            throw CKError("Null pointer to file name.");
        if (info == nullptr)
            throw CKError("Null pointer to file info.");

        CKInputFile file;
        if (!file.Open(utf8Name))
            throw CKError("Error opening IQ binary input file.");
        Header header;
        header.Read(file);
        if (header.version == 2) {
            uint8_t extra[extraSize];
            if (file.ReadAt(headerSize, extra, sizeof extra) != sizeof extra)
                throw CKError("Error reading the header extra from an IQ binary file.");
            CKModFileInfo record;
            record.SetBytes(extra);
            modFileInfo->Copy(&record);
        }
        if (header.numSamples < 0)
            throw CKError("Invalid number of data points for an IQ binary file.");
        // Each sample takes 8 bytes: a version 2 file of 1056 + 8000 bytes holds at most 1000
        // samples, so a header claiming 1001 is refused. A file shorter than its data offset gives
        // a negative bound and is refused as well.
        if (header.numSamples > (file.Size() - DataOffset(header.version)) / 8)
            throw CKError("Invalid number of data points for an IQ binary file. (The file holds fewer samples.)");
        // The negated comparison also rejects a NaN rate.
        if (!(header.sampleRate > 0.0) || !std::isfinite(header.sampleRate))
            throw CKError("Invalid sample rate for an IQ binary file.");
        if (!std::isfinite(header.timeOfFirstSample) || !std::isfinite(header.centerFreq))
            throw CKError("Invalid time or center frequency for an IQ binary file.");

        numSamples = header.numSamples;
        sampleRate = header.sampleRate;
        centerFreq = header.centerFreq;
        timeOfFirstSample = header.timeOfFirstSample;
        paramsRead = true;
        FillInfo(info);
    });
}

void CKIQBinFile::ReadFromFile()
{
    CKTraced("CKIQBinFile::ReadFromFile", [&] {
        const CKBlockRead plan = PlanRead(timeOfFirstSample);
        CKInputFile file;
        if (!file.Open(fileName.UTF8()))
            throw CKError("Error opening IQ binary input file.");
        // The header is read again only for its version, which sets where the samples begin.
        Header header;
        header.Read(file);
        // The samples' layout in the file is the array's own: read straight in.
        plan.Run(*data, sampleRate, centerFreq, [&](CKComplex* destination) {
            const size_t bytes = static_cast<size_t>(plan.readCount) * 8;
            // Example: version 2, readStart 100 and readCount 50 read 400 bytes from offset 1056 +
            // 800 = 1856.
            if (file.ReadAt(DataOffset(header.version) + plan.readStart * 8, destination, bytes) != bytes)
                throw CKError("Error reading the data from an IQ binary file.");
        });
    });
}

void CKIQBinFile::WriteToFile(const CKCArrayTD* array)
{
    CKTraced("CKIQBinFile::WriteToFile", [&] {
        CheckWrite(array);

        CKOutputFile file;
        if (!file.Create(fileName.UTF8()))
            throw file.Failure("Error creating the output IQ binary file.");
        Header header;
        header.numSamples = array->GetNumPoints();
        header.sampleRate = array->GetSampleRate();
        header.timeOfFirstSample = array->GetTimeOfFirstSample();
        header.centerFreq = array->GetCenterFreq();
        if (!file.Write(header.Bytes()))
            throw file.Failure("Error writing the header to an IQ binary file.");
        // The extra is always written, zero-filled, with the record's bytes at its start when a
        // record exists.
        std::string extra(extraSize, '\0');
        if (modFileInfo)
            std::memcpy(extra.data(), modFileInfo->Bytes(), CKModFileInfo::size);
        if (!file.Write(extra))
            throw file.Failure("Error writing the header extra to an IQ binary file.");
        // A short write and a failed commit raise the same error.
        if (!file.Write(array->GetData(), static_cast<size_t>(array->GetNumPoints()) * 8) || !file.Commit())
            throw file.Failure("Error writing the data to an IQ binary file.");
    });
}
