#pragma once

#include <optional>
#include <string>

#include "core/CKError.h"

// Which failures of a plot window's computation reach the user. A setting the
// computation refuses fails again with every block; once its error has been
// shown, repeats of it (the same message and call stack) are dropped until
// the cause can have changed: the window's settings changed or a new run
// began (Rearm), or a different error came.
class CWRefusalGate
{
public:
    // True when the error is to be shown: the first since Rearm, or one that
    // differs from the last shown.
    bool Pass(const CKError& error);
    // The next error is shown, whatever it is.
    void Rearm();

private:
    struct Cause {
        std::wstring message;
        std::string callStack;
        bool operator==(const Cause&) const = default;
    };
    std::optional<Cause> lastShown;
};
