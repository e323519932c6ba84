#pragma once

#include <cstdint>
#include <memory>

#include "iqfiles/CKModFileInfo.h"
#include "iqfiles/CKOwnFormatFile.h"

struct CKIQFileInfo;

// Reader and writer of the program's own ".iqbin" files: a 32-byte header
// (version, N, rate, time of first sample, centre frequency), a 1024-byte
// header extra in version 2, then N interleaved float32 I, Q samples.
class CKIQBinFile : public CKOwnFormatFile
{
public:
    static constexpr int64_t headerSize = 32;
    static constexpr int64_t extraSize = 1024;

    CKIQBinFile();

    // Reads the header of the file named in UTF-8 (callers pass
    // GetFileName().UTF8()), fills info and keeps the header values.
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    // The whole file or the block of firstSample, numSamplesToRead into data.
    void ReadFromFile();
    // Writes array as version 2 to the file named by SetFileName.
    void WriteToFile(const CKCArrayTD* array);

    static bool IsIQBinFile(const wchar_t* name);

    // The header extra's record of the last header read; null before the first.
    const CKModFileInfo* GetModFileInfo() const { return modFileInfo.get(); }

private:
    struct Header;
    static int64_t DataOffset(int32_t version);

    double timeOfFirstSample = 0.0;
    std::unique_ptr<CKModFileInfo> modFileInfo;
};
