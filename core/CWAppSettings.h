#pragma once

#include <string>

// Names the settings files of this edition in the user's folder
// (CWAppDirectories) and forwards to the shared settings object.
class CWAppSettings
{
public:
    // The edition whose file names are used; set by Initialize.
    static inline int appType = 0;

    // Sets the edition and names the default settings file.
    static void Initialize();
    // Names the settings file recalled at start-up.
    static void SetFileNameToStartupSettings();
    static void SetFileName(const std::string& path);
    static void ResetContents();
};
