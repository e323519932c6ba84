/*
 * Hosts a plot window in the MDI area and links it to its owner. Input from the canvas, toolbar,
 * dialogs and window frame becomes CWPlotInput sent to the inbox, while frames arrive through the
 * mailbox shared with the canvas and the channel. Geometry keeps three rectangles: placed, normal
 * and bounds. The clamping and restoring flags stop the window's own setGeometry calls from
 * counting as user changes. Printing and copying replay a QPicture at its recorded size.
 */
#include "plotting/gui/CWPlotHost.h"

#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>

#include "core/gui/CWFileDialogProvider.h"
#include "plotting/CWPlotInbox.h"
#include "plotting/CWPlotPrintMapping.h"
#include "plotting/CWWindowPlacement.h"
#include "plotting/gui/CWPlot2DValueWndw.h"
#include "plotting/gui/CWPlotCanvas.h"
#include "plotting/gui/CWPlotDialogs.h"
#include "plotting/gui/CWPlotHostChannel.h"
#include "plotting/gui/CWPlotIcons.h"
#include "resources/CKToolbarTemplates.h"

namespace {

// The name the print job carries.
constexpr const char* kPrintDocumentName = "Vezovar Evoz";

// Edges become origin and size: {10,20,110,70} gives QRect(10,20,100,50), and ToCKRect turns it
// back.
QRect ToQRect(const CKRect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

CKRect ToCKRect(const QRect& rect)
{
    return { rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height() };
}

// Whether the event brings a maximised window back to normal (and is not
// the MDI area's note of a state it has set).
bool IsRestoreFromMaximised(const QEvent& event, const QWidget& window)
{
    if (event.type() != QEvent::WindowStateChange)
        return false;
    const auto& change = static_cast<const QWindowStateChangeEvent&>(event);
    // The old state must be maximised and the window no longer maximised, so un-minimising does
    // not count.
    return !change.isOverride() && (change.oldState() & Qt::WindowMaximized) && !window.isMaximized();
}

} // namespace

CWPlotHost::CWPlotHost(const QString& title, const QIcon& icon, QWidget* parent)
    : QMdiSubWindow(parent)
    , mailbox(std::make_shared<CKFrameMailbox<CWPlotFrame>>())
    , frame(new QMainWindow())
    , toolbar(new QToolBar(frame))
{
    setWindowTitle(title);
    if (!icon.isNull())
        setWindowIcon(icon);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    // Closing never deletes the window; only Dispose's deleteLater does.
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Input goes through Send, so it reaches whichever inbox is set when it happens.
    canvas = new CWPlotCanvas(frame, mailbox, [this](CWPlotInput input) { Send(std::move(input)); });
    frame->setCentralWidget(canvas);
    toolbar->setIconSize(QSize(24, 24));
    toolbar->setAllowedAreas(Qt::LeftToolBarArea | Qt::TopToolBarArea | Qt::RightToolBarArea);
    toolbar->setFloatable(false);
    frame->addToolBar(Qt::LeftToolBarArea, toolbar);
    // The pop-up is the frame's child, not the canvas's, so ShowValuePopup adds the canvas's
    // offset.
    valuePopup = new CWPlot2DValueWndw(frame);
    setWidget(frame);
    connect(canvas, &CWPlotCanvas::resized, this, &CWPlotHost::ReportCanvas);
    // Stays hidden until the owner calls ApplyVisible.
    hide();
}

CWPlotHost::~CWPlotHost() = default;

std::shared_ptr<IPlotView> CWPlotHost::Channel()
{
    // Made once on first call and shared afterwards; it uses the same mailbox as the canvas.
    if (!channel)
        channel = std::make_shared<CWPlotHostChannel>(this, mailbox);
    return channel;
}

void CWPlotHost::SetInbox(std::shared_ptr<CWPlotInbox> newInbox)
{
    inbox = std::move(newInbox);
    // The new owner learns the canvas size at once; before an inbox is set, Send drops the report.
    ReportCanvas();
}

void CWPlotHost::SetClientOffset(QPoint offset)
{
    clientOffset = offset;
}

void CWPlotHost::Send(CWPlotInput input)
{
    if (inbox)
        inbox->Post(std::move(input));
}

void CWPlotHost::ReportCanvas()
{
    CWPlotInput input;
    input.type = CWPlotInput::Type::Resize;
    // clientSize is the whole frame, toolbar included; canvas is the canvas's rectangle within the
    // frame.
    input.clientSize = frame->size();
    input.canvas = ToCKRect(canvas->geometry());
    input.toolbarVisible = !toolbar->isHidden();
    Send(std::move(input));
}

// ---- frames and the owner's state ----

void CWPlotHost::OnFrameReady()
{
    // With no new frame, the toolbar is left as it is.
    if (canvas->TakeFrame())
        ApplyUiState();
}

void CWPlotHost::ApplyUiState()
{
    const CWPlotUiState& ui = canvas->Frame().ui;
    // The toolbar is rebuilt only when its id changes, because rebuilding clears every action.
    if (ui.toolbarId != toolbarId)
        BuildToolbar(ui.toolbarId);
    for (QAction* action : toolbar->actions()) {
        const int id = action->data().toInt();
        // Separators carry no data, read as 0, and are skipped; a button shows checked only if its
        // id is in checkedButtons.
        if (id != 0)
            action->setChecked(std::find(ui.checkedButtons.begin(), ui.checkedButtons.end(), id) != ui.checkedButtons.end());
    }
}

void CWPlotHost::BuildToolbar(int newToolbarId)
{
    toolbarId = newToolbarId;
    toolbar->clear();
    const CKToolbarTemplate* buttons = CKToolbarTemplates::Find(toolbarId);
    // An unknown id leaves the toolbar empty, but toolbarId is kept, so it is not looked up again
    // on every frame.
    if (buttons == nullptr)
        return;
    for (const CKToolbarButton& button : buttons->buttons) {
        if (button.id == 0) {
            toolbar->addSeparator();
            continue;
        }
        QAction* action = toolbar->addAction(CWPlotIcons::ToolbarIcon(button.id), QString::fromStdWString(button.toolTip));
        action->setToolTip(QString::fromStdWString(button.toolTip));
        action->setData(button.id);
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, id = button.id] {
            // The owner decides what shows checked: undo the button's own toggle.
            ApplyUiState();
            // The command goes after the checks are restored; any new check state comes back with
            // a later frame.
            Send(CWPlotInput::MakeCommand(id));
        });
    }
}

