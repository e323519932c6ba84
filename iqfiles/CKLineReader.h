#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CKInputFile;

// Reads a text file line by line in large pieces. Lines end with LF or CR LF
// (the CR is dropped); a last line without a line end counts as a line. A line
// longer than maxLineLength fails with "Line too long in <what>." so that no
// input can make the reader hold more than one buffer.
//
// A reader may be limited to the lines that start within a byte range, so that
// several readers can share out one file: the line that runs into the range
// from before it belongs to the previous range, and the last line that starts
// in the range is read to its end beyond it.
class CKLineReader
{
public:
    static constexpr size_t maxLineLength = 65536;
    static constexpr int64_t toEnd = -1;

    // file stays owned by the caller and must outlive the reader; what names
    // the file kind in the message ("IQTxt file"). The reader yields the lines
    // that start at or after from and before to.
    CKLineReader(const CKInputFile& file, const char* what, int64_t from = 0, int64_t to = toEnd);

    // The next line, valid until the next call; false at the end of the file
    // or of the range.
    bool Next(std::string_view& line);
    // The file offset at which the line last returned by Next starts.
    int64_t LineOffset() const { return lineOffset; }
    // Back to the start of the range.
    void Rewind();
    // Moves the reader to the lines that start in another range.
    void SetRange(int64_t from, int64_t to);

private:
    bool Fill();
    size_t ReadSize() const;
    // Passes over the rest of the line that runs into the range from before
    // it. Gives up (false) once more than the longest line has gone by without
    // a line end: that line is too long, and its own range reports it.
    bool SkipToLineStart();
    int64_t Offset() const { return fileOffset - static_cast<int64_t>(end - begin); }
    [[noreturn]] void TooLong() const;

    const CKInputFile& file;
    std::string what;
    int64_t from;
    int64_t to;
    std::unique_ptr<char[]> buffer;
    size_t begin = 0;
    size_t end = 0;
    int64_t fileOffset = 0;
    int64_t lineOffset = 0;
    bool atEnd = false;
};
