/*
 * Five labels that the bar places itself on every resize, each spanning from the previous pane's
 * right edge to its own.
 */
#include "core/gui/CWTextStatusBar.h"

#include <QLabel>
#include <algorithm>

CWTextStatusBar::CWTextStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    for (int i = 0; i < kNumPanes; ++i) {
        panes[i] = new QLabel(this);
        panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
    }
    // The bar is at least one label's hinted height tall, so pane text is not cut vertically.
    setMinimumHeight(panes[0]->sizeHint().height());
    PlacePanes();
}

void CWTextStatusBar::SetPaneText(int pane, const QString& text)
{
    if (pane >= 0 && pane < kNumPanes)
        panes[pane]->setText(text);
}

QString CWTextStatusBar::GetPaneText(int pane) const
{
    return pane >= 0 && pane < kNumPanes ? panes[pane]->text() : QString();
}

void CWTextStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    PlacePanes();
}

void CWTextStatusBar::PlacePanes()
{
    int left = 0;
    for (int i = 0; i < kNumPanes; ++i) {
        // The last pane spans to the bar's width; max gives it zero width rather than a negative
        // one when the bar is narrower than 1100 pixels.
        const int right = i < kNumPanes - 1 ? kPaneRightEdges[i] : std::max(width(), left);
        panes[i]->setGeometry(left, 0, right - left, height());
        left = right;
    }
}
