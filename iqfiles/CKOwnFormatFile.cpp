/*
 * Holds the checks and state shared by the own-format readers and writers. Setting a name
 * invalidates the header values, so a read needs a name and then a fresh header read before
 * PlanRead will plan its block; a write checks the array first and then the name.
 */
#include "iqfiles/CKOwnFormatFile.h"

#include <string>

#include "iqfiles/CKIQFileInfo.h"
#include "core/CKTraced.h"

CKOwnFormatFile::CKOwnFormatFile(const char* className)
    : className(className)
{
}

void CKOwnFormatFile::SetFileName(const wchar_t* name)
{
    CKTraced((std::string(className) + "::SetFileName").c_str(), [&] {
        if (name == nullptr)
            throw CKError("Null pointer to file name.");
        fileName.Set(name);
        // Marking the header unread keeps the values of the previous file from planning a read of
        // this one.
        paramsRead = false;
    });
}

void CKOwnFormatFile::CheckArrayToWrite(const CKCArrayTD* array)
{
    if (array == nullptr)
        throw CKError("Null pointer to the input data array.");
    if (array->GetData() == nullptr)
        throw CKError("Null pointer to the input data.");
    if (array->GetNumPoints() <= 0)
        throw CKError("Invalid number of input points.");
    // The negated comparison also rejects a NaN rate, which a plain rate <= 0 test would let
    // through.
    if (!(array->GetSampleRate() > 0.0))
        throw CKError("Invalid sample rate.");
}

CKBlockRead CKOwnFormatFile::PlanRead(double timeOrigin)
{
    if (!fileName.IsSet())
        throw CKError("Null pointer to file name.");
    if (!paramsRead)
        throw CKError("Programming error: ReadFileParams() must be called prior to ReadFromFile().");
    if (!data)
        data = std::make_unique<CKCArrayTD>();
    // The plan uses the header values and the caller's block request together, after data exists
    // to receive the samples.
    return CKBlockRead::Plan(blockRead, firstSample, numSamplesToRead, numSamples, sampleRate, timeOrigin);
}

void CKOwnFormatFile::CheckWrite(const CKCArrayTD* array) const
{
    CheckArrayToWrite(array);
    if (!fileName.IsSet())
        throw CKError("Null pointer to file name.");
}

void CKOwnFormatFile::FillInfo(CKIQFileInfo* info) const
{
    info->SetCapture(numSamples, sampleRate, centerFreq, 1.0f, sampleRate, CKDateTime());
    info->isFloatData = true;
}
