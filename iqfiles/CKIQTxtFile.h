#pragma once

#include <cstdint>
#include <memory>

#include "core/CKCArrayTD.h"
#include "iqfiles/CKFileName.h"

struct CKIQFileInfo;

// Reader and writer of the program's own ".iqtxt" files: the lines
// "IQTxt v1", "NumSamples n", "SampleRate r", "CenterFreq f", then one line of
// I and Q per sample. The format has no time of first sample: data start at 0.
class CKIQTxtFile
{
public:
    void SetFileName(const wchar_t* name);
    const CKFileName& GetFileName() const { return fileName; }

    // Reads the four header lines of the file named in UTF-8.
    void ReadFileParams(const char* utf8Name);
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    void ReadFromFile();
    void WriteToFile(const CKCArrayTD* array);

    static bool IsIQTxtFile(const wchar_t* name);

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }

    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    std::unique_ptr<CKCArrayTD> data;

private:
    bool paramsRead = false;
    int64_t numSamples = 0;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    CKFileName fileName;
};
