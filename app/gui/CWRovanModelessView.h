#pragma once

#include <QDialog>

// What every modeless window of the user-interface manager does on the GUI
// thread, whatever its owner: it is only ever shown and hidden; Close,
// Cancel, Escape and the close box bring the main window to the front and
// hide it; a window shown from hidden is centred over the main window.
class CWRovanModelessView : public QDialog
{
    Q_OBJECT

public:
    explicit CWRovanModelessView(QWidget* mainWindow);

    // Shows the window (centred when it was hidden), enabled and on top.
    void ShowAndRaise();
    // The shared hide handler.
    void HideDialog();
    void EnableDialog();

public slots:
    void reject() override;

private:
    void CentreOnOwner();
};
