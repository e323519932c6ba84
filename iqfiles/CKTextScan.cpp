#include "iqfiles/CKTextScan.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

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

// Appends a run of decimal digits to mantissa (mantissa * 10^n + the run) and
// returns the end of the run. mantissa wraps around past 19 digits: callers
// check the count.
inline const char* ReadDigits(const char* p, const char* last, uint64_t& mantissa)
{
    uint64_t m = mantissa;
    for (; p < last && IsDigit(*p); ++p)
        m = m * 10 + static_cast<uint64_t>(*p - '0');
    mantissa = m;
    return p;
}

// The fast path for the plain decimal numbers that text IQ files are made of:
// [-]digits[.digits][(e|E)[+|-]digits]. The value is computed with one exact
// power of ten and one correctly rounded multiplication or division (the
// mantissa is at most 2^53 and the power at most 10^22, both exact in double),
// so it is the correctly rounded value that from_chars also gives. Returns
// nullptr for anything else (infinities, NaN, long mantissas, large exponents,
// an 'e' without digits) so that the caller falls back to from_chars.
template <class T> const char* ParsePlainDecimal(const char* first, const char* last, T& value)
{
    static constexpr double powersOfTen[] = { 1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };
    constexpr int maxPower = 22;
    constexpr int maxExponentDigits = 4;
    constexpr int maxDigits = 19; // at most 19 digits fit in 64 bits
    constexpr uint64_t maxExactMantissa = uint64_t(1) << 53;

    const char* p = first;
    const bool negative = p < last && *p == '-';
    p += negative;
    uint64_t mantissa = 0;
    const char* integer = p;
    p = ReadDigits(p, last, mantissa);
    int digits = static_cast<int>(p - integer);
    int exponent = 0;
    if (p < last && *p == '.') {
        const char* fraction = ++p;
        p = ReadDigits(p, last, mantissa);
        exponent = -static_cast<int>(p - fraction);
        digits -= exponent;
    }
    if (digits == 0 || digits > maxDigits)
        return nullptr;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        const bool negativeExponent = q < last && *q == '-';
        q += q < last && (*q == '-' || *q == '+');
        const char* exponentDigits = q;
        int stated = 0;
        for (; q < last && IsDigit(*q); ++q) {
            if (q - exponentDigits == maxExponentDigits)
                return nullptr;
            stated = stated * 10 + (*q - '0');
        }
        if (q == exponentDigits)
            return nullptr;
        exponent += negativeExponent ? -stated : stated;
        p = q;
    }
    if (mantissa > maxExactMantissa || exponent < -maxPower || exponent > maxPower)
        return nullptr;
    const double exact = static_cast<double>(mantissa);
    const double magnitude = exponent < 0 ? exact / powersOfTen[-exponent] : exact * powersOfTen[exponent];
    if constexpr (std::is_same_v<T, float>) {
        // Rounding the double to float is a second rounding. It agrees with
        // rounding the decimal directly unless the double landed exactly on a
        // tie between two floats (its 29 bits below float precision are 1
        // followed by zeros): leave those to from_chars. Within the range
        // above the result is always a normal float.
        constexpr uint64_t belowFloat = (uint64_t(1) << 29) - 1;
        constexpr uint64_t tie = uint64_t(1) << 28;
        if ((std::bit_cast<uint64_t>(magnitude) & belowFloat) == tie)
            return nullptr;
    }
    // The sign goes on without a branch: IQ data are negative half the time,
    // too often for a branch to be predicted.
    const uint64_t sign = static_cast<uint64_t>(negative) << 63;
    value = static_cast<T>(std::bit_cast<double>(std::bit_cast<uint64_t>(magnitude) | sign));
    return p;
}

template <class T> bool ReadReal(std::string_view text, size_t& pos, T& value, bool commaIsBlank)
{
    const size_t start = SkipToNumber(text, pos, commaIsBlank);
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (const char* end = ParsePlainDecimal(first, last, value)) {
        pos = static_cast<size_t>(end - text.data());
        return true;
    }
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
