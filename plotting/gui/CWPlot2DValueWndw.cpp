/*
 * A small framed pop-up that draws two value lines on white, y above x. Its owner sets the values
 * and axis types and calls ShowAt, which places it beside the point, shows it and raises it above
 * its siblings.
 */
#include "plotting/gui/CWPlot2DValueWndw.h"

#include <QFontMetrics>
#include <QPainter>

#include "core/CKErrorBoundary.h"
#include "core/CKErrorDlg.h"
#include "plotting/CKAxisScale.h"
#include "plotting/CWPlot2DValueLayout.h"

CWPlot2DValueWndw::CWPlot2DValueWndw(QWidget* parent)
    : QFrame(parent)
    , yAxisType(AXIS_MAG_DB)
    , font(QStringLiteral("DejaVu Sans"))
{
    // A 7-point face at 96 dpi.
    font.setPixelSize(9);
    setFrameStyle(QFrame::Box | QFrame::Raised);
    setLineWidth(1);
    setGeometry(100, 100, CWPlot2DValueLayout::kWidth, CWPlot2DValueLayout::kHeight);
    // Mouse events pass through to the widget below, so the pop-up never takes the pointer from
    // the plot.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void CWPlot2DValueWndw::ShowAt(int x, int y)
{
    // Without a parent, its own height is passed as the parent's.
    const int parentHeight = parentWidget() != nullptr ? parentWidget()->height() : height();
    const CWPlot2DValueLayout::Position at = CWPlot2DValueLayout::ShowAt(x, y, width(), height(), parentHeight);
    move(at.left, at.top);
    show();
    raise();
    update();
}

void CWPlot2DValueWndw::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    try {
        QPainter painter(this);
        painter.fillRect(contentsRect(), Qt::white);
        painter.setFont(font);
        painter.setPen(Qt::black);
        const QFontMetrics metrics(font);
        const int left = CWPlot2DValueLayout::kTextLeft;
        // Each line's baseline is its top plus the font's ascent.
        painter.drawText(left, CWPlot2DValueLayout::kFirstLineTop + metrics.ascent(),
            QString::fromStdWString(CWPlot2DValueLayout::ValueLine(yAxisType, yValue, false)));
        painter.drawText(left, metrics.ascent() + CWPlot2DValueLayout::kSecondLineGap + metrics.ascent(),
            QString::fromStdWString(CWPlot2DValueLayout::ValueLine(xAxisType, xValue, true)));
    } catch (...) {
        // An exception while painting becomes an error dialog with this method's trace instead of
        // leaving the paint event.
        CKError error = CKErrorBoundary::CurrentError();
        error.AddTrace("CWPlot2DValueWndw::OnPaint");
        CKErrorDlg::ShowError(error);
    }
}
