#include "core/CKAppSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>
#include <string_view>
#include <fcntl.h>
#include <unistd.h>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKRegularFile.h"
#include "core/CKUtf8.h"

namespace {

constexpr const char* kFirstLine = "Settings File v1\r\n";
constexpr size_t kSectionCapacity = 65536;
// A longer line holds more characters than the section cache (a character
// takes at most four bytes), so no more of it is ever needed.
constexpr size_t kMaxLineBytes = 4 * kSectionCapacity;

CKAppSettings theAppSettings;

// Runs body; a CKError that leaves it gets the line where, and an exhausted
// heap becomes CKERR_ALLOC_MEMORY.
template <class Body>
auto Traced(const char* where, Body body)
{
    try {
        return body();
    } catch (CKError& e) {
        e.AddTrace(where);
        throw;
    } catch (const std::bad_alloc&) {
        throw CKError(CKERR_ALLOC_MEMORY, where);
    }
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// Where key lies in the key part of line (the text before its first '=',
// blanks trimmed, so that hand-edited "Key=5" lines count too), or npos. A
// line without '=' holds no value.
size_t FindKey(std::wstring_view line, std::wstring_view key)
{
    const size_t separator = line.find(L'=');
    if (separator == std::wstring_view::npos)
        return std::wstring_view::npos;
    size_t begin = 0;
    size_t end = separator;
    while (begin < end && IsBlank(line[begin]))
        ++begin;
    while (end > begin && IsBlank(line[end - 1]))
        --end;
    const size_t position = line.substr(begin, end - begin).find(key);
    return position == std::wstring_view::npos ? position : begin + position;
}

// When the key part of line contains key, stores the text after the key as
// FindValueString hands it out.
bool TakeValueAfterKey(std::wstring_view line, std::wstring_view key, std::wstring& value)
{
    const size_t position = FindKey(line, key);
    if (position == std::wstring_view::npos)
        return false;
    value = std::wstring(line.substr(position + key.size(), CKAppSettings::kMaxValueLength));
    return true;
}

// Reads a file one line at a time as wide text: CR LF and LF ends become a
// line feed; bytes that are not UTF-8 read as Latin-1. A line is one line
// however long, but only its first kMaxLineBytes are kept, so that a huge
// line costs no more memory than that.
class LineReader
{
public:
    explicit LineReader(std::FILE* file) : file(file), chunk(1 << 16) {}

    bool Next(std::wstring& line)
    {
        bytes.clear();
        cut = false;
        bool ended = false;
        while (!ended && Fill()) {
            const char* start = chunk.data() + position;
            const auto* lineFeed = static_cast<const char*>(std::memchr(start, '\n', filled - position));
            const size_t length = lineFeed ? static_cast<size_t>(lineFeed - start) : filled - position;
            Keep(start, length);
            position += length;
            if (lineFeed) {
                ++position;
                ended = true;
            }
        }
        if (!ended && bytes.empty() && !cut)
            return false;
        if (ended && bytes.ends_with('\r'))
            bytes.pop_back();
        line = CKUtf8::Decode(bytes);
        if (ended)
            line += L'\n';
        return true;
    }

    // Whether the last line was longer than what was kept of it.
    bool WasCut() const { return cut; }

private:
    // Bytes wait in the chunk; false at the end of the file.
    bool Fill()
    {
        if (position < filled)
            return true;
        position = 0;
        filled = std::fread(chunk.data(), 1, chunk.size(), file);
        return filled > 0;
    }

    void Keep(const char* start, size_t length)
    {
        const size_t room = kMaxLineBytes - bytes.size();
        bytes.append(start, std::min(length, room));
        cut = cut || length > room;
    }

    std::FILE* file;
    std::vector<char> chunk;
    size_t position = 0;
    size_t filled = 0;
    std::string bytes;
    bool cut = false;
};

// The start of a file begins with the line "Settings File v1": a byte-order
// mark before it and blanks after it are an editor's. The line ends with a
// line break or the end of the file (start is then the whole file).
bool IsSettingsHeader(std::string_view start)
{
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    constexpr std::string_view kHeaderText = "Settings File v1";
    if (start.starts_with(kByteOrderMark))
        start.remove_prefix(kByteOrderMark.size());
    if (!start.starts_with(kHeaderText))
        return false;
    start.remove_prefix(kHeaderText.size());
    const size_t end = start.find_first_not_of(" \t");
    return end == std::string_view::npos || start[end] == '\r' || start[end] == '\n';
}

bool HasLineBreak(std::wstring_view text)
{
    return text.find_first_of(L"\r\n") != std::wstring_view::npos;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// "%d": the integer at the start of text (white space before it skipped);
// advances text past it.
bool ReadInt(const char*& text, int& value)
{
    while (IsSpace(*text))
        ++text;
    size_t consumed = 0;
    if (!CKCFormat::ParseInt(text, value, consumed))
        return false;
    text += consumed;
    return true;
}

// "%lf" of a finite number: an infinite or undefined value would only upset
// the component that recalls it, so it counts as unreadable. value may be
// changed on failure.
bool ReadDouble(const char* text, double& value)
{
    size_t consumed = 0;
    return CKCFormat::ParseDouble(text, value, consumed) && std::isfinite(value);
}

} // namespace

CKAppSettings* const g_pAppSettings = &theAppSettings;

void CKAppSettings::SetFileName(const char* path)
{
    if (path == nullptr)
        return;
    std::lock_guard guard(mutex);
    Traced("CKAppSettings::SetFileName", [&] { fileName = path; });
}

void CKAppSettings::SetFileName(const std::string& path)
{
    SetFileName(path.c_str());
}

void CKAppSettings::ResetContents()
{
    std::lock_guard guard(mutex);
    Traced("CKAppSettings::ResetContents", [&] {
        FilePtr file = OpenFile("wb");
        WriteText(file.get(), kFirstLine);
    });
}

void CKAppSettings::SetValue(const wchar_t* key, bool value)
{
    AppendLine(key, [value] { return CKCFormat::Format("%d", value ? 1 : 0); });
}

void CKAppSettings::SetValue(const wchar_t* key, int value)
{
    AppendLine(key, [value] { return CKCFormat::Format("%d", value); });
}

void CKAppSettings::SetValue(const wchar_t* key, float value)
{
    AppendLine(key, [value] { return CKCFormat::Format("%e", static_cast<double>(value)); });
}

void CKAppSettings::SetValue(const wchar_t* key, double value)
{
    AppendLine(key, [value] { return CKCFormat::Format("%e", value); });
}

void CKAppSettings::SetValue(const wchar_t* key, const wchar_t* value)
{
    if (value == nullptr)
        return;
    AppendLine(key, [key, value] {
        // A line break would end the line early and turn the rest of the
        // value into a line of its own.
        if (HasLineBreak(value))
            throw CKError(("Error writing to settings file.\nThe value of \"" + CKUtf8::Encode(key)
                + "\" holds a line break.")
                              .c_str());
        std::string quoted(1, '"');
        quoted += CKUtf8::Encode(value);
        quoted += '"';
        return quoted;
    });
}

void CKAppSettings::SetValue(const wchar_t* key, const CKRect& value)
{
    AppendLine(key, [&value] {
        return CKCFormat::Format("%d %d %d %d", value.top, value.left, value.bottom, value.right);
    });
}

template <typename ValueText>
void CKAppSettings::AppendLine(const wchar_t* key, ValueText valueText)
{
    std::lock_guard guard(mutex);
    if (save && save->failed)
        return;
    try {
        Traced("CKAppSettings::SetValue", [&] {
            if (key == nullptr)
                throw CKError("Null pointer to input string.");
            if (HasLineBreak(key))
                throw CKError("Error writing to settings file.\nA key holds a line break.");
            const std::string line = CKUtf8::Encode(key) + " = " + valueText() + "\r\n";
            if (save) {
                WriteToSave(line);
                return;
            }
            FilePtr file = OpenFileForAppending();
            WriteText(file.get(), line);
        });
    } catch (...) {
        if (save)
            save->failed = true;
        throw;
    }
}

void CKAppSettings::WriteToSave(const std::string& line)
{
    if (save->file.Write(line))
        return;
    CKError error = save->file.Failure("Error writing to settings file.");
    error.AddFileLine(*fileName);
    throw error;
}

void CKAppSettings::BeginSave()
{
    std::lock_guard guard(mutex);
    Traced("CKAppSettings::BeginSave", [&] {
        save.reset();
        if (!fileName)
            throw CKError("Null pointer to input file name.");
        auto begun = std::make_unique<Save>();
        if (!begun->file.Create(*fileName)) {
            CKError error = begun->file.Failure("Error opening settings file.");
            error.AddFileLine(*fileName);
            throw error;
        }
        save = std::move(begun);
        try {
            WriteToSave(kFirstLine);
        } catch (...) {
            save.reset();
            throw;
        }
    });
}

std::function<void()> CKAppSettings::EndSave()
{
    std::lock_guard guard(mutex);
    std::shared_ptr<Save> ending = std::move(save);
    if (!ending || ending->failed)
        return {};
    return [ending, target = *fileName] {
        Traced("CKAppSettings::EndSave", [&] {
            if (ending->file.Commit())
                return;
            CKError error = ending->file.Failure("Error writing to settings file.");
            error.AddFileLine(target);
            throw error;
        });
    };
}

std::optional<CKError> CKAppSettings::FailSave(const std::string& cause)
{
    std::lock_guard guard(mutex);
    if (!save || save->failed)
        return std::nullopt;
    save->failed = true;
    save->file.Discard();
    CKError error("Error writing to settings file.");
    error.AddMessageLine(cause);
    error.AddFileLine(*fileName);
    return error;
}

void CKAppSettings::DiscardSave()
{
    std::lock_guard guard(mutex);
    save.reset();
}

template <typename T, typename Parse>
bool CKAppSettings::GetNumber(const wchar_t* key, T& value, Parse parse)
{
    std::lock_guard guard(mutex);
    return Traced("CKAppSettings::GetValue", [&] {
        if (key == nullptr)
            throw CKError("Null pointer to input string.");
        std::string text;
        T read {};
        if (!FindNumberText(key, text) || !parse(text.c_str(), read))
            return false;
        value = read;
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, bool& value)
{
    return GetNumber(key, value, [](const char* text, bool& read) {
        int number = 0;
        if (!ReadInt(text, number))
            return false;
        read = number != 0;
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, int& value)
{
    return GetNumber(key, value, [](const char* text, int& read) { return ReadInt(text, read); });
}

bool CKAppSettings::GetValue(const wchar_t* key, float& value)
{
    return GetNumber(key, value, [](const char* text, float& read) {
        double number = 0.0;
        if (!ReadDouble(text, number) || std::fabs(number) > std::numeric_limits<float>::max())
            return false;
        read = static_cast<float>(number);
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, double& value)
{
    return GetNumber(key, value, [](const char* text, double& read) { return ReadDouble(text, read); });
}

bool CKAppSettings::GetValue(const wchar_t* key, CKRect& value)
{
    return GetNumber(key, value, [](const char* text, CKRect& read) {
        return ReadInt(text, read.top) && ReadInt(text, read.left) && ReadInt(text, read.bottom)
            && ReadInt(text, read.right);
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, std::wstring& value)
{
    std::lock_guard guard(mutex);
    return Traced("CKAppSettings::GetValue", [&] {
        value.clear();
        if (key == nullptr)
            throw CKError("Null pointer to input string.");
        std::wstring text;
        if (!FindValueString(key, text))
            return false;
        const size_t first = text.find(L'"');
        if (first == std::wstring::npos)
            return false;
        const size_t second = text.find(L'"', first + 1);
        if (second == std::wstring::npos || second == first + 1)
            return false;
        value = text.substr(first + 1, second - first - 1);
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, wchar_t* value, int size)
{
    if (value == nullptr)
        throw CKError("Null pointer to input string.", "CKAppSettings::GetValue");
    if (size > 0)
        value[0] = L'\0';
    std::wstring text;
    if (!GetValue(key, text) || size <= 0)
        return false;
    const size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::wmemcpy(value, text.data(), count);
    value[count] = L'\0';
    return true;
}

// The value text of key: what follows the line's '=' (the key lies before
// it). It is read as the C conversions read it, from white space, a sign and
// digits: a value that does not begin so, a quoted text for one, holds no number.
bool CKAppSettings::FindNumberText(const wchar_t* key, std::string& text)
{
    std::wstring found;
    if (!FindValueString(key, found))
        return false;
    const size_t separator = found.find(L'=');
    if (separator == std::wstring::npos)
        return false;
    text = CKUtf8::Encode(std::wstring_view(found).substr(separator + 1));
    return true;
}

bool CKAppSettings::FindValueString(const wchar_t* key, std::wstring& value)
{
    if (key == nullptr || key[0] == L'\0')
        return false;
    std::lock_guard guard(mutex);
    return Traced("CKAppSettings::FindValueString",
        [&] { return useSectionCache ? FindInSection(key, value) : FindInFile(key, value); });
}

bool CKAppSettings::FindInSection(const std::wstring& key, std::wstring& value) const
{
    for (const std::wstring& line : sectionCache) {
        if (TakeValueAfterKey(line, key, value))
            return true;
    }
    return false;
}

bool CKAppSettings::FindInFile(const std::wstring& key, std::wstring& value)
{
    FilePtr file = OpenFileForReading();
    LineReader reader(file.get());
    std::wstring line;
    while (reader.Next(line)) {
        if (TakeValueAfterKey(line, key, value))
            return true;
    }
    return false;
}

void CKAppSettings::ExtractSection(const wchar_t* prefix)
{
    std::lock_guard guard(mutex);
    Traced("CKAppSettings::ExtractSection", [&] {
        sectionCache.clear();
        if (prefix == nullptr || prefix[0] == L'\0')
            return;
        size_t sectionLength = 0; // characters in the cache, a zero after each line included
        FilePtr file = OpenFileForReading();
        LineReader reader(file.get());
        std::wstring line;
        while (reader.Next(line)) {
            if (FindKey(line, prefix) == std::wstring::npos)
                continue;
            if (reader.WasCut() || sectionLength + line.size() + 1 >= kSectionCapacity)
                throw CKError("Error creating section string.");
            sectionLength += line.size() + 1;
            sectionCache.push_back(std::move(line));
        }
    });
}

void CKAppSettings::RequireSettingsFile()
{
    std::lock_guard guard(mutex);
    Traced("CKAppSettings::RequireSettingsFile", [&] {
        FilePtr file = OpenFileForReading();
        // The header with room for a byte-order mark and a few blanks after
        // it: a file of another kind, however large, costs no more than this.
        char head[64];
        const std::string_view start(head, std::fread(head, 1, sizeof head, file.get()));
        if (!IsSettingsHeader(start))
            throw FileError("Not a settings file: its first line is not \"Settings File v1\".", 0);
    });
}

void CKAppSettings::SetUseSectionCache(bool use)
{
    std::lock_guard guard(mutex);
    useSectionCache = use;
}

void CKAppSettings::Lock()
{
    mutex.lock();
}

void CKAppSettings::Unlock()
{
    mutex.unlock();
}

CKAppSettings::FilePtr CKAppSettings::OpenFileForReading()
{
    return Traced("CKAppSettings::OpenFileForReading", [&] { return OpenFile("rb"); });
}

CKAppSettings::FilePtr CKAppSettings::OpenFileForAppending()
{
    return Traced("CKAppSettings::OpenFileForAppending", [&] { return OpenFile("ab"); });
}

void CKAppSettings::WriteText(std::FILE* file, const std::string& text) const
{
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
        throw FileError("Error writing to settings file.", errno);
}

CKError CKAppSettings::FileError(const char* message, int errorNumber) const
{
    CKError error(message);
    error.AddCauseLine(errorNumber);
    error.AddFileLine(*fileName);
    return error;
}

// Files are opened in binary mode: the writers put the CR LF line ends in
// themselves and the reader accepts CR LF and LF alike. Only a regular file
// is a settings file: a folder, a device or a FIFO (whose open would wait
// for its other end without a time limit) is refused, and emptied or
// written to never.
CKAppSettings::FilePtr CKAppSettings::OpenFile(const char* mode)
{
    std::lock_guard guard(mutex);
    if (!fileName)
        throw CKError("Null pointer to input file name.");
    const bool reading = mode[0] == 'r';
    const bool emptying = mode[0] == 'w';
    const int flags = reading ? O_RDONLY : O_WRONLY | O_CREAT | (emptying ? 0 : O_APPEND);
    int descriptor = CKRegularFile::Open(fileName->c_str(), flags);
    if (descriptor >= 0 && emptying && ftruncate(descriptor, 0) != 0) {
        ::close(descriptor);
        descriptor = -1;
    }
    FilePtr file(descriptor >= 0 ? fdopen(descriptor, mode) : nullptr);
    if (!file) {
        const int reason = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        throw FileError("Error opening settings file.", reason);
    }
    return file;
}
