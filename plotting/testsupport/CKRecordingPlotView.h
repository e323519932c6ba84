#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "plotting/IPlotView.h"

// A plot view for tests of plot owners without widgets: it records every call
// the owner makes, from any thread, and lets the test wait for one.
class CKRecordingPlotView : public IPlotView
{
public:
    struct Call {
        std::string name;  // "SetVisible", "OpenDialog", "AskFileName", ...
        bool flag = false;  // also whether a placement is of the rectangle asked for
        CKRect rect;
        int id = 0;  // also the number of a placement
        std::any record;
        CWFileDialogRequest request;
        CWValuePopupState popup;
        QPicture picture;
        QSize size;
    };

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

    // The last frame published (a default frame before any), and how many.
    CWPlotFrame LastFrame() const;
    int FrameCount() const;
    std::vector<Call> Calls() const;
    // The last call of that name, if any.
    std::optional<Call> LastCall(const std::string& name) const;
    void ClearCalls();
    // Waits until the condition on this view holds (false after the limit).
    bool WaitFor(const std::function<bool(const CKRecordingPlotView&)>& condition,
        std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

private:
    void Record(Call call);

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    CWPlotFrame lastFrame;
    int frames = 0;
    std::vector<Call> calls;
};
