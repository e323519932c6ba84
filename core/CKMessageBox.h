#pragma once

#include <string>

// A plain message box with only an OK button. Fill type and text, then call
// Show. The installed error presenter (see IErrorPresenter) shows it: modally
// and on top on the GUI thread, queued from any other thread.
class CKMessageBox
{
public:
    static constexpr int kWarning = 1;
    static constexpr int kError = 2;

    // 1 warning ("Warning"), 2 error ("Error"), anything else information ("Information").
    int type = 0;
    // UTF-8; an empty text shows nothing.
    std::string text;

    void Show() const;
};
