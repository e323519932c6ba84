#pragma once

#include <QMdiSubWindow>
#include <QPicture>
#include <QPointer>

#include <any>
#include <memory>

#include "core/CKFrameMailbox.h"
#include "core/CKRect.h"
#include "core/CWFileDialogRequest.h"
#include "plotting/CWPlotFrame.h"
#include "plotting/CWPlotInput.h"
#include "plotting/CWWindowPlacement.h"
#include "plotting/IPlotView.h"

class CWPlotCanvas;
class CWPlotInbox;
class CWPlot2DValueWndw;
class QMainWindow;
class QMimeData;
class QPrinter;
class QToolBar;

// The view of a plot window, one class for every plot kind: a sub-window of
// the main window's MDI area (caption, sizing frame, maximise box; the close
// box hides it) holding a frame with the canvas and a dockable toolbar. It
// shows what its owner publishes, goes where its owner places it, keeps the
// user's moves and sizes inside the bounds rectangle, runs the window's
// dialogs, the printer and the clipboard, and sends the user's input to the
// owner through its inbox. It never waits for the owner.
//
// Maximised, it fills the MDI area whatever the area's size: the area sizes
// it, not the bounds, and its owner goes on keeping (and placing) its normal
// geometry, where it goes when restored. The owner's placement of the
// rectangle asked for brings it back to normal there.
//
// The application creates it (hidden) on the GUI thread, hands its Channel()
// to the owner and gives it the plot thread's inbox.
class CWPlotHost : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CWPlotHost(const QString& title, const QIcon& icon = QIcon(), QWidget* parent = nullptr);
    ~CWPlotHost() override;

    // The owner's way to this view; its calls may come from any thread.
    std::shared_ptr<IPlotView> Channel();
    // Where the user's input goes (null: dropped).
    void SetInbox(std::shared_ptr<CWPlotInbox> inbox);
    // The rectangles the owner gives are in the main window's client area,
    // which lies offset from the MDI area by this much.
    void SetClientOffset(QPoint offset);

    // ---- what the owner asks (GUI thread) ----
    void OnFrameReady();
    void ApplyVisible(bool visible);
    // The owner's placement: the window goes to its rectangle as it is (the
    // owner has kept it inside the bounds it sent before). A maximised window
    // stays maximised and keeps the rectangle as its normal geometry, unless
    // it is the rectangle asked for: then it is restored there.
    void ApplyGeometry(const CWWindowPlacement::Placement& placement);
    void ApplyBounds(const CKRect& bounds);
    void ApplyToolbarShown(bool shown);
    void OpenDialog(int dialogKind, const std::any& record);
    void AskFileName(int commandId, const CWFileDialogRequest& request);
    void ShowValuePopup(const CWValuePopupState& popup);
    void HideValuePopup();
    void Print(const QPicture& picture, QSize size);
    void CopyToClipboard(const QPicture& picture, QSize size);
    void Dispose();

    // ---- the pieces, for tests and for the window kinds ----
    CWPlotCanvas* Canvas() const { return canvas; }
    QToolBar* ToolBar() const { return toolbar; }
    CWPlot2DValueWndw* ValuePopup() const { return valuePopup; }
    QMainWindow* Frame() const { return frame; }

    // The geometry a move or resize may take inside bounds (empty bounds: any).
    static QRect ClampToBounds(const QRect& geometry, const QRect& bounds);
    // Replays a plot recorded at size onto a printer, scaled to 5 inches on
    // its larger side and centred on the page (the isotropic mapping).
    static void PrintOnPrinter(QPrinter& printer, const QPicture& picture, QSize size);
    // The same onto any device, with page the printable area in its pixels.
    static void ReplayOnPage(QPaintDevice& device, const QRect& page, const QPicture& picture, QSize size);
    // Replays a recording in the device's pixels: QPicture would otherwise
    // scale it by the device's resolution.
    static void DrawPicture(QPainter& painter, const QPicture& picture);
    // The clipboard's content for a plot: the drawing as SVG and as a bitmap.
    static QMimeData* ClipboardData(const QPicture& picture, QSize size);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Send(CWPlotInput input);
    void BuildToolbar(int toolbarId);
    void ApplyUiState();
    void ReportCanvas();
    void OnGeometryChanged();
    void KeepInBounds();
    CKRect ToClient(const QRect& geometry) const;

    std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox;
    std::shared_ptr<IPlotView> channel;
    std::shared_ptr<CWPlotInbox> inbox;
    QMainWindow* frame;
    CWPlotCanvas* canvas;
    QToolBar* toolbar;
    CWPlot2DValueWndw* valuePopup;
    int toolbarId = 0;
    QRect bounds;
    QPoint clientOffset;
    // The owner's last placement, in the MDI area, and its number.
    QRect placed;
    unsigned placement = 0;
    // Where the window is when not maximised, in the MDI area: where it was
    // last placed or moved to.
    QRect normal;
    bool clamping = false;
    bool restoring = false;
};
