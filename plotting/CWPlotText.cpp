#include "plotting/CWPlotText.h"

#include <QFont>
#include <QPainter>
#include <QString>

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

    painter.setFont(font);
    if (!vertical) {
        painter.drawText(QPoint(x + dx, y + dy), qtext);
        return;
    }
    painter.save();
    painter.translate(x, y);
    painter.rotate(-90.0);
    painter.drawText(QPoint(dx, dy), qtext);
    painter.restore();
}
