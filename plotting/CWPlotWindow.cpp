/*
 * Keeps a plot window's state on the plot thread and turns it into frames for the window's view.
 * Repaint renders through the window kind's Render into offScreenDC and draws the refusal line
 * over the result. Publish then sends that image along with a CWPlotUiState built from the current
 * tool, the menu checks and the toolbar checks. Input from the view comes back through
 * OnViewInput, and Dispatch routes it to the virtual handlers inside RunHandler, so a failing
 * handler's error is shown and goes no further. Exports record Render into a QPicture or save the
 * back buffer. Traced, NamingTheFile and RunComputation add context to errors on their way out.
 */
#include "plotting/CWPlotWindow.h"

#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <new>

#include "core/CKError.h"
#include "core/CKThreadEnding.h"
#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "core/CKUtf8.h"
#include "plotting/CWPlotImageFile.h"
#include "plotting/CWRefusalLine.h"
#include "resources/CKToolbarTemplates.h"

CWPlotWindow::CWPlotWindow(const char* className, int toolbarId)
    : className(className)
    , toolbarId(toolbarId)
{
    // The back buffer is 1 x 1 before any client area is known, the same minimum that
    // ResizeOffScreenBitmap keeps.
    offScreenDC.Initialize(1, 1);
}

CWPlotWindow::~CWPlotWindow()
{
    // The view is shared and can outlive this window, so Dispose is called on it before the window
    // goes.
    if (view)
        view->Dispose();
}

void CWPlotWindow::AttachView(std::shared_ptr<IPlotView> newView, const CKRect& rect)
{
    view = std::move(newView);
    // Until the view reports its client area, the window's size stands for it.
    clientSize = QSize(rect.right - rect.left, rect.bottom - rect.top);
    // SetWindowRect reaches the view only through Place, so the view has to be stored before this
    // call.
    SetWindowRect(rect);
    // The view starts with the current toolbarShown because ShowToolbar forwards only changes.
    if (view)
        view->SetToolbarShown(toolbarShown);
}

// ---- the window ----

void CWPlotWindow::SetVisible(bool show)
{
    visible = show;
    if (view)
        view->SetVisible(show);
}

void CWPlotWindow::SetWindowRect(const CKRect& rect)
{
    // placement decides the rectangle that is kept inside the bounds; Place forwards it only when
    // Ask yields one.
    Place(placement.Ask(rect));
}

void CWPlotWindow::SetBoundsRect(const CKRect& rect)
{
    // The view learns the new bounds even when the window itself need not move.
    if (view)
        view->SetBounds(rect);
    Place(placement.Bound(rect));
}

void CWPlotWindow::Place(const std::optional<CWWindowPlacement::Placement>& placed)
{
    if (placed && view)
        view->SetGeometry(*placed);
}

void CWPlotWindow::ShowToolbar(bool show)
{
    // When nothing changes, the method returns without resizing or repainting.
    if (show == toolbarShown)
        return;
    toolbarShown = show;
    if (view)
        view->SetToolbarShown(show);
    // The toolbar's insets count only while it is shown, so the canvas changes size with it and
    // must be rendered anew.
    ResizeOffScreenBitmap();
    Repaint();
}

void CWPlotWindow::Raise()
{
    if (view)
        view->Raise();
}

// ---- the back buffer ----

void CWPlotWindow::ResizeOffScreenBitmap()
{
    // While the toolbar is hidden, the whole client area is canvas. Example: an 800 x 600 client
    // with a shown toolbar inset 30 on the left gives a 770 x 600 canvas and toolbarWidth 30; with
    // the toolbar hidden it gives 800 x 600 and 0.
    const CKRect insets = toolbarShown ? toolbarInsets : CKRect {};
    toolbarWidth = insets.left;
    // Clamped to 1 so that a collapsed or unreported client area still leaves a valid image; a 0 x
    // 0 client gives 1 x 1.
    const int width = std::max(1, clientSize.width() - insets.left - insets.right);
    const int height = std::max(1, clientSize.height() - insets.top - insets.bottom);
    offScreenDC.SetSize(width, height);
    OnCanvasResized(width, height);
}

