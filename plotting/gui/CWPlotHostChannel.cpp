/*
 * Turns each IPlotView call into a closure posted through a CWQtGuiDispatcher built on the host,
 * so the host's matching method runs later when the dispatcher delivers it, not inside the caller.
 * Frames go to the shared mailbox first, and a repaint is posted only when the mailbox accepts
 * them as described below.
 */
#include "plotting/gui/CWPlotHostChannel.h"

#include "core/gui/CWQtGuiDispatcher.h"
#include "plotting/gui/CWPlotHost.h"

CWPlotHostChannel::CWPlotHostChannel(CWPlotHost* host, std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox)
    : host(host)
    , mailbox(std::move(mailbox))
    , gui(std::make_unique<CWQtGuiDispatcher>(host))
{
}

// Defined here rather than in the header because CWQtGuiDispatcher is only forward-declared there,
// and the unique_ptr needs the complete type to destroy it.
CWPlotHostChannel::~CWPlotHostChannel() = default;

void CWPlotHostChannel::PublishFrame(CWPlotFrame frame)
{
    // Only a Put that returns true posts OnFrameReady; otherwise no closure is queued for this
    // frame.
    if (mailbox->Put(std::move(frame)))
        gui->Post([host = host] { host->OnFrameReady(); });
}

void CWPlotHostChannel::SetVisible(bool visible)
{
    // Each argument is captured by value, so the closure keeps its own copy after this call
    // returns.
    gui->Post([host = host, visible] { host->ApplyVisible(visible); });
}

void CWPlotHostChannel::SetGeometry(const CWWindowPlacement::Placement& placement)
{
    gui->Post([host = host, placement] { host->ApplyGeometry(placement); });
}

void CWPlotHostChannel::SetBounds(const CKRect& bounds)
{
    gui->Post([host = host, bounds] { host->ApplyBounds(bounds); });
}

void CWPlotHostChannel::SetToolbarShown(bool shown)
{
    gui->Post([host = host, shown] { host->ApplyToolbarShown(shown); });
}

void CWPlotHostChannel::Raise()
{
    gui->Post([host = host] { host->raise(); });
}

void CWPlotHostChannel::OpenDialog(int dialogKind, std::any record)
{
    // The record is moved into the closure; the host then receives it as a const lvalue, because
    // the closure is not mutable.
    gui->Post([host = host, dialogKind, record = std::move(record)] { host->OpenDialog(dialogKind, record); });
}

void CWPlotHostChannel::AskFileName(int commandId, CWFileDialogRequest request)
{
    gui->Post([host = host, commandId, request = std::move(request)] { host->AskFileName(commandId, request); });
}

void CWPlotHostChannel::ShowValuePopup(const CWValuePopupState& popup)
{
    gui->Post([host = host, popup] { host->ShowValuePopup(popup); });
}

void CWPlotHostChannel::HideValuePopup()
{
    gui->Post([host = host] { host->HideValuePopup(); });
}

void CWPlotHostChannel::Print(QPicture picture, QSize size)
{
    // The picture is moved into the closure, so the posted call owns it.
    gui->Post([host = host, picture = std::move(picture), size] { host->Print(picture, size); });
}

void CWPlotHostChannel::CopyToClipboard(QPicture picture, QSize size)
{
    gui->Post([host = host, picture = std::move(picture), size] { host->CopyToClipboard(picture, size); });
}

void CWPlotHostChannel::Dispose()
{
    gui->Post([host = host] { host->Dispose(); });
}
