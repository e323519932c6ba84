#include "core/gui/CWTextStatusBar.h"

#include <QLabel>

CWTextStatusBar::CWTextStatusBar(QWidget* parent)
    : QStatusBar(parent)
{
    for (int i = 0; i < kNumPanes; ++i) {
        panes[i] = new QLabel(this);
        panes[i]->setObjectName(QStringLiteral("pane%1").arg(i));
        const bool last = i == kNumPanes - 1;
        if (!last)
            panes[i]->setFixedWidth(kFixedPaneWidths[i]);
        addWidget(panes[i], last ? 1 : 0);
    }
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
