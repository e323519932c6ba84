#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

// The main window's status bar: five text panes whose right edges lie at
// 150, 300, 600 and 1100 pixels, the fifth reaching to the bar's right edge.
// The panes are placed by the bar itself rather than by the status bar's
// layout, whose margins and spacing would shift the edges.
// Panes: 0 board model, 1 connection, 2 instrument progress.
class CWTextStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int kNumPanes = 5;
    static constexpr std::array<int, kNumPanes - 1> kPaneRightEdges = { 150, 300, 600, 1100 };

    explicit CWTextStatusBar(QWidget* parent = nullptr);

    // Writes text into pane 0 .. 4; any other pane is ignored.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanes();

    std::array<QLabel*, kNumPanes> panes {};
};
