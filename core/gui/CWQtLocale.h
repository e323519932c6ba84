#pragma once

// Qt sets the C library's locale from the environment when the application
// object is created. Settings files, text IQ files and exports are written
// with '.' decimals whatever the user's locale, so the numeric category goes
// back to "C" right after the application object exists, before any worker
// thread starts.
class CWQtLocale
{
public:
    static void UseCNumericLocale();
};
