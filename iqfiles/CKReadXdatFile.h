#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"
#include "iqfiles/CKCaptureDataFile.h"

struct CKIQFileInfo;

// Reader of Xdat captures: an XML-like ".xhdr" header whose attributes give
// rate, scale, frequencies, sample count and times, and a ".xdat" data file of
// little-endian int16 I, Q pairs (value = integer x scale_factor x 65536).
// Only 16-bit data are read; the data file stays open between reads.
class CKReadXdatFile
{
public:
    // The largest header read; real headers are a few kilobytes.
    static constexpr int64_t maxHeaderSize = 16 << 20;

    CKReadXdatFile();

    void SetFileName(const wchar_t* name);
    void ReadHeader();
    void GetFileInfo(CKIQFileInfo* info);
    void GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info);
    void OpenDataFile();
    // Closes the data file that the reader keeps open between reads.
    void CloseDataFile() { dataFile.Close(); }
    void ReadData();

    static void MakeBaseFileName(std::wstring& name);
    static std::wstring MakeHeaderFileName(const std::wstring& name);
    static std::wstring MakeDataFileName(const std::wstring& name);
    static std::wstring MakeMarkerFileName(const std::wstring& name);

    bool blockRead = true;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    int32_t GetNumMarkers() const { return header.numMarkers; }
    int64_t GetNumSamples() const { return header.numSamples; }
    const CKDateTime& GetCaptureTime() const { return header.captureTime; }
    const CKDateTime& GetReferenceTime() const { return header.referenceTime; }

    std::unique_ptr<CKCArrayTD> data;

    // The values of a header.
    struct Header
    {
        int32_t numMarkers = 0;
        int32_t resolution = 16;
        int64_t numSamples = 0;
        float scale = 0.0f;
        float attenuation = 0.0f;
        double sampleRate = 0.0;
        double centerFreq = 0.0;
        double bandwidth = 0.0;
        CKDateTime captureTime;
        CKDateTime referenceTime;
    };

private:
    // Reads and checks a header file; the reader keeps its values on success.
    void ReadHeaderFile(const std::wstring& headerName);

    Header header;
    CKCaptureDataFile dataFile;
};
