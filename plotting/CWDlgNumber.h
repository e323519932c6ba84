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
    static std::optional<int> ReadInt(const std::string& text);
};
