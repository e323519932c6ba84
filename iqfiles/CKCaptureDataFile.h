#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "iqfiles/CKInputFile.h"

class CKCArrayTD;
struct CKBlockRead;
struct CKIQFileInfo;

// The data side of the capture formats that keep a header file beside a data
// file of little-endian int16 I, Q pairs (SIQ, R&S wvh/wvd, Xdat): the base
// name both files take, and the data file, kept open between reads. Its
// errors carry no trace: the reader's own methods add theirs.
class CKCaptureDataFile
{
public:
    // extensions are the format's upper-case extensions, dataExtension the
    // data file's; kind names the data file in messages ("SIQ data file").
    CKCaptureDataFile(std::initializer_list<const char*> extensions, const wchar_t* dataExtension, const char* kind);

    // Clears the base name; null: "Null pointer to file name."; otherwise
    // closes the data file and keeps name without the format's extension.
    void SetBaseName(const wchar_t* name);
    const std::wstring& BaseName() const { return baseName; }
    bool HasName() const { return !baseName.empty(); }

    // "Programming error: file name must be set before calling <method>()."
    // when no name is set.
    void RequireName(const char* method) const;
    // The checks of a reader's GetFileInfo(info): info, then the name.
    void RequireInfoRequest(const CKIQFileInfo* info) const;

    // Closes, then opens the data file: "Error opening <kind>: <name>".
    void Open();
    void Close() { file.Close(); }
    bool IsOpen() const { return file.IsOpen(); }
    // The number of whole pairs in the open data file.
    int64_t NumPairs() const { return file.Size() / 4; }
    // The number of whole pairs in the named data file, opened for this
    // alone: "Error opening <kind>." when it does not open.
    int64_t CountPairs() const;

    // Reads the file pairs of plan, each value times scale, into data (open
    // first): "Error reading data from <kind>." when the file ends first.
    void Read(CKCArrayTD& data, const CKBlockRead& plan, double sampleRate, double centerFreq, float scale) const;

private:
    std::string DataFileName() const;

    std::initializer_list<const char*> extensions;
    const wchar_t* dataExtension;
    std::string kind;
    std::wstring baseName;
    CKInputFile file;
};
