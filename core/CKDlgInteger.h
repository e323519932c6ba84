#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The whole number at the start of a dialog field, as C's "%d" reads it:
// white space skipped, an optional sign, the digits; the rest of the text
// ignored, whatever the locale. Every dialog and page reads its integer
// fields with it.
class CKDlgInteger
{
public:
    CKDlgInteger() = delete;

    // None when no number starts the text. A number beyond the range of an
    // int is refused, never replaced by another value, with the CKError
    // "Number out of range: <number> (at most 2147483647)." ("at least
    // -2147483648" below the range), naming the number as typed.
    static std::optional<int> Read(std::string_view text);
    // The same in 64 bits, for a field whose own check names a number beyond
    // an int in its own words.
    static std::optional<std::int64_t> ReadWide(std::string_view text);

    // The line a refusal gets to say which field of which window refused:
    // In "<window>", page "<page>", field "<label>". (without a page:
    // In "<window>", field "<label>".).
    static std::wstring FieldLine(const std::wstring& window, const std::wstring& page, const std::wstring& label);
};
