/*
 * Implements the plot view interface by recording calls in a list guarded by one mutex, so a test
 * can drive a plot owner without widgets and inspect what it asked for. Each interface method
 * except PublishFrame fills only the Call fields its arguments map to and hands the Call to
 * Record. PublishFrame keeps just the latest frame and a count. Both paths wake the condition
 * variable that WaitFor sleeps on.
 */
#include "plotting/testsupport/CKRecordingPlotView.h"

// Appends under the lock and notifies only after releasing it, so a woken WaitFor can take the
// mutex at once.
void CKRecordingPlotView::Record(Call call)
{
    {
        std::lock_guard guard(mutex);
        calls.push_back(std::move(call));
    }
    changed.notify_all();
}

void CKRecordingPlotView::PublishFrame(CWPlotFrame frame)
{
    {
        std::lock_guard guard(mutex);
        lastFrame = std::move(frame);
        // Frames never enter the call list, so ClearCalls leaves this count and the last frame as
        // they were.
        ++frames;
    }
    changed.notify_all();
}

void CKRecordingPlotView::SetVisible(bool visible)
{
    Call call;
    call.name = "SetVisible";
    call.flag = visible;
    Record(std::move(call));
}

void CKRecordingPlotView::SetGeometry(const CWWindowPlacement::Placement& placement)
{
    Call call;
    call.name = "SetGeometry";
    call.rect = placement.rect;
    call.id = static_cast<int>(placement.number);
    call.flag = placement.asked;
    Record(std::move(call));
}

void CKRecordingPlotView::SetBounds(const CKRect& bounds)
{
    Call call;
    call.name = "SetBounds";
    call.rect = bounds;
    Record(std::move(call));
}

void CKRecordingPlotView::SetToolbarShown(bool shown)
{
    Call call;
    call.name = "SetToolbarShown";
    call.flag = shown;
    Record(std::move(call));
}

void CKRecordingPlotView::Raise()
{
    Call call;
    call.name = "Raise";
    Record(std::move(call));
}

void CKRecordingPlotView::OpenDialog(int dialogKind, std::any record)
{
    Call call;
    call.name = "OpenDialog";
    call.id = dialogKind;
    call.record = std::move(record);
    Record(std::move(call));
}

void CKRecordingPlotView::AskFileName(int commandId, CWFileDialogRequest request)
{
    Call call;
    call.name = "AskFileName";
    call.id = commandId;
    call.request = std::move(request);
    Record(std::move(call));
}

void CKRecordingPlotView::ShowValuePopup(const CWValuePopupState& popup)
{
    Call call;
    call.name = "ShowValuePopup";
    call.popup = popup;
    Record(std::move(call));
}

void CKRecordingPlotView::HideValuePopup()
{
    Call call;
    call.name = "HideValuePopup";
    Record(std::move(call));
}

void CKRecordingPlotView::Print(QPicture picture, QSize size)
{
    Call call;
    call.name = "Print";
    call.picture = std::move(picture);
    call.size = size;
    Record(std::move(call));
}

void CKRecordingPlotView::CopyToClipboard(QPicture picture, QSize size)
{
    Call call;
    call.name = "CopyToClipboard";
    call.picture = std::move(picture);
    call.size = size;
    Record(std::move(call));
}

void CKRecordingPlotView::Dispose()
{
    Call call;
    call.name = "Dispose";
    Record(std::move(call));
}

CWPlotFrame CKRecordingPlotView::LastFrame() const
{
    std::lock_guard guard(mutex);
    return lastFrame;
}

int CKRecordingPlotView::FrameCount() const
{
    std::lock_guard guard(mutex);
    return frames;
}

std::vector<CKRecordingPlotView::Call> CKRecordingPlotView::Calls() const
{
    std::lock_guard guard(mutex);
    // Returns a copy, so the test can iterate it while other threads keep recording.
    return calls;
}

std::optional<CKRecordingPlotView::Call> CKRecordingPlotView::LastCall(const std::string& name) const
{
    std::lock_guard guard(mutex);
    // Searches from the newest entry, so with two SetVisible calls recorded the later one is
    // returned.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (call->name == name)
            return *call;
    }
    return std::nullopt;
}

void CKRecordingPlotView::ClearCalls()
{
    std::lock_guard guard(mutex);
    calls.clear();
}

bool CKRecordingPlotView::WaitFor(
    const std::function<bool(const CKRecordingPlotView&)>& condition, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex);
    // wait_for checks the predicate before sleeping and after every wake-up. The lock is released
    // around the condition because a condition may call accessors such as LastCall, which lock
    // this same non-recursive mutex and would otherwise deadlock. The result is the predicate's
    // last value, which is false on timeout while it still fails.
    return changed.wait_for(lock, limit, [&] {
        lock.unlock();
        const bool holds = condition(*this);
        lock.lock();
        return holds;
    });
}
