#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CKCArrayTD.h"
#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKRuns.h"

struct CKIQFileInfo;

// Reader of plain column text files, one sample per line in one of five line
// formats (commas separate like blanks):
//   1 "v"        one real value per line
//   2 "t v"      time and one real value
//   3 "i q"      I and Q
//   4 "v"        all I values, then all Q values, in counts of full scale 32767
//   5 "t i q"    time, I and Q
// Formats 2 and 5 give the sample rate from the time column. The reader is
// itself the array that receives the samples. The file is parsed once per
// scan (large files on several threads); reads use that parse while the file
// is unchanged.
class CKLineReader;

class CKGenericTxtIQInputFile : public CKCArrayTD
{
public:
    void SetFileName(const wchar_t* name);
    void ReadFileParams();
    void GetFileInfo(CKIQFileInfo* info);
    void ReadData();

    bool blockRead = false;
    int32_t firstSample = 0;
    int32_t numSamplesToRead = 0;
    // 1 to 5; set before the scan.
    int32_t lineFormat = 0;

    int64_t GetNumSamples() const { return numSamples; }
    float GetPeak() const { return peak; }
    double GetFileSampleRate() const { return fileSampleRate; }
    double GetFirstTime() const { return firstTime; }

private:
    // What the scan finds in one range of the file's lines.
    struct RowRun
    {
        std::vector<CKComplex> rows;
        int64_t lines = 0;
        int64_t leadingValueLines = 0;
        double firstTime = 0.0; // of the first and last value line
        double lastTime = 0.0;
        float largest = 0.0f;
    };

    void ParseRange(CKLineReader& lines, RowRun& run) const;
    bool ParseLine(std::string_view line, double& time, CKComplex& value) const;
    void FillBlock(int64_t readStart, int64_t readCount, CKComplex* destination) const;
    CKDateTime FirstTimeStamp() const;

    bool paramsRead = false;
    int64_t numSamples = 0;
    float peak = 0.0f;
    float fullScale = 32767.0f;
    double fileSampleRate = 0.0;
    double fileCenterFreq = 0.0;
    double fileBandwidth = 0.0;
    double firstTime = 0.0;
    std::wstring fileName;

    // The scan's parse: one entry per value line (format 4: the values in re).
    CKRuns<CKComplex> rows;
    int64_t totalLines = 0;
    int64_t leadingValueLines = 0; // value lines before the first line that does not parse
    int32_t parsedFormat = 0;
    CKInputFile::Stamp parsedStamp;
};
