#include "core/CKCFormat.h"

#include <charconv>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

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
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '-')
            continue;
        // The digits and point of the number the sign starts.
        bool digits = false;
        bool nonZero = false;
        for (size_t j = i + 1; j < text.size() && (isDigit(text[j]) || text[j] == '.'); ++j) {
            digits = digits || isDigit(text[j]);
            nonZero = nonZero || (isDigit(text[j]) && text[j] != '0');
        }
        if (digits && !nonZero)
            text.erase(i, 1);
    }
    return text;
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
