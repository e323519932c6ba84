// Feeds arbitrary bytes to the settings reader as a settings file: extracts
// sections and reads values of every type, from the file and from the
// section cache. Only the errors the reader names may come out.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "core/CKAppSettings.h"
#include "core/CKError.h"

namespace {

// The file the inputs are written to, removed when the fuzzer exits.
struct FuzzFileName
{
    FuzzFileName()
    {
        char pattern[] = "/tmp/vh-settings-fuzz-XXXXXX";
        const int fd = mkstemp(pattern);
        if (fd < 0)
            std::abort();
        close(fd);
        name = pattern;
    }
    ~FuzzFileName() { std::remove(name.c_str()); }

    std::string name;
};

const std::string& FuzzFile()
{
    static const FuzzFileName file;
    return file.name;
}

void WriteFuzzFile(const uint8_t* data, size_t size)
{
    std::FILE* file = std::fopen(FuzzFile().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);
}

// A value that GetValue reports as not found must be left as it was.
template <typename T>
void ReadKeeping(CKAppSettings& settings, const wchar_t* key, const T& sentinel)
{
    T value = sentinel;
    if (!settings.GetValue(key, value) && !(value == sentinel))
        std::abort();
}

void ReadEveryType(CKAppSettings& settings, const wchar_t* key)
{
    ReadKeeping(settings, key, true);
    ReadKeeping(settings, key, false);
    ReadKeeping(settings, key, -17);
    ReadKeeping(settings, key, 0.25f);
    ReadKeeping(settings, key, 2.5e9);
    ReadKeeping(settings, key, CKRect { 1, 2, 3, 4 });
    // The string forms empty their output when they find nothing.
    std::wstring s = L"kept";
    if (!settings.GetValue(key, s) && !s.empty())
        std::abort();
    wchar_t buffer[8] = L"kept";
    if (!settings.GetValue(key, buffer, 8) && buffer[0] != L'\0')
        std::abort();
    std::wstring text;
    if (settings.FindValueString(key, text) && text.size() > CKAppSettings::kMaxValueLength)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzFile(data, size);
    CKAppSettings settings;
    settings.SetFileName(FuzzFile());
    const wchar_t* const keys[] = { L"Test:Value", L"A", L":", L"\"", L"\u00E9", L"Key" };
    for (const wchar_t* key : keys)
        ReadEveryType(settings, key);
    settings.SetUseSectionCache(true);
    for (const wchar_t* prefix : { L"Test:", L"A", L":" }) {
        try {
            settings.ExtractSection(prefix);
        } catch (CKError& e) {
            if (e.GetMessage() != L"Error creating section string.")
                std::abort();
        }
        for (const wchar_t* key : keys)
            ReadEveryType(settings, key);
    }
    return 0;
}