void CWPlotHost::ApplyVisible(bool visible)
{
    setVisible(visible);
    // Raising puts it above the other sub-windows.
    if (visible)
        raise();
}

void CWPlotHost::ApplyGeometry(const CWWindowPlacement::Placement& newPlacement)
{
    placement = newPlacement.number;
    // Client coordinates move into the MDI area by subtracting the offset: with offset (0,30), a
    // top of 130 becomes 100. normal follows even when maximised, so a later restore goes there.
    placed = ToQRect(newPlacement.rect).translated(-clientOffset);
    normal = placed;
    // setGeometry fires move and resize events; OnGeometryChanged skips clamping because the
    // geometry equals placed.
    if (!isMaximized())
        setGeometry(placed);
    else if (newPlacement.asked)
        showNormal();
}

// The owner moves the window when the bounds require it; here they hold the
// user's moves and sizes.
void CWPlotHost::ApplyBounds(const CKRect& newBounds)
{
    // Translated the same way as placements.
    bounds = ToQRect(newBounds).translated(-clientOffset);
}

void CWPlotHost::ApplyToolbarShown(bool shown)
{
    toolbar->setVisible(shown);
}

// ---- the window frame ----

QRect CWPlotHost::ClampToBounds(const QRect& geometry, const QRect& bounds)
{
    // The clamping itself is done on CKRects.
    return ToQRect(CWWindowPlacement::Clamp(ToCKRect(geometry), ToCKRect(bounds)));
}

