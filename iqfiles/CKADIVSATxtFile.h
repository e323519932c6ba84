#pragma once

#include "iqfiles/CKVSATxtReader.h"

// Reader and writer of the ADI VSA text format: tab-separated VSA header
// lines, then lines of I and Q separated by a comma. Values read that exceed
// 10 are taken as integer counts and brought to full scale 1. Whole files only.
class CKADIVSATxtFile
{
public:
    CKADIVSATxtFile();

    void SetFileName(const wchar_t* name);
    const CKFileName& GetFileName() const { return reader.fileName; }
    void ReadHeader();
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    void ReadData();
    void WriteToFile(const CKCArrayTD* array);

    // The sample rate is xDeltaMultiplier / XDelta (1e6 for XDelta in microseconds).
    double xDeltaMultiplier = 1.0;

private:
    CKVSATxtReader reader;

public:
    // The samples read; created by the first read.
    std::unique_ptr<CKCArrayTD>& data = reader.data;
};
