#pragma once

#include <memory>

#include "core/CKFrameMailbox.h"
#include "plotting/IPlotView.h"

class CWPlotHost;
class CWQtGuiDispatcher;

// The owner's end of a plot view: each call becomes a queued call to the host
// on the GUI thread (dropped once the host is gone), and frames go through the
// latest-wins mailbox with at most one repaint pending. Nothing here waits.
// Created by the host on the GUI thread; used from the plot thread.
class CWPlotHostChannel : public IPlotView
{
public:
    CWPlotHostChannel(CWPlotHost* host, std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox);
    ~CWPlotHostChannel() override;

    void PublishFrame(CWPlotFrame frame) override;
    void SetVisible(bool visible) override;
    void SetGeometry(const CWWindowPlacement::Placement& placement) override;
    void SetBounds(const CKRect& bounds) override;
    void SetToolbarShown(bool shown) override;
    void Raise() override;
    void OpenDialog(int dialogKind, std::any record) override;
    void AskFileName(int commandId, CWFileDialogRequest request) override;
    void ShowValuePopup(const CWValuePopupState& popup) override;
    void HideValuePopup() override;
    void Print(QPicture picture, QSize size) override;
    void CopyToClipboard(QPicture picture, QSize size) override;
    void Dispose() override;

private:
    CWPlotHost* host;  // dereferenced on the GUI thread only, while it lives
    std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox;
    std::unique_ptr<CWQtGuiDispatcher> gui;
};
