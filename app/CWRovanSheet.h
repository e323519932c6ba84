#pragma once

#include <memory>
#include <vector>

#include "app/CKDlgPageState.h"
#include "app/ISheetOwner.h"
#include "app/ISheetView.h"

// What the modeless sheets share on the thread that hosts them: their window
// (ISheetView, on the GUI thread), shown with every page refreshed or only
// raised when already shown, and hidden after an OK that went through.
class CWRovanSheet : public ISheetOwner
{
public:
    void SetView(std::shared_ptr<ISheetView> newView) { view = std::move(newView); }

    // Shows the sheet refreshed, or only brings it to the top when it is
    // already shown.
    void ShowDialog();
    // The sheet is being shown: refreshes every page and shows them.
    void OnShowWindow();
    // Every page's updates, in tab order.
    virtual std::vector<CKDlgPageState> RefreshSettings() = 0;

protected:
    // After the OK button: hides the sheet when the settings were sent, or
    // lets the user work with it again.
    void FinishOK(bool sent);

private:
    std::shared_ptr<ISheetView> view;
};