void CWPlotHost::KeepInBounds()
{
    // setGeometry here fires move and resize, which lead back into this method; the flag stops the
    // recursion.
    if (clamping)
        return;
    const QRect clamped = ClampToBounds(geometry(), bounds);
    // A geometry already inside needs no change.
    if (clamped == geometry())
        return;
    clamping = true;
    setGeometry(clamped);
    clamping = false;
}

CKRect CWPlotHost::ToClient(const QRect& rect) const
{
    // The inverse of ApplyGeometry's translation: the offset is added back.
    return ToCKRect(rect.translated(clientOffset));
}

// Restored from maximised, the window takes its normal geometry, which the
// owner's placements may have changed since it was maximised; the geometry
// the MDI area restores first is not a change of the user's.
void CWPlotHost::changeEvent(QEvent* event)
{
    if (!IsRestoreFromMaximised(*event, *this)) {
        QMdiSubWindow::changeEvent(event);
        return;
    }
    // While restoring is set, OnGeometryChanged ignores the base class's restored geometry;
    // setGeometry(normal) then moves the window and is reported.
    restoring = true;
    QMdiSubWindow::changeEvent(event);
    restoring = false;
    setGeometry(normal);
}

void CWPlotHost::closeEvent(QCloseEvent* event)
{
    // The owner decides: it hides the window and answers visibility requests.
    event->ignore();
    CWPlotInput input;
    input.type = CWPlotInput::Type::CloseRequested;
    Send(std::move(input));
}

void CWPlotHost::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    OnGeometryChanged();
}

void CWPlotHost::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    OnGeometryChanged();
}

// A change of the user's is kept inside the bounds; the owner's placement is
// taken as it is. Either way the owner learns where the window is, with the
// number of the placement this view had applied (by which the owner tells a
// report that came too late, or its own placement coming back). Maximised,
// the window is the MDI area's to size: the owner keeps its normal geometry.
void CWPlotHost::OnGeometryChanged()
{
    // Maximised or mid-restore geometry is the MDI area's, and is neither clamped nor reported.
    if (isMaximized() || restoring)
        return;
    // Only the owner's exact placement escapes clamping; any other geometry counts as the user's.
    if (geometry() != placed)
        KeepInBounds();
    normal = geometry();
    CWPlotInput input;
    input.type = CWPlotInput::Type::UserGeometry;
    input.rect = ToClient(geometry());
    // The number of the last applied placement goes with the report.
    input.placement = placement;
    Send(std::move(input));
}

// ---- dialogs ----

void CWPlotHost::OpenDialog(int dialogKind, const std::any& record)
{
    const CWPlotDialogs::Kind* kind = CWPlotDialogs::Find(dialogKind);
    // A kind with no registered entry is ignored.
    if (kind == nullptr)
        return;
    QDialog* dialog = kind->make(this, record);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // open() returns at once, so the GUI thread does not wait. Only accepted is connected, so a
    // rejected dialog sends nothing.
    dialog->setWindowModality(Qt::WindowModal);
    connect(dialog, &QDialog::accepted, this, [this, dialog, dialogKind, result = kind->result] {
        CWPlotInput input;
        input.type = CWPlotInput::Type::DialogResult;
        input.dialogKind = dialogKind;
        input.result = result(dialog);
        Send(std::move(input));
    });
    dialog->open();
}

void CWPlotHost::AskFileName(int commandId, const CWFileDialogRequest& request)
{
    CWFileDialogProvider::Get().Ask(this, request, [this, commandId](const CWFileDialogResult& answer) {
        // A cancelled dialog or an empty file name sends nothing.
        if (!answer.accepted || answer.fileName.empty())
            return;
        CWPlotInput input = CWPlotInput::MakeCommand(commandId);
        // The command carries the chosen file name and filter.
        input.fileName = answer.fileName;
        input.filter = answer.filter;
        Send(std::move(input));
    });
}

