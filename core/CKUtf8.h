#pragma once

#include <string>
#include <string_view>

// The program's own UTF-8 codec. Narrow text everywhere in the program is
// UTF-8; it never goes through the C library's locale-dependent conversions.
class CKUtf8
{
public:
    // Wide (UTF-32) to UTF-8. Surrogates and values above U+10FFFF become U+FFFD.
    static std::string Encode(std::wstring_view text);

    // UTF-8 to wide. A byte that does not start a well-formed sequence is taken
    // as a Latin-1 character, so text written by older code pages stays readable.
    static std::wstring Decode(std::string_view text);
};
