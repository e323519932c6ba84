#pragma once

#include <memory>

#include "core/gui/CWModelessView.h"
#include "instrument/CWUIInstrMultiConnDlg.h"
#include "instrument/IInstrMultiConnView.h"

class CWThreadQueue;
class CWIPAddressCtrl;
class QComboBox;

// The instrument connection dialog's window, on the GUI thread. It is built
// from its template (model list, connection list, IP address, Apply, Close)
// and is only shown and hidden. Apply hands the controls' values to the
// owner on the owner's thread and disables the window until the owner
// answers; Close, Escape and the close box bring the main window to the
// front and hide the dialog.
class CWUIInstrMultiConnView : public CWModelessView
{
    Q_OBJECT

public:
    // owner and ownerThread (the thread that hosts the owner) are borrowed;
    // mainWindow is the parent the dialog centres on.
    CWUIInstrMultiConnView(CWUIInstrMultiConnDlg* owner, CWThreadQueue* ownerThread, QWidget* mainWindow);

    // What the owner drives this window through, from its own thread: each
    // call is queued to the GUI thread and dropped once the window is gone.
    std::shared_ptr<IInstrMultiConnView> MakeLink();

    void ShowForm(const CKInstrMultiConnForm& form);
    CWUIInstrMultiConnDlg::ApplyValues ReadValues() const;

private:
    void OnInitDialog();
    void OnApplyButton();

    CWUIInstrMultiConnDlg* owner;
    QComboBox* modelList;
    QComboBox* connectionList;
    CWIPAddressCtrl* address;
};
