/*
 * Upper-cases the last path component of a name and searches it for any of the listed extensions
 * as a substring. The base-name and extension-swap helpers cut a name only when that test passes.
 */
#include "iqfiles/CKIQFileNames.h"

#include "iqfiles/CKFileUtils.h"

std::string CKIQFileNames::UpperLastComponent(const std::wstring& name)
{
    // The extensions are ASCII, so only ASCII letters need upper-casing; every
    // other character becomes a byte that no extension contains.
    std::string upper;
    for (size_t i = CKFileUtils::LastComponentStart(name); i < name.size(); ++i) {
        const wchar_t c = name[i];
        if (c >= L'a' && c <= L'z')
            upper += static_cast<char>(c - L'a' + 'A');
        else if (c > 0 && c < 0x80)
            upper += static_cast<char>(c);
        else
            upper += '\x7f';
    }
    return upper;
}

bool CKIQFileNames::ContainsExtension(const wchar_t* name, std::initializer_list<const char*> upperExtensions)
{
    if (name == nullptr || *name == L'\0')
        return false;
    const std::string upper = UpperLastComponent(name);
    for (const char* extension : upperExtensions)
        if (upper.find(extension) != std::string::npos)
            return true;
    return false;
}

void CKIQFileNames::MakeBaseFileName(std::wstring& name, std::initializer_list<const char*> upperExtensions)
{
    if (!ContainsExtension(name.c_str(), upperExtensions))
        return;
    // The test passed, so the component holds a dot: "run.iq.iqbin" with ".IQBIN" becomes
    // "run.iq".
    name.erase(CKFileUtils::ExtensionDot(name));
}

std::wstring CKIQFileNames::WithExtension(const std::wstring& name, std::initializer_list<const char*> upperExtensions,
                                          const wchar_t* extension)
{
    std::wstring result = name;
    MakeBaseFileName(result, upperExtensions);
    // Example: "cap.wvh" with ".WVH" and L".wv" gives "cap.wv"; a name without a listed extension
    // just gets ".wv" appended.
    return result + extension;
}
