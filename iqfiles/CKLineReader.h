#pragma once

#include <string>
#include <string_view>
#include <vector>

class CKInputFile;

// Reads a text file line by line in large pieces. Lines end with LF or CR LF
// (the CR is dropped); a last line without a line end counts as a line. A line
// longer than maxLineLength fails with "Line too long in <what>." so that no
// input can make the reader hold more than one buffer.
class CKLineReader
{
public:
    static constexpr size_t maxLineLength = 65536;

    // file stays owned by the caller and must outlive the reader; what names
    // the file kind in the message ("IQTxt file").
    CKLineReader(const CKInputFile& file, const char* what);

    // The next line, valid until the next call; false at the end of the file.
    bool Next(std::string_view& line);
    // Back to the start of the file.
    void Rewind();

private:
    bool Fill();

    const CKInputFile& file;
    std::string what;
    std::vector<char> buffer;
    size_t begin = 0;
    size_t end = 0;
    long long fileOffset = 0;
    bool atEnd = false;
};
