#pragma once

#include <chrono>
#include <optional>
#include <string>

class CKOutputFile;

// Codes with a table text (CKError::SetCode).
enum : int {
    CKERR_NONE = 0,
    CKERR_ALLOC_MEMORY = 1,
    CKERR_MATH_LIBRARY = 2,
    CKERR_NULL_INPUT_DATA = 3,
    CKERR_FILE_WRITE = 4,
};

// The error object of the whole program: a code, a user message (lines
// separated by '\n') and a call stack of "Class::Method" lines, innermost
// first. Errors are thrown by value and caught by reference; a catch block
// that lets an error go on adds its own name and rethrows the same object:
//
//     catch (CKError& e) { e.AddTrace("CKThing::DoIt"); throw; }
class CKError
{
public:
    CKError() = default;
    explicit CKError(const char* message);
    explicit CKError(const wchar_t* message);
    CKError(const char* message, const char* trace);
    explicit CKError(int code);
    CKError(int code, const char* trace);
    // Stores the code as given, without its table text (the file writers use
    // CKERR_FILE_WRITE with their own message).
    CKError(const char* message, int code);

    // Stores the code; any code but CKERR_NONE replaces the message with the
    // code's table text ("Unknown error." outside 1-4).
    void SetCode(int newCode);
    // A null text is ignored. Narrow text is UTF-8.
    void SetMessage(const char* text);
    void SetMessage(const wchar_t* text);
    // Appends one call-stack line; null is ignored.
    void AddTrace(const char* where);
    // Appends one line (UTF-8) to the message, saying what failed: the part
    // of the program that knows the file, the channel or the field adds it
    // as the error passes, so that the failure's own text stays the first
    // line. An error without a message gets the line as its message.
    void AddMessageLine(const std::string& line);
    void AddMessageLine(const std::wstring& line);
    // The line that names the file a failure concerns: "File: <path>" (UTF-8).
    void AddFileLine(const std::string& path);
    // The error number of a file that is refused for not being a regular
    // one (a FIFO, a device, a socket): the system has none for that, so the
    // program uses its own, outside the range of errno's.
    static constexpr int kNotRegularFile = -1;
    // The line that says why a call of the system failed: its text for the
    // error number, "No space left on device." for ENOSPC, "Not a regular
    // file." for kNotRegularFile; nothing for 0.
    void AddCauseLine(int errorNumber);

    CKError Clone() const { return *this; }

    // Writes the error-details file (CR LF line ends, UTC time with
    // milliseconds) through file as a new file: a file that has the name is
    // never replaced. Returns false, leaving nothing behind, when the file
    // cannot be made or written or the name is taken; file.Failure says why.
    bool WriteToFile(CKOutputFile& file, const std::string& fileName) const;
    bool WriteToFile(CKOutputFile& file, const std::string& fileName,
        std::chrono::system_clock::time_point now) const;

    int GetCode() const { return code; }
    bool HasMessage() const { return message.has_value(); }
    // The message, or an empty text when there is none.
    const std::wstring& GetMessage() const;
    // The message as UTF-8 (for logs and the standard error stream).
    std::string GetMessageUTF8() const;
    const std::string& GetCallStack() const { return callStack; }

    // Marks a failure the user has already been shown, which comes back as
    // the error of a later request (a reception refused because the run's
    // connection failed): whoever would show it again leaves it out. Copies
    // keep the mark.
    void MarkShown() { shown = true; }
    bool WasShown() const { return shown; }

    bool operator==(const CKError& other) const = default;

private:
    int code = CKERR_NONE;
    std::optional<std::wstring> message;
    std::string callStack;
    bool shown = false;
};
