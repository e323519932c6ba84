#pragma once

#include <string_view>

// The forms of a board's LAN address that the driver understands: a host,
// optionally followed by ":port" (1 to 65535). The host is an IPv4 address
// in dotted form (four numbers 0 to 255) or a host name (labels of letters,
// digits and hyphens joined by dots, not all of them numbers). A failed
// connection uses this to tell an address that cannot be meant from one that
// was not found.
class CKInstrIIOAddress
{
public:
    static bool IsUnderstood(std::string_view address);
    // The address without the white space (blanks, tabs, line ends, no-break
    // spaces) typed or pasted before and after it, which is no part of it.
    static std::wstring_view Trimmed(std::wstring_view address);
};
