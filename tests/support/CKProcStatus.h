#pragma once

#include <fstream>
#include <string>

// A memory figure of this process from /proc/self/status ("VmSize",
// "VmHWM" ...), in bytes; -1 when the field is missing.
inline long ProcStatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1)) * 1024;
    }
    return -1;
}
