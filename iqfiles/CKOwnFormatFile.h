#pragma once

#include <cstdint>
#include <memory>

#include "core/CKCArrayTD.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKFileName.h"

struct CKIQFileInfo;

// What the readers and writers of the program's own formats (".iqbin",
// ".iqtxt") share: the file name, the block request, the header values of
// the last header read, and the checks before a read or a write.
class CKOwnFormatFile
{
public:
    void SetFileName(const wchar_t* name);
    const CKFileName& GetFileName() const { return fileName; }

    // The number of samples the last header read gave.
    int64_t GetNumSamples() const { return numSamples; }

    // The argument checks of both own-format writers, in their order.
    static void CheckArrayToWrite(const CKCArrayTD* array);

    // Set by the caller before ReadFromFile.
    bool blockRead = false;
    int32_t numSamplesToRead = 0;
    int64_t firstSample = 0;

    // The samples read; created by the first read.
    std::unique_ptr<CKCArrayTD> data;

protected:
    // className names the reader in the traces of SetFileName.
    explicit CKOwnFormatFile(const char* className);

    // The checks of a read (a name, then a header read), then the plan of
    // the block request for samples that start at timeOrigin; creates data.
    CKBlockRead PlanRead(double timeOrigin);
    // The checks of a write: the array, then the name.
    void CheckWrite(const CKCArrayTD* array) const;
    // The information of the header values: float samples at scale 1 over
    // the whole band, without date-times.
    void FillInfo(CKIQFileInfo* info) const;

    bool paramsRead = false;
    int64_t numSamples = 0;
    double sampleRate = 0.0;
    double centerFreq = 0.0;
    CKFileName fileName;

private:
    const char* className;
};
