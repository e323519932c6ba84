#pragma once

#include <QDialog>

#include <functional>

class CWThreadQueue;

// What every modeless dialog window does on the GUI thread, whatever its
// owner: it is only ever shown and hidden; Close, Cancel, Escape and the
// close box bring the main window to the front and hide it; a window shown
// from hidden is centred over the main window. Its owner lives on another
// thread, which the window hands the user's Apply to.
class CWModelessView : public QDialog
{
    Q_OBJECT

public:
    // ownerThread (the thread that hosts the owner) is borrowed; mainWindow
    // is the parent the window centres on.
    CWModelessView(CWThreadQueue* ownerThread, QWidget* mainWindow);

    // Shows the window (centred when it was hidden), enabled and on top.
    void ShowAndRaise();
    // The shared hide handler.
    void HideDialog();
    void EnableDialog();

public slots:
    void reject() override;

protected:
    // Hands job to the owner's thread and disables the window until the
    // owner answers (by enabling or hiding it); the window stays enabled
    // when the thread takes no more jobs.
    void PostToOwner(std::function<void()> job);

private:
    void CentreOnOwner();

    CWThreadQueue* ownerThread;
};
