/*
 * Checks how CKError builds its message from a numeric code or from text, gathers a call stack as
 * it is caught and rethrown, and writes a details file through CKOutputFile. Codes in the table
 * give fixed texts, and any other code reads as unknown, while a text given together with a code
 * keeps the text. Details files are compared byte for byte against a fixed clock value. Writing
 * refuses to replace an existing file and reports the system's cause through the CKOutputFile's
 * failure.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "core/CKError.h"
#include "core/CKOutputFile.h"
#include "tests/support/CKTempDir.h"

namespace {

TEST(CKError, CodesGiveTheirTableTexts)
{
    const struct {
        int code;
        const wchar_t* text;
    } cases[] = {
        { CKERR_ALLOC_MEMORY, L"Error allocating memory." },
        { CKERR_MATH_LIBRARY, L"Error in Intel math library routine." },
        { CKERR_NULL_INPUT_DATA, L"Null pointer to input data." },
        { CKERR_FILE_WRITE, L"Error while writing to a file." },
        { 5, L"Unknown error." },
        { -1, L"Unknown error." },
    };
    // Each case checks both that the code is stored unchanged and that the message comes from the
    // table, so 5 and -1, which the table lacks, still come back as given.
    for (const auto& c : cases) {
        CKError e(c.code);
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_EQ(e.GetMessage(), c.text) << c.code;
    }
}

TEST(CKError, CodeZeroKeepsTheMessage)
{
    CKError e("Invalid sample rate.");
    // Setting the code to CKERR_NONE leaves the text in place, while setting a listed code
    // replaces the message with that code's table text.
    e.SetCode(CKERR_NONE);
    EXPECT_EQ(e.GetMessage(), L"Invalid sample rate.");
    e.SetCode(CKERR_MATH_LIBRARY);
    EXPECT_EQ(e.GetMessage(), L"Error in Intel math library routine.");
}

TEST(CKError, MessageWithCodeKeepsOwnText)
{
    CKError e("Error writing the waveform file.", CKERR_FILE_WRITE);
    EXPECT_EQ(e.GetCode(), CKERR_FILE_WRITE);
    EXPECT_EQ(e.GetMessage(), L"Error writing the waveform file.");
}

TEST(CKError, NullArgumentsAreIgnored)
{
    CKError e("first");
    // Null text and a null trace are dropped rather than stored, so the message stays as set and
    // the stack stays empty.
    e.SetMessage(static_cast<const char*>(nullptr));
    e.SetMessage(static_cast<const wchar_t*>(nullptr));
    e.AddTrace(nullptr);
    EXPECT_EQ(e.GetMessage(), L"first");
    EXPECT_EQ(e.GetCallStack(), "");
    EXPECT_FALSE(CKError().HasMessage());
}

TEST(CKError, NarrowMessageIsUtf8)
{
    // Narrow text is decoded as UTF-8, so the two-byte sequence becomes the single wide character
    // shown in the expected text.
    CKError e("2.5 \xC2\xB5sec");
    EXPECT_EQ(e.GetMessage(), L"2.5 \u00B5sec");
}

// What failed follows the failure's own text, line by line, as the error
// passes outward; the code and the call stack stay.
TEST(CKError, MessageLinesFollowTheFirstLine)
{
    CKError e("Error opening IQ binary input file.", "CKIQBinFile::GetFileInfo");
    // Each added line is joined after the message with a newline; when the message is empty, the
    // line becomes the whole message with no leading newline.
    e.AddMessageLine("Transmitter 2 file: /tmp/w\xC3\xA4ve.iqbin");
    e.AddMessageLine("second");
    EXPECT_EQ(e.GetMessage(), L"Error opening IQ binary input file.\nTransmitter 2 file: /tmp/w\u00E4ve.iqbin\nsecond");
    EXPECT_EQ(e.GetCallStack(), "CKIQBinFile::GetFileInfo\n");
    EXPECT_EQ(e.GetCode(), CKERR_NONE);

    CKError empty;
    empty.AddMessageLine("only line");
    EXPECT_EQ(empty.GetMessage(), L"only line");
}

TEST(CKError, TracesAccumulateInnermostFirstThroughRethrow)
{
    CKError caught;
    try {
        try {
            // The constructor's name comes first and each catch appends its own, with a bare throw
            // rethrowing the same object so the additions survive; every name ends with a newline.
            throw CKError("Invalid number of input points.", "CKArrayMath::Add");
        } catch (CKError& e) {
            e.AddTrace("CKCArray::Add");
            throw;
        }
    } catch (CKError& e) {
        e.AddTrace("CWEngine::Run");
        caught = e;
    }
    EXPECT_EQ(caught.GetCallStack(), "CKArrayMath::Add\nCKCArray::Add\nCWEngine::Run\n");
    const CKError copy = caught.Clone();
    EXPECT_EQ(copy, caught);
}

// 2024-02-03 04:05:06.789 UTC
std::chrono::system_clock::time_point FixedTime()
{
    using namespace std::chrono;
    // Builds a fixed system_clock point from calendar parts with millisecond precision, so the
    // written time line is the same on every run.
    return sys_days(year(2024) / 2 / 3) + hours(4) + minutes(5) + seconds(6) + milliseconds(789);
}

TEST(CKError, DetailsFileBytes)
{
    CKTempDir dir;
    CKError e("Line one\nLine two", "Inner::Method");
    e.AddTrace("Outer::Method");
    CKOutputFile file;
    // Each field line ends in CRLF, and the message and stack have their newlines turned into
    // CRLF. After the stack's own trailing CRLF, three more CRLFs close the file.
    ASSERT_TRUE(e.WriteToFile(file, dir.File("details.txt"), FixedTime()));
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("details.txt")),
        "Time: 3-2-2024 4:5:6.789\r\n"
        "Error: Line one\r\nLine two\r\n"
        "Call Stack: Inner::Method\r\nOuter::Method\r\n\r\n\r\n\r\n");
}

TEST(CKError, DetailsFileOfAnEmptyError)
{
    CKTempDir dir;
    CKOutputFile file;
    // Both fields read None specified. Because an empty stack has no trailing newline, this file
    // ends with one CRLF fewer than the one above.
    ASSERT_TRUE(CKError().WriteToFile(file, dir.File("empty.txt"), FixedTime()));
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("empty.txt")),
        "Time: 3-2-2024 4:5:6.789\r\n"
        "Error: None specified\r\n"
        "Call Stack: None specified\r\n\r\n\r\n");
}

// The details file is always a new one: a file that has its name is kept.
TEST(CKError, DetailsFileThatCannotBeMadeReportsWhy)
{
    CKTempDir dir;
    CKTempDir::WriteBytes(dir.File("taken.txt"), "kept");
    const struct {
        const char* name;
        const wchar_t* cause;
    } cases[] = {
        { "missing/folder/file.txt", L"No such file or directory." },
        { "taken.txt", L"File exists." },
    };
    // Each case expects WriteToFile to return false and the CKOutputFile to hold the system's
    // reason as its failure message, both for a missing folder and for a name already taken.
    for (const auto& c : cases) {
        CKOutputFile file;
        EXPECT_FALSE(CKError("x").WriteToFile(file, dir.File(c.name))) << c.name;
        EXPECT_EQ(file.Failure(nullptr).GetMessage(), c.cause) << c.name;
    }
    // The taken file keeps its bytes, so the failed write neither truncated it nor replaced it.
    EXPECT_EQ(CKTempDir::ReadBytes(dir.File("taken.txt")), "kept");
}

} // namespace
