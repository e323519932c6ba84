/*
 * Keeps the base name and the open data file for the int16-pair capture formats. Open and
 * CountPairs rebuild the data file name from the base name and the data extension each time. Read
 * uses the file left open by Open and fills data through a CKBlockRead plan.
 */
#include "iqfiles/CKCaptureDataFile.h"

#include "core/CKCArrayTD.h"
#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKUtf8.h"
#include "iqfiles/CKBlockRead.h"
#include "iqfiles/CKInt16Samples.h"
#include "iqfiles/CKIQFileNames.h"

CKCaptureDataFile::CKCaptureDataFile(std::initializer_list<const char*> extensions, const wchar_t* dataExtension,
                                     const char* kind)
    : extensions(extensions)
    , dataExtension(dataExtension)
    , kind(kind)
{
}

void CKCaptureDataFile::SetBaseName(const wchar_t* name)
{
    // Clearing first means a null name leaves no name set, so later RequireName checks fail.
    baseName.clear();
    if (name == nullptr)
        throw CKError("Null pointer to file name.");
    // Closing before taking a new name keeps later reads from using the previous file.
    file.Close();
    baseName = name;
    CKIQFileNames::MakeBaseFileName(baseName, extensions);
}

void CKCaptureDataFile::RequireName(const char* method) const
{
    if (!HasName())
        throw CKError(
            CKCFormat::Format("Programming error: file name must be set before calling %s().", method).c_str());
}

void CKCaptureDataFile::RequireInfoRequest(const CKIQFileInfo* info) const
{
    if (info == nullptr)
        throw CKError("Null pointer to file info.");
    RequireName("GetFileInfo");
}

std::string CKCaptureDataFile::DataFileName() const
{
    return CKUtf8::Encode(CKIQFileNames::WithExtension(baseName, extensions, dataExtension));
}

void CKCaptureDataFile::Open()
{
    // Closing first leaves the object closed when the open fails.
    file.Close();
    RequireName("OpenDataFile");
    const std::string name = DataFileName();
    if (!file.Open(name))
        throw CKError(CKCFormat::FormatW("Error opening %s: %s", kind.c_str(), name.c_str()).c_str());
}

int64_t CKCaptureDataFile::CountPairs() const
{
    // A separate handle, so the data file kept open for reads is not touched.
    CKInputFile sized;
    if (!sized.Open(DataFileName()))
        throw CKError(("Error opening " + kind + ".").c_str());
    // Four bytes per pair, with any trailing partial pair dropped.
    return sized.Size() / 4;
}

void CKCaptureDataFile::Read(CKCArrayTD& data, const CKBlockRead& plan, double sampleRate, double centerFreq,
                             float scale) const
{
    plan.Run(data, sampleRate, centerFreq, [&](CKComplex* destination) {
        // Reading starts at byte 4 * readStart. On failure Run empties data before the error goes
        // on.
        if (!CKInt16Samples::Read(file, 4 * plan.readStart, plan.readCount, scale, destination))
            throw CKError(("Error reading data from " + kind + ".").c_str());
    });
}
