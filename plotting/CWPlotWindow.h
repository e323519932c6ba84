#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/CKRect.h"
#include "plotting/CWOffScreenDC.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWPlotUiState.h"
#include "plotting/CWRefusalGate.h"
#include "plotting/CWWindowPlacement.h"
#include "plotting/IPlotView.h"
#include "resources/CKMenuTemplates.h"

class CKError;
class QPainter;

// The window part every plot window's owner shares. It lives on the plot
// thread and is never a widget: it keeps the window's state (visible, the
// window and bounds rectangles, the toolbar, the context menu, the back
// buffer the plot is rendered into) and talks to its view (on the GUI thread)
// only through IPlotView, whose calls never wait. Input from the view arrives
// through OnViewInput, on the plot thread.
//
// A window kind derives from it and fills in the hooks: Render (what the back
// buffer, prints and copies show), the input handlers, the menu's and
// toolbar's check states, and the dialogs' results.
class CWPlotWindow : public CWPlotInputHandler
{
public:
    // className names the window kind in the traces of its handlers' errors.
    CWPlotWindow(const char* className, int toolbarId);
    ~CWPlotWindow() override;
    CWPlotWindow(const CWPlotWindow&) = delete;
    CWPlotWindow& operator=(const CWPlotWindow&) = delete;

    // Connects the view (null: the window works without one) and takes the
    // window rectangle; the window stays hidden. Call once, on the plot thread.
    void AttachView(std::shared_ptr<IPlotView> newView, const CKRect& rect);

    // ---- the window (the owner decides; the view follows) ----
    void SetVisible(bool show);
    bool IsVisible() const { return visible; }
    // Moves and sizes the window (the main window's client coordinates),
    // kept inside the bounds.
    void SetWindowRect(const CKRect& rect);
    // Where the window is (or goes).
    const CKRect& GetWindowRect() const { return placement.Shown(); }
    // The area the window keeps inside: its left and top edges at or beyond
    // the bounds' and its size at most theirs. The window moves when the
    // bounds require it; the view keeps the user's moves inside them.
    void SetBoundsRect(const CKRect& rect);
    // Shows or hides the toolbar; the plot image grows or shrinks at once.
    void ShowToolbar(bool show);
    bool IsToolbarShown() const { return toolbarShown; }
    void Raise();

    // ---- the back buffer ----
    // Sizes the back buffer to the canvas: the client area less the toolbar
    // while it is shown (on whichever edge it docks). Then OnCanvasResized.
    void ResizeOffScreenBitmap();
    // Renders the plot into the back buffer and publishes it.
    void Repaint();
    // Publishes the current image with the current menu and tool state.
    void Publish();
    const QImage& Image() const { return offScreenDC.Image(); }

    // ---- settings the computation refuses ----
    // The cause of a refused computation can have changed (the window's
    // settings changed, a new run began): its next error is shown again.
    void RearmRefusal() { refusalGate.Rearm(); }
    // The line shown in the plot area while the computation is refused
    // (empty while it succeeds).
    const std::wstring& RefusalText() const { return refusalText; }

    // Served on the plot thread: dispatches to the handlers below. A failing
    // handler's error is shown here (its trace "Class::Handler").
    void OnViewInput(const CWPlotInput& input) override;

    // The window fields.
    bool toolbarShown = true;
    int toolbarWidth = 0;  // the canvas's left edge in the client area
    int currentTool = 0;
    CWOffScreenDC offScreenDC;

protected:
    // ---- hooks ----
    // Paints the whole plot into painter over the canvas size (widePen for
    // print), every pixel of it: a frame starts on an image that may hold
    // an older frame.
    virtual void Render(QPainter& painter, bool widePen) = 0;
    // The back buffer has a new size (width x height, at least 1 x 1).
    virtual void OnCanvasResized(int width, int height);
    // The canvas size changed: lay out and repaint.
    virtual void OnSize();
    virtual void OnMouseDown(QPoint point);
    // dragStart and dragEnd: the view's drag, dragEnd the last pointer
    // position inside the plot area (the start when the pointer never moved).
    virtual void OnMouseUp(QPoint point, QPoint dragStart, QPoint dragEnd);
    virtual void OnKeyDown(int key);
    // A menu or toolbar command (with the chosen file when it asked for one).
    virtual void OnCommand(const CWPlotInput& command);
    virtual void OnDialogResult(int dialogKind, const std::any& result);
    virtual void OnCloseRequested();

    // What the view shows with each frame.
    virtual CKRect PlotArea() const = 0;
    virtual CWDragShape DragShapeOfTool(int tool) const;
    virtual int CursorOfTool(int tool) const;
    virtual bool IsMenuItemChecked(int id) const;
    virtual bool IsToolbarButtonChecked(int id) const;
    virtual std::uint32_t CanvasColor() const;

    // ---- the context menu (built once; window kinds add and rename items) ----
    void SetMenu(std::vector<CKMenuItem> items);
    // Inserts items before the item with id beforeId (at the end when absent).
    void InsertMenuItems(int beforeId, const std::vector<CKMenuItem>& items);
    void RenameMenuItem(int id, const std::wstring& text);
    const std::vector<CKMenuItem>& MenuItems() const { return menuItems; }

    // ---- exports shared by the window kinds ----
    // Asks the view for a file name; the command comes back with it.
    void AskFileName(int commandId, CWFileDialogRequest request);
    // Writes the back buffer as an image ("Error saving image file." on failure).
    void SaveImage(const std::wstring& fileName, int filter);
    // Runs a save to the file; an error that leaves it gets the line naming
    // the file ("File: <name>") below the writer's own lines, whichever
    // window saves what.
    static void NamingTheFile(const std::wstring& fileName, const std::function<void()>& save);
    // Records the plot and hands it to the view for the printer or the clipboard.
    void PrintImage();
    void CopyImage();

    // Shows an error of a handler with the trace "Class::method".
    void ShowHandlerError(CKError& error, const char* method) const;
    // Runs body; an error leaving it is shown with the trace "Class::method".
    void RunHandler(const char* method, const std::function<void()>& body) const;
    // Runs body; an error leaving it gains "Class::method" and goes on (an
    // allocation failure as CKERR_ALLOC_MEMORY).
    void Traced(const char* method, const std::function<void()>& body) const;
    // Runs the window's computation under its settings. When it fails, the
    // window keeps its last picture and says in its plot area that its
    // settings are refused; the error goes on (repainted first) only when it
    // is the first of its cause (see CWRefusalGate), a repeat ends here.
    // When it succeeds the line goes (the caller repaints).
    void RunComputation(const std::function<void()>& compute);

    IPlotView* View() const { return view.get(); }
    QSize CanvasSize() const { return offScreenDC.Image().size(); }

private:
    void Dispatch(const CWPlotInput& input);
    void OnResize(const CWPlotInput& input);
    void Place(const std::optional<CWWindowPlacement::Placement>& placed);
    CWPlotUiState BuildUiState() const;

    const char* className;
    int toolbarId;
    std::shared_ptr<IPlotView> view;
    bool visible = false;
    CWWindowPlacement placement;
    QSize clientSize;
    CKRect toolbarInsets;  // how far the toolbar reaches in from each edge while shown
    std::vector<CKMenuItem> menuItems;
    CWRefusalGate refusalGate;
    std::wstring refusalText;
};
