#pragma once

#include <memory>

#include "app/CWRovanProcFindDlg.h"
#include "core/gui/CWModelessView.h"

class CWThreadQueue;
class QCheckBox;
class QLineEdit;

// The Find a Signal dialog's window (dialog 114), on the GUI thread. Browse
// only fills the file name and ticks the box; Apply hands both to the owner
// on the user-interface manager thread.
class CWRovanProcFindView : public CWModelessView
{
    Q_OBJECT

public:
    CWRovanProcFindView(CWRovanProcFindDlg* owner, CWThreadQueue* ownerThread, QWidget* mainWindow);

    std::shared_ptr<IRovanProcFindView> MakeLink();

    void ShowForm(const CKRovanProcFindForm& form);
    CWRovanProcFindDlg::ApplyValues ReadValues() const;
    // A reference file was chosen with Browse.
    void OnFileChosen(const QString& path);

private:
    void OnApplyButton();
    void OnBrowseButton();

    CWRovanProcFindDlg* owner;
    QCheckBox* findOn;
    QLineEdit* fileName;
};
