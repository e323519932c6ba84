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

    // A static text draws no background of its own: in opaque mode its box
    // is filled first, so nothing under the text shows through it.
    if (painter.backgroundMode() == Qt::OpaqueMode)
        painter.fillRect(CWTextFit::Box(*this, metrics), painter.background());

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
