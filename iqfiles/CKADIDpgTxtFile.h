#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CKCArrayTD.h"

struct CKIQFileInfo;

// Reader of the ADI DPG text format: one number per line, I and Q either on
// alternate lines (mode 1) or as a run of all I values followed by a run of
// all Q values (mode 2). The file gives no rate or centre frequency; the data
// manager sets them.
class CKADIDpgTxtFile
{
public:
    void SetFileName(const wchar_t* name);
    void SetFileSampleRate(double rate);
    void ReadFileParams();
    void GetFileInfo(CKIQFileInfo* info);
    void ReadData();

    double centerFreq = 0.0;
    int32_t mode = 1;

    float GetPeak() const { return peak; }

    std::unique_ptr<CKCArrayTD> data;

private:
    bool paramsRead = false;
    int64_t numSamples = 0;
    float peak = 0.0f;
    float scale = 1.0f;
    double sampleRate = 0.0;
    double bandwidth = 0.0;
    std::wstring fileName;
};
