#pragma once

#include <initializer_list>
#include <string>

// The name rules that every IQ file reader shares. A format's extension test
// searches the upper-cased last path component for the extension anywhere in
// it (so "x.wvh.bak" passes the ".WVH" test); folder names never count.
class CKIQFileNames
{
public:
    // False for a null or empty name.
    static bool ContainsExtension(const wchar_t* name, std::initializer_list<const char*> upperExtensions);

    // Cuts name at the last dot of its last component when that component
    // contains one of the extensions; otherwise leaves it unchanged.
    static void MakeBaseFileName(std::wstring& name, std::initializer_list<const char*> upperExtensions);

    // MakeBaseFileName of a copy of name, with the extension appended.
    static std::wstring WithExtension(const std::wstring& name, std::initializer_list<const char*> upperExtensions,
                                      const wchar_t* extension);

private:
    static std::string UpperLastComponent(const std::wstring& name);
};
