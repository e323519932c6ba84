#pragma once

#include <optional>
#include <string>

// The leading number of a dialog field as C's "%lf", "%f" and "%d" read it:
// white space skipped, then the longest number; nothing when none starts
// there (locale-independent).
class CWDlgNumber
{
public:
    CWDlgNumber() = delete;

    static std::optional<double> ReadDouble(const std::string& text);
    static std::optional<float> ReadFloat(const std::string& text);
    // A number beyond the range of an int is refused with a CKError naming
    // it (CKDlgInteger::Read).
    static std::optional<int> ReadInt(const std::string& text);
    // As ReadDouble and ReadFloat, but a number that is not finite ("inf",
    // "nan", "1e999", or a float beyond its range) reads as none.
    static std::optional<double> ReadFiniteDouble(const std::string& text);
    static std::optional<float> ReadFiniteFloat(const std::string& text);
};
