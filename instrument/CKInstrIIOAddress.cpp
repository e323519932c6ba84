/*
 * Checks whether a typed LAN address has a form the driver can use, without any lookup.
 * IsUnderstood splits at the first colon, checks the text after it as a port, and checks the text
 * before it as a dotted IPv4 address or a host name. The checks share EachPart, which walks
 * dot-separated parts and stops at the first one refused. Trimmed works on the wide form.
 */
#include "instrument/CKInstrIIOAddress.h"

#include <algorithm>
#include <cctype>

namespace {

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

bool AllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// A decimal number of at most `maxDigits` digits, within 0..max.
bool IsNumberUpTo(std::string_view text, size_t maxDigits, unsigned max)
{
    if (!AllDigits(text) || text.size() > maxDigits)
        return false;
    // The digit limit bounds value, so it cannot overflow. For example, "256" is refused as
    // greater than 255, while "007" is accepted as 7.
    unsigned value = 0;
    for (char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value <= max;
}

bool IsLabel(std::string_view label)
{
    const auto allowed = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; };
    return !label.empty() && label.size() <= 63 && label.front() != '-' && label.back() != '-'
           && std::all_of(label.begin(), label.end(), allowed);
}

// Calls f for each part of text between separators; false as soon as f is.
template <typename F>
bool EachPart(std::string_view text, char separator, F f)
{
    for (;;) {
        const size_t end = text.find(separator);
        // With no separator left, end is npos and substr takes the rest, so the last part is
        // checked too. In "1..2" the empty middle part fails both callers' checks.
        if (!f(text.substr(0, end)))
            return false;
        if (end == std::string_view::npos)
            return true;
        text.remove_prefix(end + 1);
    }
}

bool IsIPv4(std::string_view host)
{
    int parts = 0;
    const bool numbers = EachPart(host, '.', [&](std::string_view part) {
        ++parts;
        return IsNumberUpTo(part, 3, 255);
    });
    // The count rejects "1.2.3" and "1.2.3.4.5" even though each of their parts is a valid number.
    return numbers && parts == 4;
}

bool IsHostName(std::string_view host)
{
    // Text of numbers and dots only is a dotted address, which IsIPv4 judges.
    const bool numeric = std::all_of(host.begin(), host.end(), [](char c) { return IsDigit(c) || c == '.'; });
    return !host.empty() && host.size() <= 253 && !numeric && EachPart(host, '.', IsLabel);
}

bool IsPort(std::string_view port)
{
    // Any run of zeros, such as "000", is port 0 and is refused. Other leading zeros pass, so
    // "080" is port 80.
    return IsNumberUpTo(port, 5, 65535) && port.find_first_not_of('0') != std::string_view::npos;
}

} // namespace

bool CKInstrIIOAddress::IsUnderstood(std::string_view address)
{
    const size_t colon = address.find(':');
    const std::string_view host = address.substr(0, colon);
    // Only the first colon splits. A second colon lands in the port text and fails IsPort, and
    // "host:" fails because its port is empty.
    if (colon != std::string_view::npos && !IsPort(address.substr(colon + 1)))
        return false;
    return IsIPv4(host) || IsHostName(host);
}

std::wstring_view CKInstrIIOAddress::Trimmed(std::wstring_view address)
{
    constexpr std::wstring_view blanks = L" \t\r\n\v\f\u00A0";
    const size_t first = address.find_first_not_of(blanks);
    if (first == std::wstring_view::npos)
        return {};
    return address.substr(first, address.find_last_not_of(blanks) - first + 1);
}
