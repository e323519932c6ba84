#pragma once

#include <QDialog>

#include "plotting/CWPlot2DLimitsRecord.h"
#include "resources/CKDialogTemplate.h"

class QButtonGroup;
class QLineEdit;
class QRadioButton;

// What the two axis-limits dialogs share: built from a template, filled from
// a record (values with six decimals, the vertical axis as minimum or as value
// per division by the record's layout), and read back into a copy of it by
// Accept. Typing into a limit selects Manual Scale of its axis. Entries that
// do not read as numbers keep the values the dialog was filled with.
// Cancel, Escape and the close box change nothing.
class CWAxisLimitsDlg : public QDialog
{
    Q_OBJECT

public:
    // The record as the user left it (after Accept).
    const CWPlot2DLimitsRecord& Result() const { return record; }

protected:
    CWAxisLimitsDlg(QWidget* parent, const CKDialogTemplate& dialogTemplate, const CWPlot2DLimitsRecord& record,
        bool horizontalAxis, bool minimumSelectsManual);

private:
    void OnAccept();
    void ReadVerticalAxis();
    void ReadHorizontalAxis();
    QLineEdit* Edit(int id) const;
    QRadioButton* Radio(int id) const;
    void Fill(int id, double value);
    void PairRadios(int autoId, int manualId, bool automatic);
    void SelectManualWhenTyped(int editId, int manualId);

    CWPlot2DLimitsRecord record;
    const bool horizontalAxis;
};
