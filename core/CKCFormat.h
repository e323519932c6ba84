#pragma once

#include <string>

// printf-style formatting and strtod-style parsing that always use the "C"
// locale ('.' as the decimal point), whatever locale the process runs under.
// Settings files, text IQ files, exports and dialog texts depend on it.
class CKCFormat
{
public:
    // Formats like snprintf into a std::string (narrow, UTF-8).
    [[gnu::format(printf, 1, 2)]] static std::string Format(const char* format, ...);

    // Formats narrow text, then widens it (UTF-8 decoded). Use "%s" with UTF-8
    // arguments; never the wide "%ls"/"%S" conversions.
    [[gnu::format(printf, 1, 2)]] static std::wstring FormatW(const char* format, ...);

    // Formats like FormatW for display: a number that prints as zero shows
    // no minus sign ("%.1f" of -0.04 gives "0.0", not "-0.0").
    [[gnu::format(printf, 1, 2)]] static std::wstring FormatShownW(const char* format, ...);
    // Removes the minus sign of every number in text whose digits are all
    // zeros ("-0", "-0.00", "-0.000e+00"). A minus counts as a sign only at
    // the start of text or after a space, an opening bracket, '=', ',', ';',
    // ':' or an operator (characters judged as UTF-8), so hyphens ("10-0",
    // "x-0", after a letter of any script), differences ("f(x)-0.0") and
    // exponents ("1e-0") stay.
    static std::string DropNegativeZeros(std::string text);

    // strtod under the "C" locale: parses the longest leading number of text,
    // stores it and the number of characters consumed; false when no number starts there.
    static bool ParseDouble(const char* text, double& value, size_t& consumed);

    // A decimal integer at the start of text: an optional sign and at least one
    // digit, no leading white space. Stores it and the number of characters
    // consumed; false when no integer starts there or it does not fit an int.
    static bool ParseInt(const char* text, int& value, size_t& consumed);
};
