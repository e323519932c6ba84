#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"
#include "iqfiles/CKCaptureDataFile.h"

struct CKIQFileInfo;

// Reader of SIQ captures in two files: a ".siqh" text header and a ".siqd"
// data file of little-endian int16 I, Q pairs times DataScale. The data file
// stays open between reads.
class CKSIQFile
{
public:
    CKSIQFile();

    void SetFileName(const wchar_t* name);
    void SetTimeOrigin(const CKDateTime* dt);
    void GetFileInfo(CKIQFileInfo* info);
    void GetFileInfo(const wchar_t* headerName, CKIQFileInfo* info);
    void OpenDataFile();
    // Closes the data file that the reader keeps open between reads.
    void CloseDataFile() { dataFile.Close(); }
    void ReadData();

    static bool IsSIQFile(const wchar_t* name);

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }
    static void MakeBaseFileName(std::wstring& name);
    static std::wstring MakeHeaderFileName(const std::wstring& name);
    static std::wstring MakeDataFileName(const std::wstring& name);
    static bool ParseTimeRefWallTime(const char* line, CKDateTime* dt);

    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    std::unique_ptr<CKCArrayTD> data;

private:
    int64_t numSamples = 0;
    float scale = 0.0f;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    double bandwidth = 0.0;
    double timeOfFirstSample = 0.0;
    std::optional<CKDateTime> timeOrigin;
    CKCaptureDataFile dataFile;
};
