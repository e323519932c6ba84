#pragma once

#include <optional>
#include <string>

#include "core/CKCArrayTD.h"
#include "core/CKDateTime.h"
#include "core/CKOutputFile.h"

// Writer of the one-file R&S ".wv" format. The samples are scaled so that
// the largest vector magnitude is full scale (32767), and the LEVEL OFFS tag
// gives the RMS and peak offsets below full scale, as signal generators
// expect. The caller's array is never changed. The file replaces its target
// only when complete: WriteHeader starts it, WriteData finishes it.
class CKWriteRSWvFile
{
public:
    void SetFileName(const wchar_t* name);
    void WriteHeader();
    void WriteData(const CKCArrayTD* array);

    static bool IsWvFileName(const wchar_t* name);

    double sampleRate = 0.0;
    double centerFreq = 0.0;
    // The date written; the current UTC time when none or all zero.
    std::optional<CKDateTime> dateTime;

private:
    std::wstring fileName;
    CKOutputFile file;
};
