#pragma once

#include <cstdint>
#include <string_view>

#include "core/CKDateTime.h"

// Locale-independent number and keyword parsing for the text headers and text
// data of the IQ file formats. The readers work as the C conversions "%f",
// "%lf" and "%d" do (leading blanks skipped, trailing text ignored), without
// their locale dependence and without undefined behaviour on overflow.
class CKTextScan
{
public:
    // Blank characters that a conversion skips; with commaIsBlank a comma is
    // one too (the formats that separate values by commas).
    static bool IsBlank(char c, bool commaIsBlank = false)
    {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || (commaIsBlank && c == ',');
    }

    // Each reads one number at pos after skipping blanks; on success pos moves
    // past the number. Values beyond the type's range read as +-infinity or 0,
    // as the C conversions give them.
    static bool ReadFloat(std::string_view text, size_t& pos, float& value, bool commaIsBlank = false);
    static bool ReadDouble(std::string_view text, size_t& pos, double& value, bool commaIsBlank = false);
    // An optionally signed decimal integer; false when it does not fit.
    static bool ReadInt64(std::string_view text, size_t& pos, int64_t& value);
    static bool ReadInt32(std::string_view text, size_t& pos, int32_t& value);

    // The header keyword scan: keyword must occur in line; the number starts
    // at the first minus sign or digit after it (digitsOnly: at the first
    // digit, so a minus sign is skipped). False when none is found or it does
    // not parse.
    static bool KeywordDouble(std::string_view line, std::string_view keyword, double& value, bool digitsOnly = false);
    static bool KeywordFloat(std::string_view line, std::string_view keyword, float& value, bool digitsOnly = false);
    static bool KeywordInt64(std::string_view line, std::string_view keyword, int64_t& value, bool digitsOnly = false);

    // A date and time written year-month-day<daySeparator>hour:minute:second
    // after keyword (from the first digit after it). Each field is at most 63
    // characters; the seconds must be finite. False, dt unchanged, when
    // anything is missing or does not parse.
    static bool ParseDateTime(std::string_view line, std::string_view keyword, char daySeparator, CKDateTime& dt);

private:
    static size_t NumberStart(std::string_view line, std::string_view keyword, bool digitsOnly);
};
