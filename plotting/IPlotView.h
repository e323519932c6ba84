#pragma once

#include <QPicture>
#include <QSize>

#include <any>

#include "core/CKRect.h"
#include "core/CWFileDialogRequest.h"
#include "plotting/CWPlotFrame.h"
#include "plotting/CWWindowPlacement.h"

// The value pop-up of the location tool: where it opens (canvas coordinates)
// and what it shows.
struct CWValuePopupState {
    int x = 0;
    int y = 0;
    double xValue = 0;
    double yValue = 0;
    int xAxisType = 0;
    int yAxisType = 0;
};

// How a plot window's owner (on its plot thread) reaches its view (on the GUI
// thread). Every call returns at once: nothing waits for the GUI. Frames are
// "latest wins"; the other calls reach the view in the order they were made.
class IPlotView
{
public:
    virtual ~IPlotView() = default;

    virtual void PublishFrame(CWPlotFrame frame) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Moves and sizes the window to the owner's placement (CWWindowPlacement):
    // the view reports where the window is with the number of the placement
    // it applied last.
    virtual void SetGeometry(const CWWindowPlacement::Placement& placement) = 0;
    virtual void SetBounds(const CKRect& bounds) = 0;
    virtual void SetToolbarShown(bool shown) = 0;
    virtual void Raise() = 0;
    // Opens the dialog of that kind, filled from record; its result comes back
    // as a DialogResult input.
    virtual void OpenDialog(int dialogKind, std::any record) = 0;
    // Asks for a file name; an accepted answer comes back as the command with
    // the name and filter.
    virtual void AskFileName(int commandId, CWFileDialogRequest request) = 0;
    virtual void ShowValuePopup(const CWValuePopupState& popup) = 0;
    virtual void HideValuePopup() = 0;
    // A recorded drawing of size (the plot's pixels) to print, or to copy to
    // the clipboard.
    virtual void Print(QPicture picture, QSize size) = 0;
    virtual void CopyToClipboard(QPicture picture, QSize size) = 0;
    // The owner is gone: the view hides and goes.
    virtual void Dispose() = 0;
};
