/*
 * Splits paths at their last '/' or '\' and looks for the extension dot only in that last
 * component. The two public cutters reject a null or empty path with an error and otherwise return
 * true.
 */
#include "iqfiles/CKFileUtils.h"

#include "core/CKError.h"

namespace {

void CheckPath(const wchar_t* path, const char* trace)
{
    if (path == nullptr)
        throw CKError("Null pointer to file name string.", trace);
    if (*path == L'\0')
        throw CKError("Invalid length for file name string.", trace);
}

} // namespace

size_t CKFileUtils::LastComponentStart(const std::wstring& path)
{
    const size_t separator = path.find_last_of(L"/\\");
    // Example: "a/b\c.txt" has its last separator at index 3, so the component starts at 4; a path
    // with no separator starts at 0.
    return separator == std::wstring::npos ? 0 : separator + 1;
}

size_t CKFileUtils::ExtensionDot(const std::wstring& path)
{
    const size_t dot = path.rfind(L'.');
    // A dot inside a folder name, as in "v1.2/run", lies before the component start and so counts
    // as no extension.
    if (dot == std::wstring::npos || dot < LastComponentStart(path))
        return std::wstring::npos;
    return dot;
}

bool CKFileUtils::GetName(const wchar_t* path, std::wstring& name)
{
    CheckPath(path, "CKFileUtils::GetName");
    const std::wstring text(path);
    const size_t start = LastComponentStart(text);
    const size_t dot = ExtensionDot(text);
    name = text.substr(start, dot == std::wstring::npos ? std::wstring::npos : dot - start);
    return true;
}

bool CKFileUtils::GetPathWithName(const wchar_t* path, std::wstring& pathWithName)
{
    CheckPath(path, "CKFileUtils::GetPathWithName");
    const std::wstring text(path);
    pathWithName = text.substr(0, ExtensionDot(text));
    return true;
}
