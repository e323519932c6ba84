#pragma once

#include <functional>

class CWUIThread;

// The error handling the user-interface manager's windows share.
class CWRovanUIMgrErrors
{
public:
    // Runs step; an error gets trace and is shown. True when step succeeded.
    static bool Show(const char* trace, const std::function<void()>& step);
    // The thread, or "Null pointer to input data." when there is none.
    static CWUIThread& Existing(CWUIThread* thread);
};
