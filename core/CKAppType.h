#pragma once

#include <string>

// The edition code of this program; no other is ever selected.
constexpr int APP_TYPE_VELCOR_HALVERY = 66;

// The edition identity: code, display name and version text, set once at
// start-up (before any worker thread exists) and only read afterwards.
class CKAppType
{
public:
    static inline int appType = 0;
    static inline std::wstring appName;    // at most 63 characters
    static inline std::wstring appVersion; // the first three parts of the file version

    // Sets the edition, its display name and the program's version.
    static void Initialize();

    // The display name and the executable name of an edition; any other code
    // raises "Unknown application type.".
    static std::wstring MakeAppNameString(int appType);
    static std::wstring MakeAppFileNameString(int appType);

    // The version shown to the user: a file version "a.b.c.d" cut before its
    // third dot ("1.2.3.4" gives "1.2.3"; "7.0" stays whole), at most 63
    // characters. An empty text raises "Error querying file version.".
    static std::wstring MakeVersionString(const char* fileVersion);
};
