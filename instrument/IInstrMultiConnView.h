#pragma once

#include <cstdint>
#include <optional>

// What the connection dialog shows when it opens: an entry of each list and
// the address (packed first number highest). An entry of -1, or no address,
// leaves what the control showed.
struct CKInstrMultiConnForm {
    int modelEntry = -1;
    int connectionEntry = -1;
    std::optional<uint32_t> address;

    bool operator==(const CKInstrMultiConnForm& other) const = default;
};

// The connection dialog's window as its owner drives it. The owner calls it
// from its own thread; implementations hand each call to the GUI thread and
// return at once, never waiting for it.
class IInstrMultiConnView
{
public:
    virtual ~IInstrMultiConnView() = default;
    // Fills the controls from the form (when it has a value), centres the
    // dialog on its owner window and shows it.
    virtual void ShowForm(const CKInstrMultiConnForm& form) = 0;
    // Brings the main window to the front and hides the dialog.
    virtual void HideDialog() = 0;
    // Lets the user work with the dialog again after an Apply that failed.
    virtual void EnableDialog() = 0;
};
