#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKComplex.h"
#include "iqfiles/CKFileName.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKRuns.h"
#include "iqfiles/CKVSAHeader.h"

struct CKIQFileInfo;

// What the Agilent and ADI VSA text readers share: header lines with the VSA
// keywords (looked for until the first line that holds two numbers, or until
// all are found), and every line of the file that holds two numbers as a
// sample. The header is scanned up to the first sample line and the lines
// from there on are parsed on several threads; the parse is kept while the
// file is unchanged, so a header read followed by a data read reads the file
// once.
class CKVSATxtReader
{
public:
    // The texts and rules that tell the two formats apart.
    struct Kind
    {
        bool commaIsBlank;
        const char* what;               // names the file in messages
        const char* headerOpenError;
        const char* xDeltaMissing;
        const char* readBeforeHeader;
        const char* dataOpenError;
        const char* noData;
    };

    explicit CKVSATxtReader(const Kind& kind) : kind(kind) {}

    void SetFileName(const wchar_t* name);
    void ReadHeader(double xDeltaMultiplier);
    void GetFileInfo(const char* utf8Name, CKIQFileInfo* info, double xDeltaMultiplier);
    void ReadData();
    // The largest absolute I or Q value of the samples read.
    float Peak() const { return peak; }

    CKFileName fileName;
    std::unique_ptr<CKCArrayTD> data;

private:
    // Parses the named file unless the kept parse is of the same, unchanged file.
    void Load(const char* openError);
    void Parse(const CKInputFile& file);
    // Scans the header lines; returns the offset of the first sample line, or
    // -1 when there is none.
    int64_t ScanHeader(const CKInputFile& file);
    void Forget();

    const Kind& kind;
    bool headerRead = false;
    double sampleRate = 0.0;
    double bandwidth = 0.0;
    double centerFreq = 0.0;
    double timeOfFirstSample = 0.0;

    std::string loadedName;
    CKInputFile::Stamp loadedStamp;
    CKVSAHeader header;
    CKRuns<CKComplex> samples;
    float peak = 0.0f;
};
