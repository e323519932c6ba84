#pragma once

#include <vector>

#include "app/CKDlgPageState.h"

// A property sheet's window as its owner drives it from the owner's thread.
// Implementations hand each call to the GUI thread and return at once.
class ISheetView
{
public:
    virtual ~ISheetView() = default;
    // True while the window is shown (as last set by the GUI thread).
    virtual bool IsShown() const = 0;
    // Makes the updates of each page (in tab order), clears the pages'
    // modified marks, centres the sheet on the main window when it was
    // hidden, shows it and brings it to the top.
    virtual void ShowSheet(std::vector<CKDlgPageState> updates) = 0;
    // Brings the shown sheet to the top.
    virtual void RaiseSheet() = 0;
    // Brings the main window to the front and hides the sheet.
    virtual void HideSheet() = 0;
    // Lets the user work with the sheet again after an OK that failed.
    virtual void EnableSheet() = 0;
};
