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
    EXPECT_EQ(panes[0]->width(), 150);
    EXPECT_EQ(panes[1]->width(), 150);
    EXPECT_EQ(panes[2]->width(), 300);
    EXPECT_EQ(panes[3]->width(), 500);
    EXPECT_GT(panes[4]->width(), 300);
    EXPECT_LT(panes[0]->x(), panes[1]->x());
    EXPECT_LT(panes[3]->x(), panes[4]->x());

    bar->SetPaneText(2, "Connecting");
    bar->SetPaneText(5, "ignored");
    bar->SetPaneText(-1, "ignored");
    EXPECT_EQ(panes[2]->text(), "Connecting");
    EXPECT_EQ(bar->GetPaneText(2), "Connecting");
    EXPECT_EQ(bar->GetPaneText(5), "");
}

} // namespace
