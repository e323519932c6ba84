/*
 * Shows the newest frame taken from the shared mailbox and turns mouse, key and menu actions into
 * CWPlotInput messages for the send callback. Each frame's UiState gives the plot area, the tool's
 * cursor, the drag shape and the menu, and the canvas only reads it. A left press inside the plot
 * area starts the pressed state, and the dragging state for a tool with a drag shape; the matching
 * release ends both and reports the drag.
 */
#include "plotting/gui/CWPlotCanvas.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "plotting/gui/CWPlotIcons.h"

CWPlotCanvas::CWPlotCanvas(QWidget* parent, std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox, Send send)
    : QWidget(parent)
    , mailbox(std::move(mailbox))
    , send(std::move(send))
{
    // Tracking delivers moves with no button down, so the cursor follows the pointer. Strong focus
    // brings key events, and the opaque flag skips erasing because paintEvent covers every pixel.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool CWPlotCanvas::TakeFrame()
{
    std::optional<CWPlotFrame> newest = mailbox->Take();
    if (!newest)
        return false;
    frame = std::move(*newest);
    ++framesShown;
    // A new frame may bring a new tool cursor while the pointer stands still.
    UpdateCursor(mapFromGlobal(QCursor::pos()));
    update();
    return true;
}

QRect CWPlotCanvas::BandRect(CWDragShape shape, QPoint start, QPoint point)
{
    // Example: start (10,20) and point (4,30) give a rectangle with corners (4,20) and (10,30). A
    // horizontal band keeps x 4 to 10 but spans only y 19 to 21 around the start.
    const int left = std::min(start.x(), point.x());
    const int right = std::max(start.x(), point.x());
    const int top = std::min(start.y(), point.y());
    const int bottom = std::max(start.y(), point.y());
    switch (shape) {
    case CWDragShape::Rectangle:
        return QRect(QPoint(left, top), QPoint(right, bottom));
    case CWDragShape::HorizontalBand:
        return QRect(QPoint(left, start.y() - 1), QPoint(right, start.y() + 1));
    case CWDragShape::VerticalBand:
        return QRect(QPoint(start.x() - 1, top), QPoint(start.x() + 1, bottom));
    case CWDragShape::None:
        break;
    }
    return {};
}

bool CWPlotCanvas::InPlotArea(QPoint point) const
{
    const CKRect& area = frame.ui.plotRect;
    // Left and top are inside; right and bottom are outside.
    return point.x() >= area.left && point.x() < area.right && point.y() >= area.top && point.y() < area.bottom;
}

void CWPlotCanvas::UpdateCursor(QPoint point)
{
    // Outside the plot area the cursor is 0. shownCursor starts at -1, so the first call always
    // sets one.
    int cursor = 0;
    if (InPlotArea(point)) {
        // A tool without a cursor of its own leaves the cursor as it is.
        if (frame.ui.toolCursor == 0)
            return;
        cursor = frame.ui.toolCursor;
    }
    if (cursor == shownCursor)
        return;
    shownCursor = cursor;
    setCursor(CWPlotIcons::Cursor(cursor));
}

void CWPlotCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor background = QColor::fromRgb(frame.ui.backgroundColor);
    const QImage& image = frame.image;
    painter.drawImage(0, 0, image);
    if (image.width() < width())
        painter.fillRect(image.width(), 0, width() - image.width(), height(), background);
    if (image.height() < height())
        painter.fillRect(0, image.height(), std::min(image.width(), width()), height() - image.height(), background);
    if (dragging) {
        // The drag rectangle's 2-pixel border, inverted so it shows on any scheme.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(BandRect(frame.ui.dragShape, dragStart, dragEnd));
    }
}

void CWPlotCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit resized();
}

void CWPlotCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !InPlotArea(point)) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed = true;
    // Only a tool with a drag shape draws a band; the press is sent either way.
    dragging = frame.ui.dragShape != CWDragShape::None;
    dragStart = dragEnd = point;
    CWPlotInput input;
    input.type = CWPlotInput::Type::MouseDown;
    input.point = point;
    send(std::move(input));
    update();
}

void CWPlotCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    UpdateCursor(point);
    // Moves outside the plot area leave dragEnd at the last point inside it.
    if (dragging && InPlotArea(point)) {
        dragEnd = point;
        update();
    }
}

void CWPlotCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // A release with no accepted press is not sent, so each MouseUp follows a MouseDown.
    if (event->button() != Qt::LeftButton || !pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed = false;
    dragging = false;
    CWPlotInput input;
    input.type = CWPlotInput::Type::MouseUp;
    input.point = event->position().toPoint();
    input.dragStart = dragStart;
    input.dragEnd = dragEnd;
    send(std::move(input));
    update();
}

void CWPlotCanvas::keyPressEvent(QKeyEvent* event)
{
    CWPlotInput input;
    input.type = CWPlotInput::Type::Key;
    // Every key goes to the owner; none reach the base class.
    input.key = event->key();
    send(std::move(input));
}

void CWPlotCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (frame.ui.menu.empty())
        return;
    // The menu deletes itself on close, and popup returns at once; the choice arrives through
    // triggered.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const CWPlotMenuEntry& entry : frame.ui.menu) {
        if (entry.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdWString(entry.text));
        // Only checked entries are made checkable, so unchecked ones show no box.
        action->setCheckable(entry.checked);
        action->setChecked(entry.checked);
        action->setData(entry.id);
    }
    connect(menu, &QMenu::triggered, this,
        [this](QAction* action) { send(CWPlotInput::MakeCommand(action->data().toInt())); });
    menu->popup(event->globalPos());
}
