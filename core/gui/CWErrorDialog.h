#pragma once

#include <QDialog>

#include "core/CKErrorDlg.h"

class QListWidget;

// The error dialog ("ErrorDialog" template): the list of message lines, OK,
// "Show Details" and "Write to File". Content and buttons are CKErrorDlg's;
// this class only shows them.
class CWErrorDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CWErrorDialog(CKError error, QWidget* parent = nullptr);

    // The least horizontal extent of the list, in pixels; a wider line
    // widens it.
    static constexpr int kListExtent = 800;

private:
    void OnShowDetailsButton();
    void OnWriteToFileButton();
    void RefreshList();

    CKErrorDlg content;
    QListWidget* list;
};
