/*
 * Draws the plot toolbar images and cursors in code with QPainter on transparent pixmaps,
 * composing a few shape helpers: a magnifier, arrows, a crosshair, a lock, a diamond and small
 * axes. ToolbarIcon maps a command id to a 24-pixel image, sharing one drawing among the
 * equivalent commands of the plot, spectrogram and persistence windows. Cursor builds a 32-pixel
 * cursor and places its hot spot where the shape is used: the crosshair's centre or the magnifier
 * lens. Ids with no drawing give a null icon or the standard arrow cursor.
 */
#include "plotting/gui/CWPlotIcons.h"

#include <QPainter>
#include <QPixmap>

#include "plotting/CWPlot2DToolWndw.h"
#include "resources/CKToolbarTemplates.h"

namespace {

// Selects which double-headed arrows DrawArrows adds; None matches neither branch and draws
// nothing.
enum class Arrow { None, Vertical, Horizontal, Both };

// The image plots' zoom cursors: along the frequency axis, along the time or power axis.
constexpr int kFreqZoomCursor = 206;
constexpr int kTimeZoomCursor = 207;

// The lens scales with the size: 24 gives a 10-pixel lens and a 2-pixel outline, and its handle
// runs from (12,12) to (17,17); 32 gives a 13-pixel lens with a 3-pixel outline.
void DrawMagnifier(QPainter& painter, int size)
{
    const int lens = size * 5 / 12;
    painter.setPen(QPen(Qt::black, size / 16 + 1));
    painter.setBrush(QColor(200, 230, 255));
    painter.drawEllipse(QRect(2, 2, lens, lens));
    painter.setPen(QPen(Qt::black, size / 8 + 1, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(2 + lens, 2 + lens, lens * 3 / 2 + 2, lens * 3 / 2 + 2);
}

// The arrows sit in the lower right quarter, clear of the lens: for 24, c is 18 and they span 11
// to 22, each head drawn as two 2-pixel strokes back from the tip.
void DrawArrows(QPainter& painter, Arrow arrow, int size)
{
    painter.setPen(QPen(Qt::darkBlue, 1));
    const int c = size * 3 / 4;
    const int lo = size / 2 - 1;
    const int hi = size - 2;
    if (arrow == Arrow::Vertical || arrow == Arrow::Both) {
        painter.drawLine(c, lo, c, hi);
        painter.drawLine(c - 2, lo + 2, c, lo);
        painter.drawLine(c + 2, lo + 2, c, lo);
        painter.drawLine(c - 2, hi - 2, c, hi);
        painter.drawLine(c + 2, hi - 2, c, hi);
    }
    if (arrow == Arrow::Horizontal || arrow == Arrow::Both) {
        painter.drawLine(lo, c, hi, c);
        painter.drawLine(lo + 2, c - 2, lo, c);
        painter.drawLine(lo + 2, c + 2, lo, c);
        painter.drawLine(hi - 2, c - 2, hi, c);
        painter.drawLine(hi - 2, c + 2, hi, c);
    }
}

// Lines run across the whole image 1 pixel in from each edge; the ring's radius is a fifth of the
// size, 4 for 24 and 6 for 32.
void DrawCrosshair(QPainter& painter, int size)
{
    painter.setPen(QPen(Qt::black, 1));
    const int c = size / 2;
    painter.drawLine(c, 1, c, size - 2);
    painter.drawLine(1, c, size - 2, c);
    painter.drawEllipse(QPoint(c, c), size / 5, size / 5);
}

// The shackle and body use fixed pixel coordinates laid out for the 24-pixel toolbar image, the
// only size passed in here; the arrows are drawn over the body.
void DrawLock(QPainter& painter, Arrow arrow, int size)
{
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRect(4, 2, 8, 10), 0, 180 * 16);
    painter.setBrush(QColor(220, 180, 40));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(QRect(2, 8, 12, 8));
    DrawArrows(painter, arrow, size);
}

// The diamond has a fixed half-width of 6 pixels about the centre; the polyline repeats its first
// point to close the outline.
void DrawDiamond(QPainter& painter, int size)
{
    painter.setPen(QPen(Qt::red, 2));
    const int c = size / 2;
    const QPoint diamond[] = { { c - 6, c }, { c, c - 6 }, { c + 6, c }, { c, c + 6 }, { c - 6, c } };
    painter.drawPolyline(diamond, 5);
}

// Tick marks fall every 4 pixels starting at 8: for 24 that is 8, 12, 16 and 20, both up the
// vertical axis and along the bottom.
void DrawAxes(QPainter& painter, int size)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(4, 2, 4, size - 4);
    painter.drawLine(4, size - 4, size - 2, size - 4);
    for (int t = 8; t < size - 2; t += 4) {
        painter.drawLine(2, size - t, 4, size - t);
        painter.drawLine(t, size - 4, t, size - 2);
    }
    painter.setPen(QPen(Qt::darkBlue, 1));
    painter.drawPolyline(QPolygon({ QPoint(6, 16), QPoint(10, 8), QPoint(14, 14), QPoint(19, 5) }));
}

// The fill is needed because a new QPixmap's contents are undefined; transparent pixels let the
// button or cursor show through around the shape.
QPixmap Blank(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon CWPlotIcons::ToolbarIcon(int commandId)
{
    constexpr int kSize = 24;
    QPixmap pixmap = Blank(kSize);
    QPainter painter(&pixmap);
    switch (commandId) {
    case ID_PLOT_LOCATION_TOOL:
    case ID_SPGM_VALUE_TOOL:
    case ID_PERS_LOCATION_TOOL:
        DrawCrosshair(painter, kSize);
        break;
    case ID_PLOT_VERT_ZOOM_TOOL:
    case ID_SPGM_TIME_ZOOM_TOOL:
    case ID_PERS_VERT_ZOOM_TOOL:
        DrawMagnifier(painter, kSize);
        DrawArrows(painter, Arrow::Vertical, kSize);
        break;
    case ID_PLOT_HORZ_ZOOM_TOOL:
    case ID_SPGM_FREQ_ZOOM_TOOL:
        DrawMagnifier(painter, kSize);
        DrawArrows(painter, Arrow::Horizontal, kSize);
        break;
    case ID_PLOT_BOTH_ZOOM_TOOL:
    case ID_SPGM_BOTH_ZOOM_TOOL:
        DrawMagnifier(painter, kSize);
        DrawArrows(painter, Arrow::Both, kSize);
        break;
    case ID_PLOT_AXES_LIMITS:
    case ID_PERS_AXES_LIMITS:
    case ID_SPGM_AUTO_LIMITS:
        DrawAxes(painter, kSize);
        break;
    case ID_PLOT_LOCK_VERT_SCALE:
        DrawLock(painter, Arrow::Vertical, kSize);
        break;
    case ID_PLOT_LOCK_HORZ_SCALE:
        DrawLock(painter, Arrow::Horizontal, kSize);
        break;
    case ID_PLOT_MARKER_ON_OFF:
        DrawDiamond(painter, kSize);
        break;
    case ID_PLOT_PLACE_MARKER:
        DrawDiamond(painter, kSize);
        DrawArrows(painter, Arrow::Vertical, kSize);
        break;
    // A command with no drawing gets a null QIcon; the painter ends when it goes out of scope.
    default:
        return {};
    }
    // Painting is ended before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}

QCursor CWPlotIcons::Cursor(int cursorId)
{
    constexpr int kSize = 32;
    QPixmap pixmap = Blank(kSize);
    QPainter painter(&pixmap);
    switch (cursorId) {
    case CWPlot2DToolWndw::kLocationCursor:
        DrawCrosshair(painter, kSize);
        painter.end();
        // The hot spot is the crosshair's centre, (16,16).
        return QCursor(pixmap, kSize / 2, kSize / 2);
    case CWPlot2DToolWndw::kZoomCursor:
    case kFreqZoomCursor:
    case kTimeZoomCursor:
        DrawMagnifier(painter, kSize);
        // The plain zoom cursor has no arrows; 206 adds horizontal ones and 207 vertical.
        if (cursorId != CWPlot2DToolWndw::kZoomCursor)
            DrawArrows(painter, cursorId == kFreqZoomCursor ? Arrow::Horizontal : Arrow::Vertical, kSize);
        painter.end();
        // The hot spot is the lens centre: 2 + 32*5/24 = 2 + 6 = 8, and the 13-pixel lens drawn
        // from 2 is centred near 8.5.
        return QCursor(pixmap, 2 + kSize * 5 / 24, 2 + kSize * 5 / 24);
    default:
        // Unknown ids get the standard arrow; the unused painter ends with its scope.
        return QCursor(Qt::ArrowCursor);
    }
}
