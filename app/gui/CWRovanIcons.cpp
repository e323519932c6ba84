/*
 * Draws the program's icons in code rather than loading images. A shared helper paints into a
 * transparent square pixmap with antialiasing and wraps the result as a QIcon. AppIcon draws a
 * 32-pixel picture, and ToolbarIcon chooses a 24-pixel drawing by command id.
 */
#include "app/gui/CWRovanIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

#include "resources/CKMainMenu.h"

namespace {

QIcon Drawn(int size, const std::function<void(QPainter&, int)>& draw)
{
    QPixmap pixmap(size, size);
    // The transparent fill lets the rounded corners and unpainted areas show the background behind
    // them.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, size);
    return QIcon(pixmap);
}

} // namespace

// A dark blue square with a sine wave across it.
QIcon CWRovanIcons::AppIcon()
{
    return Drawn(32, [](QPainter& p, int s) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 50, 110));
        p.drawRoundedRect(0, 0, s, s, 5, 5);
        QPainterPath wave;
        for (int x = 3; x <= s - 3; ++x) {
            // With s = 32, x runs from 3 to 29 and the phase covers one full sine period over 26
            // pixels. The wave swings s/3 ≈ 10.7 around y = 16, and it is negated because screen y
            // grows downward, so the wave rises first.
            const double y = s / 2.0 - (s / 3.0) * std::sin((x - 3) * 2 * M_PI / (s - 6));
            if (x == 3)
                wave.moveTo(x, y);
            else
                wave.lineTo(x, y);
        }
        p.setPen(QPen(QColor(120, 230, 120), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    });
}

QIcon CWRovanIcons::ToolbarIcon(int commandId)
{
    switch (commandId) {
    case ID_TOOLBAR_START:
        return Drawn(24, [](QPainter& p, int) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(20, 140, 40));
            p.drawPolygon(QPolygonF({ QPointF(7, 4), QPointF(20, 12), QPointF(7, 20) }));
        });
    case ID_TOOLBAR_PAUSE:
        return Drawn(24, [](QPainter& p, int) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 70, 160));
            p.drawRect(6, 5, 4, 14);
            p.drawRect(14, 5, 4, 14);
        });
    case ID_TOOLBAR_STOP:
        return Drawn(24, [](QPainter& p, int) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(190, 30, 30));
            p.drawRect(6, 6, 12, 12);
        });
    case ID_TOOLBAR_ARRANGE_WINDOWS:
        return Drawn(24, [](QPainter& p, int) {
            p.setPen(QPen(QColor(60, 60, 60), 1.5));
            p.setBrush(QColor(230, 230, 240));
            // Draws a 2×2 grid of 8-pixel squares at offsets 3 and 13, with a 2-pixel gap between
            // them.
            for (int x : { 3, 13 })
                for (int y : { 3, 13 })
                    p.drawRect(x, y, 8, 8);
        });
    // Any other id gets an empty icon.
    default:
        return QIcon();
    }
}
