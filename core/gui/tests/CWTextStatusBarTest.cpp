/*
 * Tests that the status bar lays out five labels named pane0 to pane4 side by side, with fixed
 * right edges and the last pane stretching to the bar's edge, and that pane text can be set and
 * read only for indices 0 to 4.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>

#include "core/gui/CWTextStatusBar.h"

namespace {

TEST(CWTextStatusBar, FivePanesTheLastStretching)
{
    QMainWindow window;
    auto* bar = new CWTextStatusBar;
    window.setStatusBar(bar);
    window.resize(1600, 400);
    window.show();

    QList<QLabel*> panes;
    for (int i = 0; i < CWTextStatusBar::kNumPanes; ++i)
        panes << bar->findChild<QLabel*>(QStringLiteral("pane%1").arg(i));
    ASSERT_FALSE(panes.contains(nullptr));
    // Each pane starts where the one before it ends; the right edges lie at
    // 150, 300, 600 and 1100, the last at the bar's own right edge.
    const int edges[] = { 150, 300, 600, 1100, bar->width() };
    int left = 0;
    for (int i = 0; i < CWTextStatusBar::kNumPanes; ++i) {
        EXPECT_EQ(panes[i]->x(), left) << i;
        EXPECT_EQ(panes[i]->x() + panes[i]->width(), edges[i]) << i;
        EXPECT_GT(panes[i]->height(), 0) << i;
        left = edges[i];
    }
    EXPECT_EQ(bar->width(), 1600);
    window.resize(1300, 400);
    // Shrinking the window moves only the last pane's right edge.
    EXPECT_EQ(panes[4]->x() + panes[4]->width(), 1300);

    bar->SetPaneText(2, "Connecting");
    // Out-of-range indices are ignored on writing, and reading one gives an empty string.
    bar->SetPaneText(5, "ignored");
    bar->SetPaneText(-1, "ignored");
    EXPECT_EQ(panes[2]->text(), "Connecting");
    EXPECT_EQ(bar->GetPaneText(2), "Connecting");
    EXPECT_EQ(bar->GetPaneText(5), "");
}

} // namespace
