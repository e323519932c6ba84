#pragma once

#include "plotting/IPlotView.h"

// A plot view that keeps the latest frame, as the real view's mailbox does
// until the GUI draws it: the owner's next render then paints into an image
// of its own. Everything else the owner asks of a view is ignored.
class CKLatestFrameView : public IPlotView
{
public:
    void PublishFrame(CWPlotFrame newFrame) override { frame = std::move(newFrame); }
    void SetVisible(bool) override { }
    void SetGeometry(const CWWindowPlacement::Placement&) override { }
    void SetBounds(const CKRect&) override { }
    void SetToolbarShown(bool) override { }
    void Raise() override { }
    void OpenDialog(int, std::any) override { }
    void AskFileName(int, CWFileDialogRequest) override { }
    void ShowValuePopup(const CWValuePopupState&) override { }
    void HideValuePopup() override { }
    void Print(QPicture, QSize) override { }
    void CopyToClipboard(QPicture, QSize) override { }
    void Dispose() override { }

    CWPlotFrame frame;
};
