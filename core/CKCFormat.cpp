#include "core/CKCFormat.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string_view>

#include "core/CKUtf8.h"

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

// Switches the calling thread to the "C" locale for its lifetime.
class CLocaleScope
{
public:
    CLocaleScope() : previous(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t previous;
};

std::string FormatV(const char* format, va_list args)
{
    CLocaleScope scope;
    va_list copy;
    va_copy(copy, args);
    char small[256];
    const int length = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (length < 0)
        return std::string();
    if (static_cast<size_t>(length) < sizeof small)
        return std::string(small, static_cast<size_t>(length));
    std::string out(static_cast<size_t>(length), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A character that can be part of a number or word: a number cannot end
// right before it.
bool JoinsWord(char c) { return IsDigit(c) || IsLetter(c) || c == '.'; }

// The character that ends right before text[at], decoded as UTF-8.
wchar_t CharacterBefore(const std::string& text, size_t at)
{
    size_t start = at - 1;
    // Back over the continuation bytes (10xxxxxx) of a multi-byte character.
    while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return CKUtf8::Decode(std::string_view(text).substr(start, at - start)).back();
}

// A character after which a minus is a sign: a space, an opening bracket,
// '=', ',', ';', ':' or an operator. After anything else (a letter of any
// script, a digit, a point, a closing bracket, a superscript) it is a
// hyphen or a binary minus.
bool SignMayFollow(wchar_t c)
{
    static constexpr std::wstring_view kBefore = L" \t\n\r\v\f([{=,;:+-*/|^<>&!~"
                                                 L"\u00A0\u2009\u202F"              // no-break, thin spaces
                                                 L"\u00B1\u00D7\u00F7\u2212"        // ± × ÷ −
                                                 L"\u2248\u2260\u2264\u2265";      // ≈ ≠ ≤ ≥
    return kBefore.find(c) != std::wstring_view::npos;
}

// Whether a whole number that is zero starts at text[at], in a form printf
// gives ("0", "0.000", "0.0e+00").
bool IsZeroAt(const std::string& text, size_t at)
{
    size_t end = at;
    bool digits = false;
    for (; end < text.size() && (IsDigit(text[end]) || text[end] == '.'); ++end) {
        if (text[end] != '0' && text[end] != '.')
            return false;
        digits = digits || IsDigit(text[end]);
    }
    if (!digits)
        return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t firstDigit = exponent;
        while (exponent < text.size() && IsDigit(text[exponent]))
            ++exponent;
        if (exponent == firstDigit)
            return false;
        end = exponent;
    }
    return end == text.size() || !JoinsWord(text[end]);
}

} // namespace

std::string CKCFormat::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return out;
}

std::wstring CKCFormat::FormatW(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return CKUtf8::Decode(out);
}

std::wstring CKCFormat::FormatShownW(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string out = FormatV(format, args);
    va_end(args);
    return CKUtf8::Decode(DropNegativeZeros(std::move(out)));
}

std::string CKCFormat::DropNegativeZeros(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const bool sign = text[i] == '-' && (i == 0 || SignMayFollow(CharacterBefore(text, i)));
        if (!(sign && IsZeroAt(text, i + 1)))
            out += text[i];
    }
    return out;
}

bool CKCFormat::ParseDouble(const char* text, double& value, size_t& consumed)
{
    char* end = nullptr;
    const double parsed = strtod_l(text, &end, CLocale());
    if (end == text)
        return false;
    value = parsed;
    consumed = static_cast<size_t>(end - text);
    return true;
}

bool CKCFormat::ParseInt(const char* text, int& value, size_t& consumed)
{
    // from_chars takes a '-' but no '+'; a '+' must be followed by a digit.
    const char* start = text[0] == '+' ? text + 1 : text;
    if (start != text && (start[0] < '0' || start[0] > '9'))
        return false;
    int parsed = 0;
    const auto [end, error] = std::from_chars(start, start + std::char_traits<char>::length(start), parsed);
    if (error != std::errc())
        return false;
    value = parsed;
    consumed = static_cast<size_t>(end - text);
    return true;
}