void CWPlotWindow::Repaint()
{
    CKThreadEnding::Check();
    {
        // The painter lives in this block so that it has ended before Publish hands the image on.
        QPainter painter(&offScreenDC.BeginFrame());
        Render(painter, false);
        // The refusal line goes only onto the back buffer; PrintImage and CopyImage render without
        // it.
        if (!refusalText.empty())
            CWRefusalLine::Draw(painter, PlotArea(), refusalText);
    }
    Publish();
}

void CWPlotWindow::Publish()
{
    if (view)
        view->PublishFrame({ offScreenDC.Image(), BuildUiState() });
}

CWPlotUiState CWPlotWindow::BuildUiState() const
{
    CWPlotUiState ui;
    ui.plotRect = PlotArea();
    ui.currentTool = currentTool;
    ui.dragShape = DragShapeOfTool(currentTool);
    ui.toolCursor = CursorOfTool(currentTool);
    ui.backgroundColor = CanvasColor();
    ui.toolbarId = toolbarId;
    // Separators (id 0) are never asked for a check.
    for (const CKMenuItem& item : menuItems)
        ui.menu.push_back({ item.id, item.text, item.id != 0 && IsMenuItemChecked(item.id) });
    // Only the buttons of the toolbar's template are asked; an unknown toolbarId publishes no
    // checked buttons.
    if (const CKToolbarTemplate* toolbar = CKToolbarTemplates::Find(toolbarId)) {
        for (const CKToolbarButton& button : toolbar->buttons) {
            if (button.id != 0 && IsToolbarButtonChecked(button.id))
                ui.checkedButtons.push_back(button.id);
        }
    }
    return ui;
}

// ---- input ----

void CWPlotWindow::OnViewInput(const CWPlotInput& input)
{
    // Any exception from a handler stops here and is shown with the trace
    // "className::OnViewInput", so input never unwinds into the caller.
    RunHandler("OnViewInput", [&] { Dispatch(input); });
}

void CWPlotWindow::Dispatch(const CWPlotInput& input)
{
    using Type = CWPlotInput::Type;
    // Each input type goes to one handler; a type without a case is ignored.
    switch (input.type) {
    case Type::Resize:
        OnResize(input);
        return;
    case Type::MouseDown:
        OnMouseDown(input.point);
        return;
    case Type::MouseUp:
        OnMouseUp(input.point, input.dragStart, input.dragEnd);
        return;
    case Type::Key:
        OnKeyDown(input.key);
        return;
    case Type::Command:
        OnCommand(input);
        return;
    case Type::DialogResult:
        OnDialogResult(input.dialogKind, input.result);
        return;
    case Type::CloseRequested:
        OnCloseRequested();
        return;
    case Type::UserGeometry:
        // A move or resize made by the user in the view; Place forwards the placement only when
        // UserPlaced returns one.
        Place(placement.UserPlaced(input.rect, input.placement));
        return;
    }
}

void CWPlotWindow::OnResize(const CWPlotInput& input)
{
    clientSize = input.clientSize;
    // Insets are measured only while the view shows the toolbar, and the last measured ones are
    // kept for when it is shown again. Example: an 800 x 600 client with canvas (30, 0, 800, 600)
    // gives insets (30, 0, 0, 0).
    if (input.toolbarVisible) {
        toolbarInsets = { input.canvas.left, input.canvas.top, clientSize.width() - input.canvas.right,
            clientSize.height() - input.canvas.bottom };
    }
    OnSize();
}

void CWPlotWindow::OnSize()
{
    // The resize comes before the repaint, so the frame is rendered at the new canvas size.
    ResizeOffScreenBitmap();
    Repaint();
}

void CWPlotWindow::OnCloseRequested()
{
    // Closing only hides the window; all its state stays.
    SetVisible(false);
}

// These handlers and queries are defaults that do nothing or answer zero or false; a window kind
// overrides the ones it needs.
void CWPlotWindow::OnCanvasResized(int, int) { }
void CWPlotWindow::OnMouseDown(QPoint) { }
void CWPlotWindow::OnMouseUp(QPoint, QPoint, QPoint) { }
void CWPlotWindow::OnKeyDown(int) { }
void CWPlotWindow::OnCommand(const CWPlotInput&) { }
void CWPlotWindow::OnDialogResult(int, const std::any&) { }

CWDragShape CWPlotWindow::DragShapeOfTool(int) const
{
    return CWDragShape::None;
}

int CWPlotWindow::CursorOfTool(int) const
{
    return 0;
}

