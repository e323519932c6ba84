/*
 * Reads a leading integer the way "%d" would, without any locale, through one template used for
 * int and 64 bits, and builds the field line of refusal messages.
 */
#include "core/CKDlgInteger.h"

#include <charconv>
#include <cctype>
#include <limits>
#include <string>

#include "core/CKError.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips leading white space, takes an optional sign and the run of digits, then converts with
// from_chars; anything after the digits is ignored.
template <typename Int>
std::optional<Int> ReadAs(std::string_view text)
{
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    const bool negative = start < text.size() && text[start] == '-';
    // digits is the index after the sign: for "  +42x", start is 2, digits 3 and end 5, so the
    // number is 42.
    const size_t digits = start + ((negative || (start < text.size() && text[start] == '+')) ? 1 : 0);
    size_t end = digits;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    // A sign with no digit after it, or no digit at all, gives no number.
    if (end == digits)
        return std::nullopt;
    // from_chars takes a '-' but no '+'.
    const char* first = text.data() + (negative ? start : digits);
    Int value = 0;
    // The span holds only digits and perhaps a '-', so a failure here can only be a value out of
    // range.
    if (std::from_chars(first, text.data() + end, value).ec == std::errc())
        return value;
    // The message quotes the number as typed, sign included, without the skipped white space.
    const std::string number(text.substr(start, end - start));
    const std::string bound = negative ? "at least " + std::to_string(std::numeric_limits<Int>::min())
                                       : "at most " + std::to_string(std::numeric_limits<Int>::max());
    throw CKError(("Number out of range: " + number + " (" + bound + ").").c_str());
}

} // namespace

std::optional<int> CKDlgInteger::Read(std::string_view text)
{
    return ReadAs<int>(text);
}

std::optional<std::int64_t> CKDlgInteger::ReadWide(std::string_view text)
{
    return ReadAs<std::int64_t>(text);
}

std::wstring CKDlgInteger::FieldLine(const std::wstring& window, const std::wstring& page, const std::wstring& label)
{
    std::wstring line = L"In \"" + window + L"\", ";
    if (!page.empty())
        line += L"page \"" + page + L"\", ";
    return line + L"field \"" + label + L"\".";
}
