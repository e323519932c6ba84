#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "iqfiles/CKInputFile.h"
#include "iqfiles/CKLineReader.h"
#include "iqfiles/tests/IQTestBytes.h"
#include "tests/support/CKTempDir.h"

using iqtest::ErrorOf;

namespace {

using Lines = std::vector<std::pair<std::string, int64_t>>; // text and offset of each line

Lines Read(CKLineReader& reader)
{
    Lines lines;
    std::string_view line;
    while (reader.Next(line))
        lines.emplace_back(line, reader.LineOffset());
    return lines;
}

// Reading the file in the three ranges split at a and b, through one reader
// moved from range to range as the parsing threads do.
Lines ReadSplit(CKLineReader& part, int64_t a, int64_t b)
{
    Lines lines;
    for (const auto& [from, to] : { std::pair(int64_t(0), a), std::pair(a, b), std::pair(b, CKLineReader::toEnd) }) {
        part.SetRange(from, to);
        const Lines some = Read(part);
        lines.insert(lines.end(), some.begin(), some.end());
    }
    return lines;
}

TEST(CKLineReader, RangesShareOutEveryLineExactlyOnce)
{
    CKTempDir dir;
    const std::string text = "first\r\n\nsecond line\n\r\n" + std::string(40, 'x') + "\n\n\nlast without end";
    CKTempDir::WriteBytes(dir.File("t.txt"), text);
    CKInputFile file;
    ASSERT_TRUE(file.Open(dir.File("t.txt")));

    CKLineReader whole(file, "t");
    const Lines expected = { { "first", 0 },  { "", 7 },  { "second line", 8 },          { "", 20 },
                             { std::string(40, 'x'), 22 }, { "", 63 }, { "", 64 }, { "last without end", 65 } };
    ASSERT_EQ(Read(whole), expected);

    // Every split into three ranges gives the same lines in order.
    const int64_t size = static_cast<int64_t>(text.size());
    CKLineReader part(file, "t", 0, 0);
    for (int64_t a = 0; a <= size; ++a)
        for (int64_t b = a; b <= size + 1; ++b)
            ASSERT_EQ(ReadSplit(part, a, b), expected) << "ranges split at " << a << " and " << b;

    // Lines longer than what a range reads past its end at first.
    const std::string longLines = std::string(9000, 'a').append("\n").append(20000, 'b').append("\n\nc");
    CKTempDir::WriteBytes(dir.File("t.txt"), longLines);
    ASSERT_TRUE(file.Open(dir.File("t.txt")));
    const Lines expectedLong = { { std::string(9000, 'a'), 0 }, { std::string(20000, 'b'), 9001 }, { "", 29002 }, { "c", 29003 } };
    for (int64_t a = 0; a <= 29004; a += 997)
        ASSERT_EQ(ReadSplit(part, a, a + 9001), expectedLong) << "ranges split at " << a << " and " << a + 9001;
}

TEST(CKLineReader, AnOverLongLineFailsOnlyInTheRangeWhereItStarts)
{
    CKTempDir dir;
    const size_t longest = CKLineReader::maxLineLength;
    const std::string text = "ab\n" + std::string(longest, 'y') + "\n" + std::string(longest + 1, 'z') + "\ncd\n";
    CKTempDir::WriteBytes(dir.File("t.txt"), text);
    CKInputFile file;
    ASSERT_TRUE(file.Open(dir.File("t.txt")));
    const int64_t tooLongAt = 3 + static_cast<int64_t>(longest) + 1;

    // A line of the largest length is read; a range that starts inside it
    // finds the next line.
    CKLineReader reader(file, "t", 0, tooLongAt);
    EXPECT_EQ(Read(reader).size(), 2u);
    reader.SetRange(4, tooLongAt + 1);
    EXPECT_EQ(ErrorOf([&] { Read(reader); }), "Line too long in t.");
    // A range that starts inside the over-long line leaves it to the range
    // where it starts and reads only the lines after it.
    reader.SetRange(tooLongAt + 1, CKLineReader::toEnd);
    const Lines after = { { "cd", static_cast<int64_t>(text.size()) - 3 } };
    EXPECT_EQ(ErrorOf([&] { EXPECT_EQ(Read(reader), after); }), "");
    CKLineReader whole(file, "t");
    EXPECT_EQ(ErrorOf([&] { Read(whole); }), "Line too long in t.");
}

} // namespace
