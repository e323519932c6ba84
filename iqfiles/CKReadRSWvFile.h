#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"

class CKInputFile;
struct CKIQFileInfo;

// Reader of the one-file R&S ".wv" format: braced tags, then the WAVEFORM tag
// with int16 I, Q pairs at full scale 32767. The tags are parsed in sequence
// from the start of the file to the WAVEFORM tag wherever it lies; tags with
// a length are skipped by it, and only the values of the tags used are kept.
class CKReadRSWvFile
{
public:
    void SetFileName(const wchar_t* name);
    void GetFileInfo(CKIQFileInfo* info);
    void GetFileInfo(const wchar_t* name, CKIQFileInfo* info);
    void ReadData();

    // True and dt filled when text holds a "DATE:" tag.
    static bool ParseDate(const char* text, CKDateTime* dt);

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }

    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    std::unique_ptr<CKCArrayTD> data;

private:
    struct Header;
    static Header ParseHeader(const CKInputFile& file);

    int64_t dataOffset = 0; // of the first sample; 0 until a header gave one
    int64_t numSamples = 0;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    double bandwidth = 0.0;
    double timeOfFirstSample = 0.0;
    std::optional<CKDateTime> timeOrigin;
    std::wstring fileName;
};
