#pragma once

#include <cstdint>
#include <memory>

#include "core/CKCArrayTD.h"
#include "iqfiles/CKFileName.h"
#include "iqfiles/CKModFileInfo.h"

struct CKIQFileInfo;

// Reader and writer of the program's own ".iqbin" files: a 32-byte header
// (version, N, rate, time of first sample, centre frequency), a 1024-byte
// header extra in version 2, then N interleaved float32 I, Q samples.
class CKIQBinFile
{
public:
    static constexpr int64_t headerSize = 32;
    static constexpr int64_t extraSize = 1024;

    void SetFileName(const wchar_t* name);
    const CKFileName& GetFileName() const { return fileName; }

    // Reads the header of the file named in UTF-8 (callers pass
    // GetFileName().UTF8()), fills info and keeps the header values.
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    // The whole file or the block of firstSample, numSamplesToRead into data.
    void ReadFromFile();
    // Writes array as version 2 to the file named by SetFileName.
    void WriteToFile(const CKCArrayTD* array);

    static bool IsIQBinFile(const wchar_t* name);
    // The argument checks of both own-format writers, in their order.
    static void CheckArrayToWrite(const CKCArrayTD* array);

    // The header extra's record of the last header read; null before the first.
    const CKModFileInfo* GetModFileInfo() const { return modFileInfo.get(); }

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }

    // Set by the caller before ReadFromFile.
    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    // The samples read; created by the first read.
    std::unique_ptr<CKCArrayTD> data;

private:
    struct Header;
    static int64_t DataOffset(int32_t version);

    bool paramsRead = false;
    int64_t numSamples = 0;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    double timeOfFirstSample = 0.0;
    CKFileName fileName;
    std::unique_ptr<CKModFileInfo> modFileInfo;
};
