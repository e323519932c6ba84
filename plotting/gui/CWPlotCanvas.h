#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>

#include "core/CKFrameMailbox.h"
#include "plotting/CWPlotFrame.h"
#include "plotting/CWPlotInput.h"

// The part of a plot view the plot is shown in. It shows the latest frame of
// its owner at its origin (any area the frame does not cover yet in the
// frame's background colour), draws the rubber band of a zoom drag itself (so
// a drag never waits for a busy plot thread), picks the cursor of the current
// tool, and sends presses, releases, keys and the context menu's commands to
// the owner. Everything it needs comes with the frame's UiState.
class CWPlotCanvas : public QWidget
{
    Q_OBJECT

public:
    using Send = std::function<void(CWPlotInput)>;

    CWPlotCanvas(QWidget* parent, std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox, Send send);

    // Takes the newest frame from the mailbox, if any; true when one came.
    bool TakeFrame();
    const CWPlotFrame& Frame() const { return frame; }
    // How many frames the canvas has taken from its owner so far.
    int FramesShown() const { return framesShown; }
    bool IsDragging() const { return dragging; }

    // The rubber band of a drag from start to point (canvas pixels, edges included).
    static QRect BandRect(CWDragShape shape, QPoint start, QPoint point);

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool InPlotArea(QPoint point) const;
    void UpdateCursor(QPoint point);

    std::shared_ptr<CKFrameMailbox<CWPlotFrame>> mailbox;
    Send send;
    CWPlotFrame frame;
    bool pressed = false;   // a press inside the plot area went to the owner
    bool dragging = false;
    QPoint dragStart;
    QPoint dragEnd;
    int shownCursor = -1;
    int framesShown = 0;
};
