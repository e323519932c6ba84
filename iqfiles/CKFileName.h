#pragma once

#include <string>

// A file name kept both as given (wide) and as UTF-8, the form the readers
// open files by. Names have no length limit.
class CKFileName
{
public:
    // null: "Null pointer to file name."; an empty name leaves no name set.
    void Set(const wchar_t* name);
    void Clear();

    bool IsSet() const { return !wideName.empty(); }
    const std::wstring& Wide() const { return wideName; }
    const std::string& UTF8() const { return utf8Name; }

private:
    std::string utf8Name;
    std::wstring wideName;
};
