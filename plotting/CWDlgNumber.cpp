/*
 * Reads dialog fields as numbers. ReadDouble skips leading white space and then parses, ReadFloat
 * narrows its result, and the finite variants refuse results that are not finite. Integers go to
 * CKDlgInteger.
 */
#include "plotting/CWDlgNumber.h"

#include <cctype>
#include <cmath>

#include "core/CKCFormat.h"
#include "core/CKDlgInteger.h"

namespace {

const char* SkipSpace(const std::string& text)
{
    // The returned pointer points into the buffer of text, so it is used only while text lives.
    const char* p = text.c_str();
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        p++;
    return p;
}

} // namespace

std::optional<double> CWDlgNumber::ReadDouble(const std::string& text)
{
    double value = 0.0;
    size_t consumed = 0;
    if (!CKCFormat::ParseDouble(SkipSpace(text), value, consumed))
        return std::nullopt;
    return value;
}

std::optional<float> CWDlgNumber::ReadFloat(const std::string& text)
{
    const std::optional<double> value = ReadDouble(text);
    if (!value)
        return std::nullopt;
    return static_cast<float>(*value);
}

std::optional<int> CWDlgNumber::ReadInt(const std::string& text)
{
    return CKDlgInteger::Read(text);
}

std::optional<double> CWDlgNumber::ReadFiniteDouble(const std::string& text)
{
    const std::optional<double> value = ReadDouble(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}

std::optional<float> CWDlgNumber::ReadFiniteFloat(const std::string& text)
{
    // The check is made on the float, after narrowing.
    const std::optional<float> value = ReadFloat(text);
    if (!value || !std::isfinite(*value))
        return std::nullopt;
    return value;
}