bool CWPlotWindow::IsMenuItemChecked(int) const
{
    return false;
}

bool CWPlotWindow::IsToolbarButtonChecked(int) const
{
    return false;
}

std::uint32_t CWPlotWindow::CanvasColor() const
{
    return 0;
}

// ---- the context menu ----

void CWPlotWindow::SetMenu(std::vector<CKMenuItem> items)
{
    menuItems = std::move(items);
}

void CWPlotWindow::InsertMenuItems(int beforeId, const std::vector<CKMenuItem>& items)
{
    // Separators (id 0) never match, so beforeId 0 appends at the end, as does an id that is not
    // in the menu.
    auto at = std::find_if(menuItems.begin(), menuItems.end(),
        [beforeId](const CKMenuItem& item) { return item.id != 0 && item.id == beforeId; });
    menuItems.insert(at, items.begin(), items.end());
}

void CWPlotWindow::RenameMenuItem(int id, const std::wstring& text)
{
    for (CKMenuItem& item : menuItems) {
        // Every item with that id is renamed; an unknown id changes nothing.
        if (item.id == id)
            item.text = text;
    }
}

// ---- exports ----

void CWPlotWindow::AskFileName(int commandId, CWFileDialogRequest request)
{
    if (view)
        view->AskFileName(commandId, std::move(request));
}

void CWPlotWindow::SaveImage(const std::wstring& fileName, int filter)
{
    // The extension is applied first, so the file written and the name added to an error are the
    // same.
    const std::wstring name = CWPlotImageFile::WithExtension(fileName, filter);
    NamingTheFile(name, [&] { CWPlotImageFile::Save(offScreenDC.Image(), name, filter); });
}

void CWPlotWindow::NamingTheFile(const std::wstring& fileName, const std::function<void()>& save)
{
    try {
        save();
    } catch (CKError& error) {
        // The file's line is added and the same error is rethrown; exceptions other than CKError
        // pass through unchanged.
        error.AddFileLine(CKUtf8::Encode(fileName));
        throw;
    }
}

void CWPlotWindow::PrintImage()
{
    // A recording rather than the back buffer, rendered with widePen true, so the printer replays
    // the drawing instead of scaling pixels.
    QPicture picture;
    {
        QPainter painter(&picture);
        Render(painter, true);
    }
    if (view)
        view->Print(std::move(picture), CanvasSize());
}

void CWPlotWindow::CopyImage()
{
    QPicture picture;
    {
        QPainter painter(&picture);
        // Copies use the screen pen and, like prints, carry no refusal line.
        Render(painter, false);
    }
    if (view)
        view->CopyToClipboard(std::move(picture), CanvasSize());
}

void CWPlotWindow::ShowHandlerError(CKError& error, const char* method) const
{
    error.AddTrace((std::string(className) + "::" + method).c_str());
    CKErrorDlg::ShowError(error);
}

void CWPlotWindow::RunHandler(const char* method, const std::function<void()>& body) const
{
    try {
        body();
    } catch (...) {
        // Any exception, CKError or not, becomes a CKError here, so every failure takes the same
        // path to the dialog.
        CKError error = CKErrorBoundary::CurrentError();
        ShowHandlerError(error, method);
    }
}

void CWPlotWindow::Traced(const char* method, const std::function<void()>& body) const
{
    try {
        body();
    } catch (CKError& error) {
        error.AddTrace((std::string(className) + "::" + method).c_str());
        throw;
    } catch (const std::bad_alloc&) {
        // An allocation failure becomes a CKError whose origin is the trace, so it is shown like
        // any other error.
        throw CKError(CKERR_ALLOC_MEMORY, (std::string(className) + "::" + method).c_str());
    }
}

void CWPlotWindow::RunComputation(const std::function<void()>& compute)
{
    try {
        compute();
        // The refusal line is cleared only after compute returns; a failure keeps the last picture
        // and sets the line.
        refusalText.clear();
    } catch (CKError& error) {
        // Work given up because the thread ends is no refusal.
        if (CKThreadEnding::Requested())
            throw;
        // Only the first line of the message is shown in the plot area.
        refusalText = CWRefusalLine::TextOf(error);
        // A repeat of the last shown cause ends here without an error; the line is already set.
        if (!refusalGate.Pass(error))
            return;
        // The refusal line is drawn onto the plot before the error goes on.
        Repaint();
        throw;
    }
}
