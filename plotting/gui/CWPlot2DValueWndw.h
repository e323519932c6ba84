#pragma once

#include <QFont>
#include <QFrame>

// The location tool's pop-up: a small framed window over the plot that shows
// the values under the pointer, the y line above the x line, each as the
// axis's value caption and the value in its unit. Its owner sets the values
// and axis types, then calls ShowAt; it hides it itself.
class CWPlot2DValueWndw : public QFrame
{
    Q_OBJECT

public:
    explicit CWPlot2DValueWndw(QWidget* parent);

    // Moves the pop-up beside the point (parent coordinates) and shows it.
    void ShowAt(int x, int y);

    double xValue = 0;
    double yValue = 0;
    int xAxisType = 0;
    int yAxisType;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont font;
};
