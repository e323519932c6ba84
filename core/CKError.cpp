/*
 * Builds CKError objects from texts or codes, keeping the message as wide text decoded from UTF-8,
 * and grows the call stack one line at a time. The message is optional: SetMessage ignores null,
 * so an error made from a null text or CKERR_NONE has none, and GetMessage then gives an empty
 * text. WriteToFile joins the UTC time, the message and the stack into one text, turns its line
 * ends into CR LF and hands it to CKOutputFile as a new file.
 */
#include "core/CKError.h"

#include <cstring>
#include <ctime>
#include <new>

#include "core/CKCFormat.h"
#include "core/CKOutputFile.h"
#include "core/CKUtf8.h"

namespace {

const char* TableText(int code)
{
    switch (code) {
    case CKERR_ALLOC_MEMORY:
        return "Error allocating memory.";
    case CKERR_MATH_LIBRARY:
        return "Error in Intel math library routine.";
    case CKERR_NULL_INPUT_DATA:
        return "Null pointer to input data.";
    case CKERR_FILE_WRITE:
        return "Error while writing to a file.";
    default:
        return "Unknown error.";
    }
}

// Text-mode output: every line feed goes to the file as CR LF.
std::string WithCrLf(const std::string& text)
{
    std::string out;
    // Reserves about one extra byte per 16 for the inserted carriage returns.
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string FormatTimeLine(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    // The time splits into whole seconds and the milliseconds left, which return as the fraction
    // of the seconds field: 12:05:07.250 prints as "12:5:7.250".
    const auto whole = floor<seconds>(now);
    const auto millis = duration_cast<milliseconds>(now - whole).count();
    const time_t t = system_clock::to_time_t(whole);
    std::tm utc {};
    // gmtime_r fills the local tm, so the time is UTC and no shared result is used.
    gmtime_r(&t, &utc);
    return CKCFormat::Format("Time: %d-%d-%d %d:%d:%.3f\n", utc.tm_mday, utc.tm_mon + 1, utc.tm_year + 1900,
        utc.tm_hour, utc.tm_min, utc.tm_sec + static_cast<double>(millis) / 1000.0);
}

} // namespace

CKError::CKError(const char* text)
{
    SetMessage(text);
}

CKError::CKError(const wchar_t* text)
{
    SetMessage(text);
}

CKError::CKError(const char* text, const char* trace)
{
    SetMessage(text);
    AddTrace(trace);
}

CKError::CKError(int newCode)
{
    SetCode(newCode);
}

CKError::CKError(int newCode, const char* trace)
{
    SetCode(newCode);
    AddTrace(trace);
}

// The code is set in the initializer, not through SetCode, so its table text never replaces the
// message.
CKError::CKError(const char* text, int newCode)
    : code(newCode)
{
    SetMessage(text);
}

void CKError::SetCode(int newCode)
{
    code = newCode;
    // CKERR_NONE keeps whatever message there was.
    if (newCode != CKERR_NONE)
        SetMessage(TableText(newCode));
}

void CKError::SetMessage(const char* text)
{
    if (text != nullptr)
        message = CKUtf8::Decode(text);
}

void CKError::SetMessage(const wchar_t* text)
{
    if (text != nullptr)
        message = std::wstring(text);
}

void CKError::AddTrace(const char* where)
{
    if (where == nullptr)
        return;
    try {
        // The new stack is built apart and swapped in only when complete, so a failed allocation
        // leaves the old stack whole.
        std::string grown;
        grown.reserve(callStack.size() + std::char_traits<char>::length(where) + 1);
        grown += callStack;
        grown += where;
        grown += '\n';
        callStack.swap(grown);
    } catch (const std::bad_alloc&) {
        // The call stack stays as it was.
    }
}

void CKError::AddMessageLine(const std::string& line)
{
    AddMessageLine(CKUtf8::Decode(line));
}

void CKError::AddMessageLine(const std::wstring& line)
{
    // The first line becomes the message; each later line follows a line feed.
    message = message ? *message + L'\n' + line : line;
}

void CKError::AddFileLine(const std::string& path)
{
    AddMessageLine("File: " + path);
}

void CKError::AddCauseLine(int errorNumber)
{
    if (errorNumber == 0)
        return;
    // kNotRegularFile is no errno, so strerror_r is never asked about it.
    if (errorNumber == kNotRegularFile) {
        AddMessageLine("Not a regular file.");
        return;
    }
    char buffer[256];
    // The GNU form, safe on any thread: it returns its text, in buffer or not.
    AddMessageLine(std::string(strerror_r(errorNumber, buffer, sizeof buffer)) + ".");
}

const std::wstring& CKError::GetMessage() const
{
    static const std::wstring empty;
    // The static empty text lets the method return a reference even when there is no message.
    return message ? *message : empty;
}

std::string CKError::GetMessageUTF8() const
{
    return CKUtf8::Encode(GetMessage());
}

bool CKError::WriteToFile(CKOutputFile& file, const std::string& fileName) const
{
    // Uses the current time; the other overload takes the time as given.
    return WriteToFile(file, fileName, std::chrono::system_clock::now());
}

bool CKError::WriteToFile(CKOutputFile& file, const std::string& fileName,
    std::chrono::system_clock::time_point now) const
{
    // Layout: the time line, the "Error: " line, "Call Stack: " followed by the stack lines, then
    // blank lines; a missing part reads "None specified".
    std::string text = FormatTimeLine(now);
    text += "Error: ";
    text += message ? CKUtf8::Encode(*message) : std::string("None specified");
    text += "\nCall Stack: ";
    text += callStack.empty() ? std::string("None specified") : callStack;
    text += "\n\n\n";
    // Stops at the first failing step; CommitNew runs only after the whole text is written.
    return file.Create(fileName) && file.Write(WithCrLf(text)) && file.CommitNew();
}
