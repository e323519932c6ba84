#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CKCArrayTD.h"

struct CKIQFileInfo;

// Reader of the Agilent binary export: a ".bin.txt" text header and a ".bin"
// data file of little-endian int16 I, Q pairs times the header's YScale.
class CKAgilentBinFile
{
public:
    void SetFileName(const wchar_t* name);
    void ReadHeader();
    void ReadNumDataPoints();
    void GetFileInfo(CKIQFileInfo* info);
    void ReadData();

    static bool IsBinFileName(const wchar_t* name);

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }
    static void MakeBaseFileName(std::wstring& name);
    static std::wstring MakeHeaderFileName(const std::wstring& name);
    static std::wstring MakeDataFileName(const std::wstring& name);

    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    std::unique_ptr<CKCArrayTD> data;

private:
    bool HasName() const { return baseName.size() >= 2; }

    int64_t numSamples = 0;
    float scale = 0.0f;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    double bandwidth = 0.0;
    double timeOfFirstSample = 0.0;
    std::wstring baseName;
};
