#pragma once

#include <array>
#include <memory>
#include <optional>

#include "app/CWRovanPlotKinds.h"

struct CWRovanThreadRegistry;

// The Active Windows dialog's controls: the number-of-plots entry (0 for one
// set) and one box per plot kind (indexed by CWRovanPlotKind).
struct CKRovanActivePlotsForm {
    int setsEntry = 0;
    std::array<bool, kRovanNumPlotKinds> kinds {};

    bool operator==(const CKRovanActivePlotsForm& other) const = default;
};

// The Active Windows dialog's window as its owner drives it; calls return at once.
class IRovanActivePlotsView
{
public:
    virtual ~IRovanActivePlotsView() = default;
    // Fills the controls (when there is a form), centres the dialog on the
    // main window and shows it.
    virtual void ShowForm(const std::optional<CKRovanActivePlotsForm>& form) = 0;
    // Brings the main window to the front and hides the dialog.
    virtual void HideDialog() = 0;
    // Lets the user work with the dialog again after an Apply that failed.
    virtual void EnableDialog() = 0;
};

// The Active Windows dialog's logic, on the user-interface manager thread:
// which plot windows of which plot sets are visible. Its window posts the
// user's Apply to this thread.
class CWRovanActivePlotsDlg
{
public:
    struct ApplyValues {
        CKRovanActivePlotsForm form;
        bool autoArrange = true;
    };

    CWRovanActivePlotsDlg(const CWRovanThreadRegistry& registry, int numPlotSets);

    void SetView(std::shared_ptr<IRovanActivePlotsView> newView) { view = std::move(newView); }

    // The dialog is being shown: asks every plot thread whether its window is
    // visible (set by set: IQ, spectrum, persistence, spectrogram, find
    // signal), ticks each kind visible in some set and selects the highest set
    // with a visible window (the first entry when none is).
    void OnShowWindow();
    // Sets every window of the sets up to the selected one visible when its
    // kind is ticked, and every window of the sets above it invisible (same
    // order); then hides the dialog and, with automatic arrangement, waits
    // 300 ms and asks the main window to arrange the windows. After an error
    // the dialog stays open and what was set stays set.
    void OnApplyButton(const ApplyValues& values);

    int numPlotSets;

private:
    const CWRovanThreadRegistry& registry;
    std::shared_ptr<IRovanActivePlotsView> view;
};
