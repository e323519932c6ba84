#pragma once

#include "core/gui/CWFileDialogProvider.h"

#include <QString>
#include <QStringList>

class QFileDialog;

// The program's file dialog: a non-native, window-modal QFileDialog opened
// with open(), so that the GUI keeps serving events while it is shown. A save
// dialog asks before overwriting; both need the folder to exist.
class CWQtFileDialogProvider : public CWFileDialogProvider
{
public:
    void Ask(QWidget* parent, const CWFileDialogRequest& request, Done done) override;

    // The dialog Ask opens, built but not shown (tests look at it).
    static QFileDialog* MakeDialog(QWidget* parent, const CWFileDialogRequest& request);
    // "Description (pattern)" lines in the form QFileDialog takes.
    static QStringList NameFilters(const CWFileDialogRequest& request);
};
