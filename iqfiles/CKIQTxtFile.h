#pragma once

#include "iqfiles/CKOwnFormatFile.h"

struct CKIQFileInfo;

// Reader and writer of the program's own ".iqtxt" files: the lines
// "IQTxt v1", "NumSamples n", "SampleRate r", "CenterFreq f", then one line of
// I and Q per sample. The format has no time of first sample: data start at 0.
class CKIQTxtFile : public CKOwnFormatFile
{
public:
    CKIQTxtFile();

    // Reads the four header lines of the file named in UTF-8.
    void ReadFileParams(const char* utf8Name);
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info);
    void ReadFromFile();
    void WriteToFile(const CKCArrayTD* array);

    static bool IsIQTxtFile(const wchar_t* name);
};
