#pragma once

#include <QStatusBar>
#include <array>

class QLabel;

// The main window's status bar: five text panes, the first four of fixed
// width (150, 150, 300 and 500 pixels, so their right edges lie at 150, 300,
// 600 and 1100) and the fifth taking the rest of the width.
// Panes: 0 board model, 1 connection, 2 instrument progress.
class CWTextStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    static constexpr int kNumPanes = 5;
    static constexpr std::array<int, kNumPanes - 1> kFixedPaneWidths = { 150, 150, 300, 500 };

    explicit CWTextStatusBar(QWidget* parent = nullptr);

    // Writes text into pane 0 .. 4; any other pane is ignored.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;

private:
    std::array<QLabel*, kNumPanes> panes {};
};
