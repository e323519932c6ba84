#pragma once

#include <optional>
#include <string>

// The per-user folder of this program, where its settings files live:
// "<config home>/Velcor Systems/Velcor Halvery/", the config home being
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config. Set once at
// start-up, before any worker thread exists, and only read afterwards.
class CWAppDirectories
{
public:
    // Finds and creates the folder (mode 0700; folders that already exist
    // are fine).
    static void Initialize();

    // The folder as a UTF-8 path ending in '/'.
    static const std::string& GetUserDirectory();

private:
    static inline std::optional<std::string> userDirectory;
};
