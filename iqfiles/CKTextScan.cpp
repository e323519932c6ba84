#include "iqfiles/CKTextScan.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "core/CKCFormat.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The start of a number at pos after blanks; a '+' sign is skipped by hand
// because from_chars accepts only '-'.
size_t SkipToNumber(std::string_view text, size_t pos, bool commaIsBlank)
{
    while (pos < text.size() && CKTextScan::IsBlank(text[pos], commaIsBlank))
        ++pos;
    if (pos + 1 < text.size() && text[pos] == '+' && text[pos + 1] != '-' && text[pos + 1] != '+')
        ++pos;
    return pos;
}

template <class T> bool ReadReal(std::string_view text, size_t& pos, T& value, bool commaIsBlank)
{
    const size_t start = SkipToNumber(text, pos, commaIsBlank);
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    T parsed;
    const auto [end, ec] = std::from_chars(first, last, parsed);
    if (ec == std::errc::result_out_of_range) {
        // Overflow or underflow: take the value the C conversion gives
        // (+-infinity or a denormal/zero), parsed under the "C" locale.
        const std::string number(first, end);
        double wide = 0.0;
        size_t consumed = 0;
        if (!CKCFormat::ParseDouble(number.c_str(), wide, consumed))
            return false;
        parsed = static_cast<T>(wide);
    } else if (ec != std::errc()) {
        return false;
    }
    value = parsed;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

template <class T> bool ReadInteger(std::string_view text, size_t& pos, T& value)
{
    const size_t start = SkipToNumber(text, pos, false);
    T parsed;
    const auto [end, ec] = std::from_chars(text.data() + start, text.data() + text.size(), parsed, 10);
    if (ec != std::errc())
        return false;
    value = parsed;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

} // namespace

bool CKTextScan::ReadFloat(std::string_view text, size_t& pos, float& value, bool commaIsBlank)
{
    return ReadReal(text, pos, value, commaIsBlank);
}

bool CKTextScan::ReadDouble(std::string_view text, size_t& pos, double& value, bool commaIsBlank)
{
    return ReadReal(text, pos, value, commaIsBlank);
}

bool CKTextScan::ReadInt64(std::string_view text, size_t& pos, int64_t& value)
{
    return ReadInteger(text, pos, value);
}

bool CKTextScan::ReadInt32(std::string_view text, size_t& pos, int32_t& value)
{
    return ReadInteger(text, pos, value);
}

size_t CKTextScan::NumberStart(std::string_view line, std::string_view keyword, bool digitsOnly)
{
    const size_t found = line.find(keyword);
    if (found == std::string_view::npos)
        return std::string_view::npos;
    for (size_t i = found + keyword.size(); i < line.size(); ++i)
        if (IsDigit(line[i]) || (!digitsOnly && line[i] == '-'))
            return i;
    return std::string_view::npos;
}

bool CKTextScan::KeywordDouble(std::string_view line, std::string_view keyword, double& value, bool digitsOnly)
{
    size_t pos = NumberStart(line, keyword, digitsOnly);
    return pos != std::string_view::npos && ReadDouble(line, pos, value);
}

bool CKTextScan::KeywordFloat(std::string_view line, std::string_view keyword, float& value, bool digitsOnly)
{
    size_t pos = NumberStart(line, keyword, digitsOnly);
    return pos != std::string_view::npos && ReadFloat(line, pos, value);
}

bool CKTextScan::KeywordInt64(std::string_view line, std::string_view keyword, int64_t& value, bool digitsOnly)
{
    size_t pos = NumberStart(line, keyword, digitsOnly);
    return pos != std::string_view::npos && ReadInt64(line, pos, value);
}

bool CKTextScan::ParseDateTime(std::string_view line, std::string_view keyword, char daySeparator, CKDateTime& dt)
{
    constexpr size_t maxField = 63;
    size_t pos = NumberStart(line, keyword, true);
    if (pos == std::string_view::npos)
        return false;

    // The text from pos up to the delimiter, which is passed over.
    const auto field = [&](char delimiter, std::string_view& out) {
        const size_t end = line.find(delimiter, pos);
        if (end == std::string_view::npos || end - pos > maxField)
            return false;
        out = line.substr(pos, end - pos);
        pos = end + 1;
        return true;
    };
    const auto integer = [](std::string_view text, int32_t& out) {
        size_t at = 0;
        return CKTextScan::ReadInt32(text, at, out);
    };
    const auto skipToDigit = [&] {
        while (pos < line.size() && !IsDigit(line[pos]))
            ++pos;
        return pos < line.size();
    };

    CKDateTime parsed;
    std::string_view text;
    if (!field('-', text) || !integer(text, parsed.date.year) || !field('-', text) || !integer(text, parsed.date.month)
        || !field(daySeparator, text) || !integer(text, parsed.date.day) || !skipToDigit() || !field(':', text)
        || !integer(text, parsed.time.hour) || !field(':', text) || !integer(text, parsed.time.minute)
        || !skipToDigit())
        return false;
    const std::string_view seconds = line.substr(pos, std::min(line.size() - pos, maxField));
    size_t at = 0;
    if (!ReadDouble(seconds, at, parsed.time.second) || !std::isfinite(parsed.time.second))
        return false;
    dt = parsed;
    return true;
}
