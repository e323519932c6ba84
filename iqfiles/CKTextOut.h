#pragma once

#include <string>
#include <string_view>

#include "core/CKOutputFile.h"

class CKComplex;

// Text written through a large buffer into a safely replaced output file.
class CKTextOut
{
public:
    bool Create(const std::string& utf8Target) { return file.Create(utf8Target); }

    void Append(std::string_view text) { buffer += text; }
    // "%e<separator>%e" as printf writes it, then CR LF.
    void AppendPair(const CKComplex& sample, char separator);

    // Writes what is buffered; false when the write fails.
    bool Flush();
    // Flush, then replace the target; false on failure.
    bool Commit() { return Flush() && file.Commit(); }

    bool BufferFull() const { return buffer.size() >= (1u << 20); }

    // The error of a failed Create, Flush or Commit (CKOutputFile::Failure).
    CKError Failure(const char* message, int code = CKERR_NONE) const { return file.Failure(message, code); }

private:
    CKOutputFile file;
    std::string buffer;
};
