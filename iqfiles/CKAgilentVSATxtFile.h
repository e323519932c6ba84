#pragma once

#include "iqfiles/CKVSATxtReader.h"

// Reader of the Agilent VSA text export: header lines with XDelta and the
// other VSA keywords, then one line of I and Q per sample. Whole files only.
class CKAgilentVSATxtFile
{
public:
    CKAgilentVSATxtFile();

    void SetFileName(const wchar_t* name);
    const CKFileName& GetFileName() const { return reader.fileName; }
    void ReadHeader();
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    void ReadData();

private:
    CKVSATxtReader reader;

public:
    // The samples read; created by the first read.
    std::unique_ptr<CKCArrayTD>& data = reader.data;
};
