#pragma once

#include <cmath>

// How a window takes back the values of an accepted settings dialog: each
// helper stores the dialog's value when it counts as a change and says so.
class CWDialogChange
{
public:
    CWDialogChange() = delete;

    // A value that moved by more than the tolerance (or was not a number).
    template <class T>
    static bool TakeIfMoved(T& value, T wanted, double tolerance)
    {
        if (!(std::fabs(static_cast<double>(wanted) - static_cast<double>(value)) > tolerance)
            && !std::isnan(static_cast<double>(value)))
            return false;
        value = wanted;
        return true;
    }

    template <class T>
    static bool TakeIfDifferent(T& value, T wanted)
    {
        if (value == wanted)
            return false;
        value = wanted;
        return true;
    }
};
