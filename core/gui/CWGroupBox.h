#pragma once

#include <QGroupBox>

// The group box of the dialog templates, drawn where the templates place
// it: the frame's top line runs at half the font's height below the box's
// top, with the title standing on it (broken where the title is), and the
// frame runs along the box's other edges. So the frame keeps the clearance
// the templates give the controls inside it; a style's own group box draws
// its title above the frame, which lowers the top line by a whole line of
// text, onto the controls placed just under it.
class CWGroupBox : public QGroupBox
{
public:
    CWGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};
