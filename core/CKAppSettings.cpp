#include "core/CKAppSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <string_view>
#include <sys/types.h>

#include "core/CKCFormat.h"
#include "core/CKError.h"
#include "core/CKUtf8.h"

namespace {

constexpr const char* kFirstLine = "Settings File v1\r\n";
constexpr size_t kSectionCapacity = 65536;
constexpr size_t kMaxValueLength = 1023;
constexpr std::wstring_view kSeparator = L" = ";

CKAppSettings theAppSettings;

// Where key lies in the key part of line (the text before the first " = "),
// or npos. A line without " = " holds no value.
size_t FindKey(std::wstring_view line, std::wstring_view key)
{
    const size_t separator = line.find(kSeparator);
    if (separator == std::wstring_view::npos)
        return std::wstring_view::npos;
    return line.substr(0, separator).find(key);
}

// When the key part of line contains key, stores the text after the key as
// FindValueString hands it out.
bool TakeValueAfterKey(std::wstring_view line, std::wstring_view key, std::wstring& value)
{
    const size_t position = FindKey(line, key);
    if (position == std::wstring_view::npos)
        return false;
    value = std::wstring(line.substr(position + key.size(), kMaxValueLength));
    return true;
}

// Reads a file one whole line at a time, however long, as wide text: CR LF
// ends become a line feed; bytes that are not UTF-8 read as Latin-1.
class LineReader
{
public:
    explicit LineReader(std::FILE* file) : file(file) {}
    ~LineReader() { std::free(buffer); }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool Next(std::wstring& line)
    {
        const ssize_t length = getline(&buffer, &capacity, file);
        if (length < 0)
            return false;
        std::string_view bytes(buffer, static_cast<size_t>(length));
        const bool crlf = bytes.ends_with("\r\n");
        if (crlf)
            bytes.remove_suffix(2);
        line = CKUtf8::Decode(bytes);
        if (crlf)
            line += L'\n';
        return true;
    }

private:
    std::FILE* file;
    char* buffer = nullptr;
    size_t capacity = 0;
};

void WriteText(std::FILE* file, const std::string& text)
{
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0)
        throw CKError("Error writing to settings file.");
}

bool IsNumberStart(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.';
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
// the component that recalls it, so it counts as unreadable.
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
    fileName = path;
}

void CKAppSettings::SetFileName(const std::string& path)
{
    SetFileName(path.c_str());
}

void CKAppSettings::ResetContents()
{
    std::lock_guard guard(mutex);
    try {
        FilePtr file = OpenFile("wb");
        WriteText(file.get(), kFirstLine);
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::ResetContents");
        throw;
    }
}

void CKAppSettings::SetValue(const wchar_t* key, bool value)
{
    AppendLine(key, CKCFormat::Format("%d", value ? 1 : 0));
}

void CKAppSettings::SetValue(const wchar_t* key, int value)
{
    AppendLine(key, CKCFormat::Format("%d", value));
}

void CKAppSettings::SetValue(const wchar_t* key, float value)
{
    AppendLine(key, CKCFormat::Format("%e", static_cast<double>(value)));
}

void CKAppSettings::SetValue(const wchar_t* key, double value)
{
    AppendLine(key, CKCFormat::Format("%e", value));
}

void CKAppSettings::SetValue(const wchar_t* key, const wchar_t* value)
{
    if (value == nullptr)
        return;
    std::string quoted(1, '"');
    quoted += CKUtf8::Encode(value);
    quoted += '"';
    AppendLine(key, quoted);
}

void CKAppSettings::SetValue(const wchar_t* key, const CKRect& value)
{
    AppendLine(key, CKCFormat::Format("%d %d %d %d", value.top, value.left, value.bottom, value.right));
}

void CKAppSettings::AppendLine(const wchar_t* key, const std::string& valueText)
{
    std::lock_guard guard(mutex);
    try {
        if (key == nullptr)
            throw CKError("Null pointer to input string.");
        FilePtr file = OpenFileForAppending();
        WriteText(file.get(), CKUtf8::Encode(key) + " = " + valueText + "\r\n");
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::SetValue");
        throw;
    }
}

template <typename Parse>
bool CKAppSettings::GetNumber(const wchar_t* key, Parse parse)
{
    std::lock_guard guard(mutex);
    try {
        if (key == nullptr)
            throw CKError("Null pointer to input string.");
        std::string text;
        return FindNumberText(key, text) && parse(text.c_str());
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::GetValue");
        throw;
    }
}

bool CKAppSettings::GetValue(const wchar_t* key, bool& value)
{
    return GetNumber(key, [&value](const char* text) {
        int read = 0;
        if (!ReadInt(text, read))
            return false;
        value = read != 0;
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, int& value)
{
    return GetNumber(key, [&value](const char* text) { return ReadInt(text, value); });
}

bool CKAppSettings::GetValue(const wchar_t* key, float& value)
{
    return GetNumber(key, [&value](const char* text) {
        double read = 0.0;
        if (!ReadDouble(text, read) || std::fabs(read) > std::numeric_limits<float>::max())
            return false;
        value = static_cast<float>(read);
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, double& value)
{
    return GetNumber(key, [&value](const char* text) { return ReadDouble(text, value); });
}

bool CKAppSettings::GetValue(const wchar_t* key, CKRect& value)
{
    return GetNumber(key, [&value](const char* text) {
        CKRect read;
        if (!ReadInt(text, read.top) || !ReadInt(text, read.left) || !ReadInt(text, read.bottom)
            || !ReadInt(text, read.right))
            return false;
        value = read;
        return true;
    });
}

bool CKAppSettings::GetValue(const wchar_t* key, std::wstring& value)
{
    std::lock_guard guard(mutex);
    try {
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
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::GetValue");
        throw;
    }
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

// The value text of key from its first character that can start a number.
bool CKAppSettings::FindNumberText(const wchar_t* key, std::string& text)
{
    std::wstring found;
    if (!FindValueString(key, found))
        return false;
    size_t start = 0;
    while (start < found.size() && !IsNumberStart(found[start]))
        ++start;
    if (start == found.size())
        return false;
    text = CKUtf8::Encode(std::wstring_view(found).substr(start));
    return true;
}

bool CKAppSettings::FindValueString(const wchar_t* key, std::wstring& value)
{
    if (key == nullptr || key[0] == L'\0')
        return false;
    std::lock_guard guard(mutex);
    try {
        return useSectionCache ? FindInSection(key, value) : FindInFile(key, value);
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::FindValueString");
        throw;
    }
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
    try {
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
            if (sectionLength + line.size() + 1 >= kSectionCapacity)
                throw CKError("Error creating section string.");
            sectionLength += line.size() + 1;
            sectionCache.push_back(std::move(line));
        }
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::ExtractSection");
        throw;
    }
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
    try {
        return OpenFile("rb");
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::OpenFileForReading");
        throw;
    }
}

CKAppSettings::FilePtr CKAppSettings::OpenFileForAppending()
{
    try {
        return OpenFile("ab");
    } catch (CKError& e) {
        e.AddTrace("CKAppSettings::OpenFileForAppending");
        throw;
    }
}

// Files are opened in binary mode: the writers put the CR LF line ends in
// themselves and the reader accepts CR LF and LF alike.
CKAppSettings::FilePtr CKAppSettings::OpenFile(const char* mode)
{
    std::lock_guard guard(mutex);
    if (!fileName)
        throw CKError("Null pointer to input file name.");
    FilePtr file(std::fopen(fileName->c_str(), mode));
    if (!file)
        throw CKError("Error opening settings file.");
    return file;
}
