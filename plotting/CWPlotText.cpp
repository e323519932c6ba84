#include "plotting/CWPlotText.h"

#include <QFont>
#include <QPainter>
#include <QStaticText>
#include <QString>

#include "plotting/CWTextFit.h"
#include "plotting/CWTextMetrics.h"

void CWPlotText::Draw(QPainter& painter, const QFont& font, const CWTextMetrics& metrics) const
{
    const QString qtext = QString::fromStdWString(text);
    const int advance = metrics.Advance(qtext);
    // The start of the baseline, relative to the reference point.
    int dx = 0;
    if (hAlign == kCenter)
        dx = -advance / 2;
    else if (hAlign == kRight)
        dx = -advance;
    int dy = 0;
    if (vAlign == kTop)
        dy = metrics.ascent();
    else if (vAlign == kBottom)
        dy = -metrics.descent();

    // A static text draws no background of its own: in opaque mode its
    // line's whole cell is filled first, ascent and descent, whether or not
    // its glyphs descend, so nothing under the text or between stacked lines
    // shows through.
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillRect(Cell(metrics), painter.background());

    // Drawn from its layout, kept by the metrics: placed by its top left.
    const QStaticText& laid = metrics.Layout(qtext);
    dy -= metrics.ascent();
    painter.setFont(font);
    if (!vertical) {
        painter.drawStaticText(QPoint(x + dx, y + dy), laid);
        return;
    }
    painter.save();
    painter.translate(x, y);
    painter.rotate(-90.0);
    painter.drawStaticText(QPoint(dx, dy), laid);
    painter.restore();
}

QRect CWPlotText::Cell(const CWTextMetrics& metrics) const
{
    // The box runs from the top of the ascent; the cell goes on to the
    // bottom of the descent (rightwards for a text that runs upwards).
    QRect cell = CWTextFit::Box(*this, metrics);
    const int depth = metrics.ascent() + metrics.descent();
    if (vertical)
        cell.setWidth(depth);
    else
        cell.setHeight(depth);
    return cell;
}
