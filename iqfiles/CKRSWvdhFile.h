#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"
#include "core/CKOutputFile.h"
#include "iqfiles/CKCaptureDataFile.h"

struct CKIQFileInfo;

// Reader and writer of the two-file R&S format: a ".wvh" text header of
// braced tags and a ".wvd" data file of int16 I, Q pairs whose scale follows
// from the header's reference level. The data file stays open between reads
// and between writes.
//
// A pair is saved as a pair: SetFileName, WriteHeader, WriteData (any number
// of times), then CloseDataFile, which replaces both files or neither (a
// header saved without samples gets an empty data file) and reports a
// failure. Until then neither file is replaced; a pair never closed is
// dropped, leaving the old files as they were.
class CKRSWvdhFile
{
public:
    CKRSWvdhFile();
    ~CKRSWvdhFile();
    CKRSWvdhFile(const CKRSWvdhFile&) = delete;
    CKRSWvdhFile& operator=(const CKRSWvdhFile&) = delete;

    void SetFileName(const wchar_t* name);
    void SetTimeOrigin(const CKDateTime* dt);

    void GetFileInfo(CKIQFileInfo* info);
    void GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info);
    void OpenDataFile();
    void CreateDataFile();
    // Closes the data file; a pair being written replaces its targets now,
    // both or neither. Fails with "Error writing data to R&S wvd data file." or
    // "Error writing to R&S wvh header file." when that fails.
    void CloseDataFile();
    void ReadData();
    void WriteHeader();
    void WriteData(const CKCArrayTD* array);

    static bool IsWvdhFile(const wchar_t* name);

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }
    static void MakeBaseFileName(std::wstring& name);
    static std::wstring MakeHeaderFileName(const std::wstring& name);
    static std::wstring MakeDataFileName(const std::wstring& name);
    // The scale that stores a peak magnitude 3 dB below full scale.
    static float ComputeScaleFactor(float peak);
    // True and dt filled when line holds a "DATE" tag.
    static bool ParseDate(const char* line, CKDateTime* dt);

    // Set by the caller before ReadData.
    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;
    // From the last header read; set by the caller before writing.
    int64_t numSamples = 0;
    float scale = 0.0f;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    double bandwidth = 0.0;
    double timeOfFirstSample = 0.0;

    std::unique_ptr<CKCArrayTD> data;

private:
    std::optional<CKDateTime> timeOrigin;
    CKCaptureDataFile dataFile;
    CKOutputFile headerFile;
    CKOutputFile outputFile;
};
