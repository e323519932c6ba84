#include "core/gui/CWGroupBox.h"

#include <QFontMetrics>
#include <QPainter>

CWGroupBox::CWGroupBox(const QString& title, QWidget* parent)
    : QGroupBox(title, parent)
{
}

void CWGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const int line = metrics.height() / 2;
    // An etched frame: a shadow line with a light line inside it.
    const QRect frame = rect().adjusted(0, line, -2, -2);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(frame.translated(1, 1));
    if (title().isEmpty())
        return;
    // The title on the top line, a character's width in, on the dialog's
    // background with a small gap either side.
    const int gap = 2;
    const int indent = metrics.averageCharWidth();
    const QRect titleArea
        = QRect(indent, 0, metrics.horizontalAdvance(title()) + 2 * gap, metrics.height()) & rect();
    painter.fillRect(titleArea, palette().window());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(titleArea.adjusted(gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}
