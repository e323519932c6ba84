/*
 * Passes each call through a traced scope to the shared VSA text reader, which is built with the
 * Agilent kind table. The XDelta multiplier is fixed at 1, so the rate is 1 / XDelta.
 */
#include "iqfiles/CKAgilentVSATxtFile.h"

#include "core/CKTraced.h"

namespace {

// The leading false flag is the only setting that differs from the ADI table.
const CKVSATxtReader::Kind agilentKind = {
    false,
    "Agilent txt file",
    "Error opening Agilent txt file.",
    "The parameter \"XDelta\" was not found in the Agilent txt file.",
    "Programming error: ReadHeader() must be called before calling ReadData() for Agilent txt files.",
    "Error opening Agilent txt file.",
    "No valid data found in Agilent txt file.",
};

} // namespace

CKAgilentVSATxtFile::CKAgilentVSATxtFile() : reader(agilentKind) {}

void CKAgilentVSATxtFile::SetFileName(const wchar_t* name)
{
    CKTraced("CKAgilentVSATxtFile::SetFileName", [&] { reader.SetFileName(name); });
}

void CKAgilentVSATxtFile::ReadHeader()
{
    CKTraced("CKAgilentVSATxtFile::ReadHeader", [&] { reader.ReadHeader(1.0); });
}

void CKAgilentVSATxtFile::GetFileInfo(const char* utf8Name, CKIQFileInfo* info)
{
    CKTraced("CKAgilentVSATxtFile::GetFileInfo", [&] { reader.GetFileInfo(utf8Name, info, 1.0); });
}

void CKAgilentVSATxtFile::ReadData()
{
    CKTraced("CKAgilentVSATxtFile::ReadData", [&] { reader.ReadData(); });
}