void CWPlotHost::ShowValuePopup(const CWValuePopupState& popup)
{
    valuePopup->xValue = popup.xValue;
    valuePopup->yValue = popup.yValue;
    valuePopup->xAxisType = popup.xAxisType;
    valuePopup->yAxisType = popup.yAxisType;
    // The pop-up lives in the frame's client area; the point is the canvas's.
    const QPoint at = canvas->geometry().topLeft() + QPoint(popup.x, popup.y);
    valuePopup->ShowAt(at.x(), at.y());
}

void CWPlotHost::HideValuePopup()
{
    valuePopup->hide();
}

// ---- print and copy ----

void CWPlotHost::DrawPicture(QPainter& painter, const QPicture& picture)
{
    QPaintDevice* device = painter.device();
    painter.save();
    // Scales by picture dpi over device dpi to cancel drawPicture's own scaling: a 96 dpi
    // recording on a 1200 dpi printer gets 0.08 here and 12.5 there, a net 1.
    painter.scale(static_cast<qreal>(picture.logicalDpiX()) / device->logicalDpiX(),
        static_cast<qreal>(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void CWPlotHost::ReplayOnPage(QPaintDevice& device, const QRect& page, const QPicture& picture, QSize size)
{
    const CWPlotPrintMapping mapping = CWPlotPrintMapping::Compute(
        page.width(), page.height(), device.logicalDpiX(), device.logicalDpiY(), size.width(), size.height());
    QPainter painter(&device);
    // The window is the recorded size, so the plot's coordinates fill the viewport the mapping
    // chose from the page size and the device's dpi.
    painter.setWindow(0, 0, size.width(), size.height());
    painter.setViewport(mapping.viewport);
    DrawPicture(painter, picture);
}

void CWPlotHost::PrintOnPrinter(QPrinter& printer, const QPicture& picture, QSize size)
{
    printer.setDocName(QString::fromLatin1(kPrintDocumentName));
    // The painter works in the printable area's pixels.
    ReplayOnPage(printer, QRect(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size()),
        picture, size);
}

void CWPlotHost::Print(const QPicture& picture, QSize size)
{
    // The printer lives on the heap because the dialog outlives this call; it is deleted when the
    // dialog is destroyed.
    auto* printer = new QPrinter(QPrinter::HighResolution);
    auto* dialog = new QPrintDialog(printer, this);
    // Page range and selection are turned off, so only the whole plot can be printed.
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The lambda captures the picture and size by value, so they are still there when the dialog
    // is accepted.
    connect(dialog, &QDialog::accepted, this, [printer, picture, size] { PrintOnPrinter(*printer, picture, size); });
    connect(dialog, &QObject::destroyed, this, [printer] { delete printer; });
    dialog->open();
}

QMimeData* CWPlotHost::ClipboardData(const QPicture& picture, QSize size)
{
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&svg);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        // The SVG takes the picture's resolution.
        generator.setResolution(picture.logicalDpiX());
        QPainter painter(&generator);
        DrawPicture(painter, picture);
    }
    // The bitmap has no alpha and is filled white before the plot is drawn on it.
    QImage bitmap(size, QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        DrawPicture(painter, picture);
    }
    // The clipboard takes ownership of the returned data.
    auto* data = new QMimeData();
    data->setData(QStringLiteral("image/svg+xml"), svg.data());
    data->setImageData(bitmap);
    return data;
}

void CWPlotHost::CopyToClipboard(const QPicture& picture, QSize size)
{
    // Without a clipboard nothing is copied.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setMimeData(ClipboardData(picture, size));
}

void CWPlotHost::Dispose()
{
    hide();
    // The window is hidden at once, and deletion waits until control returns to the event loop.
    deleteLater();
}
