#pragma once

#include <vector>

#include "app/CKDlgPageState.h"

// What a sheet's window asks of its owner, on the owner's thread.
class ISheetOwner
{
public:
    virtual ~ISheetOwner() = default;
    // The OK button with what every page's controls hold, in tab order.
    virtual void OnOKButton(std::vector<CKDlgPageState> pages) = 0;
};
