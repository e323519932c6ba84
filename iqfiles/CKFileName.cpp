/*
 * Keeps a file name in wide form and as UTF-8, clearing both before each set so they stay in step.
 */
#include "iqfiles/CKFileName.h"

#include "core/CKError.h"
#include "core/CKUtf8.h"

void CKFileName::Set(const wchar_t* name)
{
    if (name == nullptr)
        throw CKError("Null pointer to file name.", "CKFileName::Set");
    Clear();
    wideName = name;
    utf8Name = CKUtf8::Encode(wideName);
}

void CKFileName::Clear()
{
    wideName.clear();
    utf8Name.clear();
}
