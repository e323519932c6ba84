#pragma once

#include <string>

// Cuts a path into its name or its extension-less path. Folders are separated
// by '/' or '\'; only the last path component is looked at for the extension.
class CKFileUtils
{
public:
    // name = the characters of path after its last separator and before the
    // last dot of that component (to its end when it has no dot).
    static bool GetName(const wchar_t* path, std::wstring& name);
    // pathWithName = path without the extension of its last component.
    static bool GetPathWithName(const wchar_t* path, std::wstring& pathWithName);

    // Index of the first character of the last path component.
    static size_t LastComponentStart(const std::wstring& path);
    // Index of the last dot of the last path component, or npos.
    static size_t ExtensionDot(const std::wstring& path);
};
